// Cost of formatting one energy amount, per band.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "interface/value_format.h"
#include "platform/culture.h"

namespace {

// Amounts from every band, as the labels see them during play.
const std::vector<int64_t>& Amounts() {
  // Built on the first call and then returned by reference, so later calls allocate nothing. The
  // last entry is the largest int64_t, and -42 covers the negative case.
  static const std::vector<int64_t> amounts = {0,
                                               -42,
                                               999,
                                               1005,
                                               56789,
                                               999995,
                                               2500000,
                                               123456789,
                                               2147483647,
                                               25000000000,
                                               500000000000,
                                               2000000000000,
                                               40000000000000,
                                               150000000000000,
                                               5000000000000000,
                                               9223372036854775807};
  return amounts;
}

void BM_FormatValueMixed(benchmark::State& state) {
  const platform::Culture& culture = platform::Culture::Invariant();
  // Culture and list are fetched before the loop, which keeps the list's construction out of the
  // timing.
  const auto& amounts = Amounts();
  size_t i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(FormatValue(amounts[i], culture));
    // Wraps from index 15 back to 0, so the reported time is a mean over the whole mix. The list
    // must not be empty, since the modulo would divide by zero.
    i = (i + 1) % amounts.size();
  }
}
BENCHMARK(BM_FormatValueMixed);

void BM_FormatValueOne(benchmark::State& state) {
  const platform::Culture& culture = *platform::Culture::Find("de-DE");
  const int64_t amount = state.range(0);
  for (auto _ : state) benchmark::DoNotOptimize(FormatValue(amount, culture));
}
// Each Arg is timed and reported separately, as in BM_FormatValueOne/999, so a slow amount shows
// up that the mixed mean would hide.
BENCHMARK(BM_FormatValueOne)
    ->Arg(999)
    ->Arg(1005)
    ->Arg(2147483647)
    ->Arg(150000000000000)
    ->Arg(5000000000000000);

}  // namespace

BENCHMARK_MAIN();
