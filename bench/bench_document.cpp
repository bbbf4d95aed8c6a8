// Open and save of an appraisal of 500 valued objects (250 family houses with their plots), made at
// run time, through the document's own open and save.

#include "BenchKit.h"
#include "DecreeMethodologies.h"
#include "ModelRegistration.h"
#include "Review.h"
#include "SampleAppraisal.h"
#include "VXBasic.h"
#include "VXList.h"
#include "VXStream.h"
#include "VXString.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>

namespace {

struct TSetup {
    TSetup() {
        VXLibraryInit();
        RegisterAppraisalModel();
        benchkit::RegisterLexicon();
        review.reset(MakeSampleAppraisal(250));
        path = benchkit::DataDir() + "/velky-posudek.pos";
        review->WriteToFile(Utf8ToVX(path.c_str()));
        review->CloseStream();
    }
    std::unique_ptr<TVXReview> review;
    std::string path;
};

TSetup& Setup() {
    static TSetup setup;
    return setup;
}

void BM_SaveAppraisal(benchmark::State& state) {
    TSetup& s = Setup();
    for (auto _ : state) {
        s.review->WriteToFile(Utf8ToVX(s.path.c_str()));
        if (!s.review->Saved) state.SkipWithError("not saved");
    }
    s.review->CloseStream();
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(std::filesystem::file_size(s.path)));
    state.SetLabel(std::to_string(s.review->GetObjects()->Count()) + " objects");
}
BENCHMARK(BM_SaveAppraisal)->Unit(benchmark::kMillisecond);

void BM_OpenAppraisal(benchmark::State& state) {
    TSetup& s = Setup();
    for (auto _ : state) {
        auto review = std::make_unique<TVXReview>();
        review->ReadFromFile(Utf8ToVX(s.path.c_str()));
        // Closing the appraisal is no part of opening it.
        state.PauseTiming();
        if (review->ReadOnly || review->GetObjects()->Count() != 500) state.SkipWithError("not read whole");
        review.reset();
        state.ResumeTiming();
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(std::filesystem::file_size(s.path)));
}
BENCHMARK(BM_OpenAppraisal)->Unit(benchmark::kMillisecond);

// The same bytes read from memory: what of opening is the file's part and what the records'.
void BM_ReadAppraisalFromMemory(benchmark::State& state) {
    TSetup& s = Setup();
    TMemoryStream bytes;
    bytes.LoadFromFile(Utf8ToVX(s.path.c_str()));
    for (auto _ : state) {
        auto review = std::make_unique<TVXReview>();
        bytes.SetPosition(0);
        review->Read(&bytes);
        state.PauseTiming();
        review.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_ReadAppraisalFromMemory)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
