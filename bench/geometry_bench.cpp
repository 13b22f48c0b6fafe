// ns per pair for what one computation of the main window costs: two decodes and ComputeQrb.
#include <benchmark/benchmark.h>

#include <array>
#include <string>
#include <vector>

#include "geometry/locator.h"
#include "geometry/qrb.h"

namespace {

std::vector<std::pair<std::string, std::string>> pairs() {
    // A fixed, varied set: short and long distances, both hemispheres, lower case,
    // four-character and junk texts, the coincident and guarded limit cases.
    const std::array<const char*, 16> locs = {"JN61FV", "FN31PR", "IO91WM", "PM95VQ", "QF56OD", "BL11BH",
                                             "GF05TJ", "JN61",   "jo62qm", "KP69AA", "KP69BA", "AE18QC",
                                             "",       "4N45A{", "RE78IR", "JP61EV"};
    std::vector<std::pair<std::string, std::string>> out;
    for (const char* a : locs)
        for (const char* b : locs)
            out.emplace_back(a, b);
    return out;
}

void BM_DecodeAndQrbPerPair(benchmark::State& state) {
    const auto set = pairs();
    std::size_t i = 0;
    for (auto _ : state) {
        const auto& [a, b] = set[i];
        i = (i + 1) % set.size();
        const velmora::QrbResult r = velmora::ComputeQrb(velmora::DecodeLocator(a), velmora::DecodeLocator(b));
        benchmark::DoNotOptimize(r);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_DecodeAndQrbPerPair);

void BM_DecodeOnly(benchmark::State& state) {
    const auto set = pairs();
    std::size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(velmora::DecodeLocator(set[i].first));
        i = (i + 1) % set.size();
    }
}
BENCHMARK(BM_DecodeOnly);

void BM_ComputeQrbOnly(benchmark::State& state) {
    std::vector<std::pair<velmora::GeoPoint, velmora::GeoPoint>> points;
    for (const auto& [a, b] : pairs())
        points.emplace_back(velmora::DecodeLocator(a), velmora::DecodeLocator(b));
    std::size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(velmora::ComputeQrb(points[i].first, points[i].second));
        i = (i + 1) % points.size();
    }
}
BENCHMARK(BM_ComputeQrbOnly);

}  // namespace

BENCHMARK_MAIN();
