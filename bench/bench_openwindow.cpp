// Opening an appraisal of 500 objects with growths in the program itself, offscreen: the program's
// run and start-up as its entry makes them, then the open command's road (the file read, its report
// window made and shown, the status bar's figures priced) until the event loop is idle. Beside it,
// the document's own read of the same file.

#include "BenchKit.h"
#include "MainWindow.h"
#include "ProgramRun.h"
#include "Review.h"
#include "SampleAppraisal.h"
#include "Startup.h"
#include "VXAppStatus.h"
#include "VXForm.h"
#include "VXMessageBox.h"
#include "VXStream.h"
#include "VXString.h"

#include <QApplication>
#include <QEventLoop>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <memory>
#include <string>

namespace {

// Until nothing is left to do: every posted event handled and a zero timer come round twice.
void RunUntilIdle() {
    for (int round = 0; round < 2; ++round) {
        QEventLoop loop;
        QTimer::singleShot(0, &loop, &QEventLoop::quit);
        loop.exec();
    }
}

struct TProgram {
    TProgram() {
        InitProgramLibraries();
        SetMessageBoxHook([](const TVXString&, const TVXString&, uint32_t) { return IDOK; });
        benchkit::RegisterLexicon();
        run = std::make_unique<TProgramRun>();
        StartUp(run->Window(), TVXString());
        run->Window()->show();
        RunUntilIdle();
        std::unique_ptr<TVXReview> review(MakeSampleAppraisal(200, 100));
        path = benchkit::DataDir() + "/okno-500.pos";
        review->WriteToFile(Utf8ToVX(path.c_str()));
        review->CloseStream();
    }
    // Each window closed, so that the next open is a first open again.
    void CloseAll() {
        TVXAppStatus& app = *run->Window()->TamApplication;
        while (!app.Documents.empty()) {
            TVXDocument* doc = app.Documents.back();
            doc->Saved = true;
            if (!doc->Window) break;
            doc->Window->CloseNow();
            QApplication::processEvents();
            QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
    }
    std::unique_ptr<TProgramRun> run;
    std::string path;
};

TProgram& Program() {
    static TProgram program;
    return program;
}

void BM_OpenWindowGrowths(benchmark::State& state) {
    TProgram& p = Program();
    TFMainWindow* main = p.run->Window();
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        main->OpenFileAs(Utf8ToVX(p.path.c_str()), kDocReview, false);
        RunUntilIdle();
        const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
        if (main->TamApplication->Documents.size() != 1) {
            state.SkipWithError("the appraisal did not open in a window");
            break;
        }
        state.SetIterationTime(took.count());
        p.CloseAll();
    }
}
BENCHMARK(BM_OpenWindowGrowths)->Arg(500)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

// The reference: the appraisal's read of the same file, without its window.
void BM_ReadWindowFile(benchmark::State& state) {
    TProgram& p = Program();
    for (auto _ : state) {
        auto review = std::make_unique<TVXReview>();
        const auto start = std::chrono::steady_clock::now();
        TFileStream file(Utf8ToVX(p.path.c_str()), fmOpenRead);
        review->Read(&file);
        const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
        state.SetIterationTime(took.count());
        review.reset();
    }
}
BENCHMARK(BM_ReadWindowFile)->Arg(500)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace

int main(int argc, char** argv) {
    ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QApplication application(argc, argv);
    QApplication::setApplicationName("Tamvaronix");
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    if (auto* main = Program().run->Window()) {
        Program().CloseAll();
        Program().run->CloseToolWindows();
        ShutDown(main);
        // The program's run ends while the application still exists, as the program's entry ends it.
        Program().run.reset();
    }
    benchmark::Shutdown();
    return 0;
}
