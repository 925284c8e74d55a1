// Speed-up of the engraving worker pool: a CPU-bound parallel map over 200,000
// items of a few microseconds each, with the engraving thread count set to 1,
// 2, 4, 8, 16 and 32 through its environment switch. Compare the real times
// of the rows: the 1-thread row over the n-thread row is the speed-up.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdlib>
#include <numeric>
#include <string>
#include <vector>

#include "engraving/engrave_threads.h"
#include "engraving/par_fanout.h"

namespace {

constexpr std::size_t kItems = 200'000;

// A document with enough events for any thread count and no per-thread state
// to carry, so the rows measure the pool alone.
struct BenchDocument {
  std::size_t events = kItems;
};

}  // namespace

template <>
struct engraving::JobContextTraits<BenchDocument> {
  struct Nothing {};
  using Clock = Nothing;
  using Spacing = Nothing;
  static std::size_t event_count(const BenchDocument& document) { return document.events; }
  static Clock shared_measure_clock(const BenchDocument&) { return {}; }
  static Nothing adopt_measure_clock(const BenchDocument&, Clock) { return {}; }
  static Spacing active_spacing() { return {}; }
  static Nothing adopt_spacing(Spacing) { return {}; }
};

namespace {

// A dependent chain of multiply-adds: a few microseconds per item, no memory
// traffic, a result that depends on the item alone.
std::uint64_t work(std::uint64_t x) {
  for (int i = 0; i < 1500; ++i) x = x * 6364136223846793005ULL + 1442695040888963407ULL + (x >> 17);
  return x;
}

std::vector<std::uint64_t> items() {
  std::vector<std::uint64_t> out(kItems);
  std::iota(out.begin(), out.end(), 1);
  return out;
}

void set_threads(const benchmark::State& state) {
  ::setenv(engraving::kEngraveThreadsVar, std::to_string(state.range(0)).c_str(), 1);
}

void BM_ParMap(benchmark::State& state) {
  const BenchDocument document;
  const auto input = items();
  set_threads(state);
  for (auto _ : state) {
    auto results = engraving::par_map(document, input, work);
    benchmark::DoNotOptimize(results.data());
  }
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * kItems));
  ::unsetenv(engraving::kEngraveThreadsVar);
}

void BM_ParSliceMap(benchmark::State& state) {
  const auto input = items();
  set_threads(state);
  for (auto _ : state) {
    auto results = engraving::par_slice_map(input, work);
    benchmark::DoNotOptimize(results.data());
  }
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * kItems));
  ::unsetenv(engraving::kEngraveThreadsVar);
}

void thread_counts(benchmark::internal::Benchmark* b) {
  for (const int threads : {1, 2, 4, 8, 16, 32}) b->Arg(threads);
  b->ArgName("threads")->UseRealTime()->Unit(benchmark::kMillisecond)->MinTime(1.0);
}

BENCHMARK(BM_ParMap)->Apply(thread_counts);
BENCHMARK(BM_ParSliceMap)->Apply(thread_counts);

}  // namespace

BENCHMARK_MAIN();
