/*
 * Forks a server, polls for the file that tells its port, and ends it later through the same pid
 * variable.
 */
#include "ServerProcess.h"

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace testutils {

int StartServerProcess(std::vector<std::string> args, const std::string& portFile, pid_t& pid) {
    pid = fork();
    if (pid == 0) {
        std::vector<char*> argv;
        for (std::string& a : args)
            argv.push_back(a.data());
        argv.push_back(nullptr);
        execvp(argv[0], argv.data());
        // Reached only when execvp fails; _exit keeps the forked copy from running the parent's
        // exit handlers.
        _exit(127);
    }
    if (pid < 0) return 0;
    struct stat st {};
    // A loaded machine may take long to start Python and its server.
    for (int i = 0; i < 1200 && stat(portFile.c_str(), &st) != 0; ++i) {
        if (waitpid(pid, nullptr, WNOHANG) == pid) {
            pid = -1;
            return 0;
        }
        // 1200 waits of 50 ms make about a minute; after that pid stays set, so StopServerProcess
        // can still end the child.
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    std::ifstream in(portFile);
    std::stringstream text;
    text << in.rdbuf();
    return std::atoi(text.str().c_str());
}

void StopServerProcess(pid_t& pid) {
    // kill with -1 would signal every process within reach.
    if (pid > 0) {
        kill(pid, SIGTERM);
        waitpid(pid, nullptr, 0);
    }
    pid = -1;
}

} // namespace testutils
