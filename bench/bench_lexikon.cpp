// Opening "LEXIKON.DAT" with every municipality and cadastral area, and the look-ups the program
// makes most: an area by code, the municipalities of a district, the parts by a name's start.

#include "Cp1250.h"
#include "LexikonData.h"

#include <benchmark/benchmark.h>

#include <unordered_map>

#include <fcntl.h>
#include <unistd.h>

namespace {

constexpr uint32_t kToday = 45000;

const TLexikonData& Data() {
    static const TLexikonData data(LEXIKON_DAT_FILE);
    return data;
}

void BM_OpenLexikon(benchmark::State& state) {
    for (auto _ : state) {
        TLexikonData data(LEXIKON_DAT_FILE);
        benchmark::DoNotOptimize(data.Areas().size());
    }
}
BENCHMARK(BM_OpenLexikon)->Unit(benchmark::kMillisecond);

void BM_AreaByCode(benchmark::State& state) {
    const TLexikonData& d = Data();
    // The last area of the table: the longest walk.
    const uint32_t code = d.Areas().back().KodKU;
    for (auto _ : state) {
        TLexArea a;
        benchmark::DoNotOptimize(d.FindKU(kToday, code, &a));
    }
}
BENCHMARK(BM_AreaByCode)->Unit(benchmark::kMicrosecond);

// The reference of the look-up above: a hash look-up by code and one read of the area's history
// from the open file.
void BM_HashLookupWithOneRead(benchmark::State& state) {
    const TLexikonData& d = Data();
    std::unordered_map<uint32_t, uint32_t> historyOf;
    for (const TLexKU& area : d.Areas())
        historyOf.emplace(area.KodKU, area.History);
    const int fd = ::open(LEXIKON_DAT_FILE, O_RDONLY);
    const uint32_t code = d.Areas().back().KodKU;
    char history[64];
    for (auto _ : state) {
        const auto found = historyOf.find(code);
        benchmark::DoNotOptimize(::pread(fd, history, sizeof history, found->second));
    }
    ::close(fd);
}
BENCHMARK(BM_HashLookupWithOneRead)->Unit(benchmark::kMicrosecond);

void BM_MunicipalitiesOfDistrict(benchmark::State& state) {
    const TLexikonData& d = Data();
    for (auto _ : state)
        benchmark::DoNotOptimize(d.ObceOfOkres(kToday, 21, 1).size()); // Benešov
}
BENCHMARK(BM_MunicipalitiesOfDistrict)->Unit(benchmark::kMicrosecond);

void BM_PartsByPrefix(benchmark::State& state) {
    const TLexikonData& d = Data();
    const std::string prefix = Utf8ToCp1250("Bene");
    std::vector<TLexObceItem> found;
    for (auto _ : state)
        benchmark::DoNotOptimize(d.FindCasti(kToday, prefix.c_str(), true, found));
}
BENCHMARK(BM_PartsByPrefix)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
