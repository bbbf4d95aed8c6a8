// Loading the price-indicator files and building the trees that the database windows rebuild on
// every level change, over generated files of 5 000 indicators and 5 000 records.

#include "Thu.h"

#include <benchmark/benchmark.h>

namespace {

// TRX_THU_BENCH_DATA must expand to a string literal, since it is joined to the rest of the path
// by literal concatenation.
constexpr const char* kUrsFile = TRX_THU_BENCH_DATA "/urs/URS.dat";
constexpr const char* kRtsFile = TRX_THU_BENCH_DATA "/rts/RTSBrno.dat";

// Reads the whole file again in each iteration; DoNotOptimize keeps the result in use, so the
// compiler cannot drop the call.
void LoadUrs(benchmark::State& state) {
    TVXString damage;
    for (auto _ : state)
        benchmark::DoNotOptimize(ReadUrsFile(kUrsFile, damage));
}
BENCHMARK(LoadUrs)->Unit(benchmark::kMillisecond);

void LoadRts(benchmark::State& state) {
    TVXString damage;
    for (auto _ : state)
        benchmark::DoNotOptimize(ReadRtsFile(kRtsFile, damage));
}
BENCHMARK(LoadRts)->Unit(benchmark::kMillisecond);

void BuildUrsIndicatorTree(benchmark::State& state) {
    TVXString damage;
    UrsPriceDatabase db;
    // Read once, before the timed loop, so that the figure holds the tree building alone and not
    // the file.
    db.levels.push_back(ReadUrsFile(kUrsFile, damage));
    for (auto _ : state)
        benchmark::DoNotOptimize(UrsIndicatorTree(&db, 0));
}
BENCHMARK(BuildUrsIndicatorTree)->Unit(benchmark::kMicrosecond);

void BuildRtsItems(benchmark::State& state) {
    TVXString damage;
    RtsPriceDatabase db;
    // As above, the reading stays outside the loop.
    db.levels.push_back(ReadRtsFile(kRtsFile, damage));
    for (auto _ : state)
        benchmark::DoNotOptimize(RtsItems(&db, 0));
}
BENCHMARK(BuildRtsItems)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
