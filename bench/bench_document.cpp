// Open and save of an appraisal of 500 valued objects (250 family houses with their plots), made at
// run time, through the document's own open and save; and the pricing, open and save of appraisals
// of 100, 500 and 2 000 objects of which a fifth are growths on the automatic land price (2/5
// family houses, 2/5 plots), as the status bar and every report prices them.

#include "BenchKit.h"
#include "Budova.h"
#include "DecreeMethodologies.h"
#include "ModelRegistration.h"
#include "Porosty.h"
#include "Pozemky.h"
#include "Review.h"
#include "SampleAppraisal.h"
#include "VXBasic.h"
#include "VXList.h"
#include "VXStream.h"
#include "VXString.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <map>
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

// An appraisal of objects objects, a fifth of them growths, and its file, made once per size.
struct TGrowthsSetup {
    explicit TGrowthsSetup(uint32_t objects) {
        Setup();
        RegisterDecreeValuationKinds();
        RegisterPozemky();
        RegisterPorosty();
        review.reset(MakeSampleAppraisal(objects * 2 / 5, objects / 5));
        path = benchkit::DataDir() + "/porosty-" + std::to_string(objects) + ".pos";
        review->WriteToFile(Utf8ToVX(path.c_str()));
        review->CloseStream();
    }
    std::unique_ptr<TVXReview> review;
    std::string path;
};

TGrowthsSetup& GrowthsSetup(uint32_t objects) {
    static std::map<uint32_t, std::unique_ptr<TGrowthsSetup>> setups;
    auto& s = setups[objects];
    if (!s) s = std::make_unique<TGrowthsSetup>(objects);
    return *s;
}

// The whole appraisal's total price, as the status bar and every report ask for it.
void BM_PriceAppraisal(benchmark::State& state) {
    TGrowthsSetup& s = GrowthsSetup(static_cast<uint32_t>(state.range(0)));
    TVXReview& review = *s.review;
    double total = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(total = review.Methodology->TotalPrice(&review, nullptr));
    if (!(total > 0)) state.SkipWithError("nothing priced");
    state.SetLabel(std::to_string(review.GetObjects()->Count()) + " objects");
}
BENCHMARK(BM_PriceAppraisal)->Arg(100)->Arg(500)->Arg(2000)->Unit(benchmark::kMillisecond);

void BM_SaveGrowthsAppraisal(benchmark::State& state) {
    TGrowthsSetup& s = GrowthsSetup(static_cast<uint32_t>(state.range(0)));
    for (auto _ : state) {
        s.review->WriteToFile(Utf8ToVX(s.path.c_str()));
        if (!s.review->Saved) state.SkipWithError("not saved");
    }
    s.review->CloseStream();
}
BENCHMARK(BM_SaveGrowthsAppraisal)->Arg(500)->Arg(2000)->Unit(benchmark::kMillisecond);

void BM_OpenGrowthsAppraisal(benchmark::State& state) {
    const auto objects = static_cast<uint32_t>(state.range(0));
    TGrowthsSetup& s = GrowthsSetup(objects);
    for (auto _ : state) {
        auto review = std::make_unique<TVXReview>();
        review->ReadFromFile(Utf8ToVX(s.path.c_str()));
        state.PauseTiming();
        if (review->ReadOnly || review->GetObjects()->Count() != objects)
            state.SkipWithError("not read whole");
        review.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_OpenGrowthsAppraisal)->Arg(500)->Arg(2000)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
