// The Czech sort of 100,000 names, as lists and look-ups order them.

#include "VXString.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <random>
#include <vector>

namespace {

// Measures std::sort over generated Czech names compared with TVXString's own operator. Names
// joins stems and endings rich in accents and in "ch", which Czech orders as a letter after h. The
// fixed seed gives the same list on every run. At most 180 x 180 = 32,400 different names can
// arise, so 100,000 of them hold many equal ones.
std::vector<TVXString> Names(size_t count) {
    static const char* const first[] = {"Čech",   "Chalup", "Dvořák", "Horák",  "Hrubý",
                                        "Cibulk", "Šťastn", "Novák",  "Růžičk", "Ždárs",
                                        "Zelenk", "Ďurič",  "Íčko",   "Ch",     "Úlehl"};
    static const char* const last[] = {"ová",  "a",  "ý",     "ík", "ek", "ěk",
                                       "ůvek", "ch", "chová", "",   "í",  "ář"};
    std::mt19937 gen(100000);
    std::vector<TVXString> names;
    names.reserve(count);
    for (size_t i = 0; i < count; ++i) {
        std::string name = first[gen() % std::size(first)];
        name += last[gen() % std::size(last)];
        name += ' ';
        name += first[gen() % std::size(first)];
        name += last[gen() % std::size(last)];
        names.push_back(Utf8ToVX(name.c_str()));
    }
    return names;
}

void BM_CzechSort(benchmark::State& state) {
    const std::vector<TVXString> names = Names(100000);
    for (auto _ : state) {
        state.PauseTiming();
        // Every iteration needs an unsorted copy, or later ones would sort a list already in
        // order; the pause keeps the copying out of the time.
        std::vector<TVXString> copy = names;
        state.ResumeTiming();
        std::sort(copy.begin(), copy.end(), [](const TVXString& a, const TVXString& b) { return a < b; });
        benchmark::DoNotOptimize(copy.data());
    }
    // Must stay equal to the count passed to Names.
    state.SetItemsProcessed(int64_t(state.iterations()) * 100000);
}
BENCHMARK(BM_CzechSort)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
