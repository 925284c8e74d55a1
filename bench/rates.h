#pragma once
// Throughput counters of the JSON benchmarks, and a console reporter that
// remembers each benchmark's MB/s for the summary: the median of the
// repetitions, or the last run when there is no median.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace bench {

inline void set_rate(benchmark::State& state, std::size_t bytes) {
  const auto total = static_cast<double>(bytes) * static_cast<double>(state.iterations());
  state.SetBytesProcessed(static_cast<std::int64_t>(total));
  state.counters["MB/s"] = benchmark::Counter(total / 1e6, benchmark::Counter::kIsRate);
}

// Fixed iterations per run and repeated runs, reported as aggregates (the
// median above all), in milliseconds of wall time.
inline void repeat_runs(benchmark::internal::Benchmark* b, int iterations, int repetitions) {
  b->Unit(benchmark::kMillisecond)
      ->UseRealTime()
      ->Iterations(iterations)
      ->Repetitions(repetitions)
      ->ReportAggregatesOnly(true);
}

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
        Rate& r = rates_[run.run_name.function_name];
        if (median || !r.from_median) r = Rate{it->second.value, median};
      }
    }
  }

  // MB/s of a benchmark function, 0 when it did not run.
  double rate(const std::string& name) const {
    auto it = rates_.find(name);
    return it == rates_.end() ? 0.0 : it->second.mb_per_s;
  }

 private:
  struct Rate {
    double mb_per_s = 0;
    bool from_median = false;
  };
  std::map<std::string, Rate> rates_;
};

}  // namespace bench
