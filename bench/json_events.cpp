// Reading the events table three ways, side by side in one run: our typed
// read straight into records (parsing and filling them), against RapidJSON's
// and simdjson's DOM parses of the same text (parsing only), with our own
// value-tree parse for reference.

#include <benchmark/benchmark.h>
#include <fmt/format.h>

#include <climits>
#include <malloc.h>
#include <map>
#include <memory>
#include <rapidjson/document.h>
#include <simdjson.h>
#include <string>
#include <vector>

#include "events_text.h"
#include "json/reader.h"

namespace {

constexpr int kIterations = 5;
constexpr int kRepetitions = 7;

void set_rate(benchmark::State& state) {
  const auto total = static_cast<double>(bench::events_text().size()) * static_cast<double>(state.iterations());
  state.SetBytesProcessed(static_cast<std::int64_t>(total));
  state.counters["MB/s"] = benchmark::Counter(total / 1e6, benchmark::Counter::kIsRate);
}

// The records are freed outside the timing, as the other libraries' trees are.
void BM_typed_read(benchmark::State& state) {
  const std::string& text = bench::events_text();
  for (auto _ : state) {
    auto v = records::from_json<std::vector<model::Event>>(text);
    if (!v || v->size() != bench::kEvents) {
      state.SkipWithError("typed read failed");
      break;
    }
    benchmark::DoNotOptimize(*v);
    state.PauseTiming();
    v->clear();
    v->shrink_to_fit();
    state.ResumeTiming();
  }
  set_rate(state);
}

void BM_tracked_read(benchmark::State& state) {
  const std::string& text = bench::events_text();
  for (auto _ : state) {
    records::IgnoredKeySet ignored;
    auto v = records::from_json_tracked<std::vector<model::Event>>(text, ignored);
    if (!v || !ignored.empty()) {
      state.SkipWithError("path-tracking read failed");
      break;
    }
    benchmark::DoNotOptimize(*v);
    state.PauseTiming();
    v->clear();
    v->shrink_to_fit();
    state.ResumeTiming();
  }
  set_rate(state);
}

void BM_our_parse(benchmark::State& state) {
  const std::string& text = bench::events_text();
  for (auto _ : state) {
    auto v = json::parse(text);
    if (!v) {
      state.SkipWithError("value-tree parse failed");
      break;
    }
    benchmark::DoNotOptimize(*v);
    state.PauseTiming();
    v = json::Value();
    state.ResumeTiming();
  }
  set_rate(state);
}

void BM_rapidjson_parse(benchmark::State& state) {
  const std::string& text = bench::events_text();
  for (auto _ : state) {
    auto d = std::make_unique<rapidjson::Document>();
    d->Parse(text.data(), text.size());
    if (d->HasParseError()) {
      state.SkipWithError("RapidJSON rejects the text");
      break;
    }
    benchmark::DoNotOptimize(d.get());
    state.PauseTiming();
    d.reset();
    state.ResumeTiming();
  }
  set_rate(state);
}

// The parser is reused between runs, as simdjson is meant to be used.
void BM_simdjson_parse(benchmark::State& state) {
  const simdjson::padded_string text(bench::events_text());
  simdjson::dom::parser parser;
  (void)parser.parse(text);
  for (auto _ : state) {
    simdjson::dom::element root;
    if (parser.parse(text).get(root) != simdjson::SUCCESS) {
      state.SkipWithError("simdjson rejects the text");
      break;
    }
    benchmark::DoNotOptimize(root);
  }
  set_rate(state);
}

void configure(benchmark::internal::Benchmark* b) {
  b->Unit(benchmark::kMillisecond)
      ->UseRealTime()
      ->Iterations(kIterations)
      ->Repetitions(kRepetitions)
      ->ReportAggregatesOnly(true);
}

BENCHMARK(BM_typed_read)->Apply(configure);
BENCHMARK(BM_simdjson_parse)->Apply(configure);
BENCHMARK(BM_rapidjson_parse)->Apply(configure);
BENCHMARK(BM_tracked_read)->Apply(configure);
BENCHMARK(BM_our_parse)->Apply(configure);

// Remembers each benchmark's median MB/s (the last run when there is none).
class RateReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& run : runs) {
      if (run.error_occurred) continue;
      auto it = run.counters.find("MB/s");
      if (it == run.counters.end()) continue;
      const bool median = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
      if (run.run_type == Run::RT_Iteration || median) {
        Rate& r = rates[run.run_name.function_name];
        if (median || !r.from_median) r = Rate{it->second.value, median};
      }
    }
  }

  struct Rate {
    double mb_per_s = 0;
    bool from_median = false;
  };
  std::map<std::string, Rate> rates;
};

void print_summary(const RateReporter& reporter) {
  auto rate = [&](const char* name) {
    auto it = reporter.rates.find(name);
    return it == reporter.rates.end() ? 0.0 : it->second.mb_per_s;
  };
  fmt::print("\n{} events, {:.1f} MB of compact JSON; MB/s, median of {} runs of {} iterations\n", bench::kEvents,
             static_cast<double>(bench::events_text().size()) / 1e6, kRepetitions, kIterations);
  const char* const rows[][2] = {{"typed read", "BM_typed_read"},
                                 {"path-tracking read", "BM_tracked_read"},
                                 {"json::parse", "BM_our_parse"},
                                 {"RapidJSON DOM", "BM_rapidjson_parse"},
                                 {"simdjson DOM", "BM_simdjson_parse"}};
  for (const auto& r : rows) {
    const double v = rate(r[1]);
    fmt::print("{:<20} {:>10}\n", r[0], v > 0 ? fmt::format("{:.1f}", v) : "-");
  }
  const double typed = rate("BM_typed_read"), simd = rate("BM_simdjson_parse"), rapid = rate("BM_rapidjson_parse");
  if (typed > 0 && simd > 0)
    fmt::print("typed read / simdjson DOM   {:>6.2f}x  goal >= 1x: {}\n", typed / simd, typed >= simd ? "met" : "MISSED");
  if (typed > 0 && rapid > 0) fmt::print("typed read / RapidJSON DOM  {:>6.2f}x\n", typed / rapid);
}

}  // namespace

int main(int argc, char** argv) {
  // Keep freed memory in the heap, so that no run pays the kernel for
  // faulting in what the run before gave back.
  mallopt(M_TRIM_THRESHOLD, INT_MAX);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  // The text is built, and the heap grown by one untimed read, before any timing.
  (void)records::from_json<std::vector<model::Event>>(bench::events_text());
  RateReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  print_summary(reporter);
  return 0;
}
