// Reading the events table side by side in one run: our typed reads straight
// into records (parsing and filling them), against RapidJSON's and
// simdjson's DOM parses of the same text (parsing only), with our own
// value-tree parse for reference.

#include <benchmark/benchmark.h>
#include <fmt/format.h>

#include <climits>
#include <malloc.h>
#include <string>
#include <vector>

#include "events_text.h"
#include "json/reader.h"
#include "other_parsers.h"
#include "rates.h"

namespace {

constexpr int kIterations = 5;
constexpr int kRepetitions = 7;

// The result is freed outside the timing, as the other libraries' are.
template <class Read>
void timed_reads(benchmark::State& state, Read read) {
  const std::string& text = bench::events_text();
  for (auto _ : state) {
    auto v = read(text);
    if (!v) {
      state.SkipWithError(v.error().to_string().c_str());
      break;
    }
    benchmark::DoNotOptimize(*v);
    state.PauseTiming();
    v = decltype(v)();
    state.ResumeTiming();
  }
  bench::set_rate(state, text.size());
}

void BM_typed_read(benchmark::State& state) {
  timed_reads(state, [](const std::string& text) { return records::from_json<std::vector<model::Event>>(text); });
}

void BM_tracked_read(benchmark::State& state) {
  timed_reads(state, [](const std::string& text) {
    records::IgnoredKeySet ignored;
    return records::from_json_tracked<std::vector<model::Event>>(text, ignored);
  });
}

void BM_our_parse(benchmark::State& state) {
  timed_reads(state, [](const std::string& text) { return json::parse(text); });
}

void BM_rapidjson_parse(benchmark::State& state) { bench::rapidjson_parse(state, bench::events_text()); }
void BM_simdjson_parse(benchmark::State& state) { bench::simdjson_parse(state, bench::events_text()); }

void configure(benchmark::internal::Benchmark* b) { bench::repeat_runs(b, kIterations, kRepetitions); }

BENCHMARK(BM_typed_read)->Apply(configure);
BENCHMARK(BM_simdjson_parse)->Apply(configure);
BENCHMARK(BM_rapidjson_parse)->Apply(configure);
BENCHMARK(BM_tracked_read)->Apply(configure);
BENCHMARK(BM_our_parse)->Apply(configure);

void print_summary(const bench::RateReporter& reporter) {
  fmt::print("\n{} events, {:.1f} MB of compact JSON; MB/s, median of {} runs of {} iterations\n", bench::kEvents,
             static_cast<double>(bench::events_text().size()) / 1e6, kRepetitions, kIterations);
  const char* const rows[][2] = {{"typed read", "BM_typed_read"},
                                 {"path-tracking read", "BM_tracked_read"},
                                 {"json::parse", "BM_our_parse"},
                                 {"RapidJSON DOM", "BM_rapidjson_parse"},
                                 {"simdjson DOM", "BM_simdjson_parse"}};
  for (const auto& r : rows) {
    const double v = reporter.rate(r[1]);
    fmt::print("{:<20} {:>10}\n", r[0], v > 0 ? fmt::format("{:.1f}", v) : "-");
  }
  const double typed = reporter.rate("BM_typed_read");
  const double simd = reporter.rate("BM_simdjson_parse"), rapid = reporter.rate("BM_rapidjson_parse");
  if (typed > 0 && simd > 0)
    fmt::print("typed read / simdjson DOM   {:>6.2f}x  goal >= 1x: {}\n", typed / simd, typed >= simd ? "met" : "MISSED");
  if (typed > 0 && rapid > 0) fmt::print("typed read / RapidJSON DOM  {:>6.2f}x\n", typed / rapid);
}

}  // namespace

int main(int argc, char** argv) {
  // Keep freed memory in the heap, so that no run pays the kernel for
  // faulting in what the run before gave back. The record list is one block
  // far above the size glibc maps apart (and unmaps when freed): no mapping.
  mallopt(M_TRIM_THRESHOLD, INT_MAX);
  mallopt(M_MMAP_MAX, 0);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  // The text is built, and the heap grown by one untimed read, before any timing.
  (void)records::from_json<std::vector<model::Event>>(bench::events_text());
  bench::RateReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  print_summary(reporter);
  return 0;
}
