// Cost of the pair search of trisum_pairs against the larger index it starts from.
#include <cstdio>

#include <benchmark/benchmark.h>

#include "pairs.h"

namespace {

// The smallest a with T(a) >= target: where the search starts, and what its cost follows.
long start_index(long target) {
    long a = 0;
    while (a * (a + 1) / 2 < target) ++a;
    return a;
}

void BM_PairsSearch(benchmark::State& state) {
    const int target = static_cast<int>(state.range(0));
    std::FILE* sink = std::fopen("/dev/null", "w");
    for (auto _ : state) print_pairs(target, sink);
    std::fclose(sink);
    state.SetComplexityN(start_index(target));
    state.counters["start_a"] = static_cast<double>(start_index(target));
}

// 10^3 .. 10^9; the search is 64-bit, and bench/console.sh runs it for 10^18.
BENCHMARK(BM_PairsSearch)->RangeMultiplier(10)->Range(1000, 1000000000)->Complexity(benchmark::oN);

}  // namespace
