// The program's start-up, from its start to the "END" that it sends the launcher's slot, offscreen.

#include "BenchKit.h"
#include "Mailslot.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <spawn.h>
#include <string>
#include <sys/wait.h>

extern char** environ;

namespace {

// Ends the program as a session end does; one that is still running after 30 s is killed.
void EndProgram(pid_t pid) {
    ::kill(pid, SIGTERM);
    int status = 0;
    for (int i = 0; i < 3000; ++i) {
        if (::waitpid(pid, &status, WNOHANG) == pid) return;
        struct timespec pause = {0, 10'000'000};
        ::nanosleep(&pause, nullptr);
    }
    ::kill(pid, SIGKILL);
    ::waitpid(pid, &status, 0);
}

// The time from the start of path to the "END" in the launcher's slot, each iteration a fresh process.
void StartToEnd(benchmark::State& state, const char* path) {
    ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    platform::MailslotReader reader;
    if (!reader.Create("\\\\.\\mailslot\\TamvaronixMailSlot")) {
        state.SkipWithError("the launcher's slot is taken");
        return;
    }
    for (auto _ : state) {
        std::string program = path;
        char* argv[] = {program.data(), nullptr};
        const auto start = std::chrono::steady_clock::now();
        pid_t pid = -1;
        if (::posix_spawn(&pid, path, nullptr, nullptr, argv, environ) != 0) {
            state.SkipWithError("cannot start the program");
            break;
        }
        std::string message;
        bool ended = false;
        while (reader.Read(message, 60000)) {
            if (message == std::string("END", 4)) {
                ended = true;
                break;
            }
        }
        const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
        EndProgram(pid);
        if (!ended) {
            state.SkipWithError("no END within a minute");
            break;
        }
        state.SetIterationTime(took.count());
    }
}

void BM_StartupToEnd(benchmark::State& state) {
    benchkit::RegisterLexicon();
    StartToEnd(state, TRX_TAMVARONIX);
}
BENCHMARK(BM_StartupToEnd)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

// A bare Qt main window, the reference of the figure above.
void BM_BareQtWindowToEnd(benchmark::State& state) {
    StartToEnd(state, TRX_BARE_QT);
}
BENCHMARK(BM_BareQtWindowToEnd)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace

BENCHMARK_MAIN();
