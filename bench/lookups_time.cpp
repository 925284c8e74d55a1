// Bar-number and tempo lookups for every event of a synthetic orchestral
// score (40 staves x 400 bars, about 200,000 events), with and without an
// installed measure clock. With the clock each lookup is one hash lookup (bar
// number, measure start) plus a binary search over the tempo changes; without
// it each lookup scans the measures. `per_lookup` is the time per event.

#include <benchmark/benchmark.h>
#include <fmt/format.h>

#include <algorithm>
#include <string>
#include <vector>

#include "model/bar_numbers.h"
#include "model/document.h"
#include "model/measure_clock.h"
#include "model/score_time.h"
#include "model/tempo_lookups.h"
#include "synthetic_score.h"

namespace {

using rational::Rational;

// Per staff and bar 8 to 16 evenly spaced events (12.5 on average); a tempo
// change every 8 bars, every other one spelled by a dotted beat and an exact
// tempo.
model::Document synthetic_score() {
  model::Document d = bench::score_with_bars(bench::kScoreBars);
  for (int b = 0; b < bench::kScoreBars; b += 8) {
    model::TempoChange c;
    c.at = Rational{b, 1};
    c.quarter_bpm = 60 + static_cast<std::uint32_t>(b % 50);
    d.tempo_changes.push_back(c);
    if (b % 16 == 0) {
      d.tempo_exact_bpms.push_back(model::ExactTempoBpm{c.at, Rational{static_cast<std::int32_t>(2 * c.quarter_bpm) - 1, 2}, {}});
      d.tempo_beats.push_back(model::TempoBeat{c.at, "eighth", 0, 2 * c.quarter_bpm, {}});
    }
  }
  for (int s = 0; s < bench::kScoreStaves; ++s) {
    model::Assignment asg;
    asg.id = fmt::format("a{}", s);
    d.assignments.push_back(asg);
    bench::add_staff(d, s, asg.id);
  }
  d.events = model::EventsTable(
      bench::evenly_spaced_events(bench::kScoreStaves, bench::kScoreBars, [](model::Event&, int, int, int) {}));
  return d;
}

const model::Document& score() {
  static const model::Document d = synthetic_score();
  return d;
}

void per_event(benchmark::State& state) {
  state.counters["per_lookup"] = benchmark::Counter(static_cast<double>(score().events->size()),
                                                    benchmark::Counter::kIsIterationInvariantRate |
                                                        benchmark::Counter::kInvert);
}

std::uint64_t bar_number_pass(const model::Document& d) {
  std::uint64_t sum = 0;
  for (const auto& e : *d.events) sum += model::display_bar_number(d, e->measure_id).value_or(0);
  return sum;
}

// The tempo a player uses at each event: its score time, then the last
// score-wide change at or before it (changes are in time order here).
double tempo_pass(const model::Document& d) {
  double sum = 0;
  const auto& changes = d.tempo_changes;
  for (const auto& e : *d.events) {
    const auto t = model::time_at(d, e->measure_id, e->offset);
    if (!t) continue;
    auto it = std::upper_bound(changes.begin(), changes.end(), *t,
                               [](Rational time, const model::TempoChange& c) { return time < c.at; });
    sum += it == changes.begin() ? model::opening_quarter_bpm(d) : model::effective_quarter_bpm(d, *std::prev(it));
  }
  return sum;
}

void BM_BarNumbers_NoClock(benchmark::State& state) {
  const auto& d = score();
  for (auto _ : state) benchmark::DoNotOptimize(bar_number_pass(d));
  per_event(state);
}
BENCHMARK(BM_BarNumbers_NoClock)->Unit(benchmark::kMillisecond);

void BM_BarNumbers_Clock(benchmark::State& state) {
  const auto& d = score();
  auto clock = model::measure_clock_scope(d);
  for (auto _ : state) benchmark::DoNotOptimize(bar_number_pass(d));
  per_event(state);
}
BENCHMARK(BM_BarNumbers_Clock)->Unit(benchmark::kMillisecond);

void BM_Tempo_NoClock(benchmark::State& state) {
  const auto& d = score();
  for (auto _ : state) benchmark::DoNotOptimize(tempo_pass(d));
  per_event(state);
}
BENCHMARK(BM_Tempo_NoClock)->Unit(benchmark::kMillisecond);

void BM_Tempo_Clock(benchmark::State& state) {
  const auto& d = score();
  auto clock = model::measure_clock_scope(d);
  for (auto _ : state) benchmark::DoNotOptimize(tempo_pass(d));
  per_event(state);
}
BENCHMARK(BM_Tempo_Clock)->Unit(benchmark::kMillisecond);

// The printed numbers of the whole score at once, for scale.
void BM_PrintedBarNumbers(benchmark::State& state) {
  const auto& d = score();
  for (auto _ : state) benchmark::DoNotOptimize(model::printed_bar_numbers(d));
}
BENCHMARK(BM_PrintedBarNumbers)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
