// Resolved events of the full score of the synthetic orchestral score (40
// staves x 400 bars, about 200,000 events), with the engraving thread count set
// to 1, 2, 4, 8, 16 and 32 through its environment switch, the caller holding
// a measure clock as an engraving pass does. The 1-thread row's real time over
// a row's is that row's speed-up. Releasing a result is timed apart: the
// engraving run that asked for it pays for that later, on its own thread.
//
// On a machine shared with other work the curve flattens early; read the
// rows beside the machine's load.

#include <benchmark/benchmark.h>
#include <fmt/format.h>

#include <cstdlib>
#include <string>
#include <utility>

#include "engraving/engrave_threads.h"
#include "model/document.h"
#include "model/measure_clock.h"
#include "model/page_lookups.h"
#include "resolve/resolved_events.h"
#include "synthetic_score.h"

namespace {

// The synthetic score with one pitch per note and every other staff played by
// a B-flat instrument; the full score is shown at concert pitch, so the notes
// of those staves own their displayed pitches and the others share theirs.
model::Document synthetic_score() {
  model::Document d = bench::score_with_bars(bench::kScoreBars);
  for (int s = 0; s < bench::kScoreStaves; ++s) {
    model::Assignment asg;
    asg.id = fmt::format("a{}", s);
    if (s % 2 == 1) asg.instrument.written_to_sounding = pitch::Interval{-1, -2};
    d.assignments.push_back(asg);
    bench::add_staff(d, s, asg.id);
  }
  d.events = model::EventsTable(bench::evenly_spaced_events(
      bench::kScoreStaves, bench::kScoreBars,
      [](model::Event& e, int, int, int i) { e.pitches = {pitch::Pitch{"C", 4 + i % 2, {}}}; }));
  d.concert_pitch_layouts.push_back(model::score_layout_id(d));
  return d;
}

const model::Document& score() {
  static const model::Document d = synthetic_score();
  return d;
}

class EngraveThreads {
 public:
  explicit EngraveThreads(const benchmark::State& state) {
    ::setenv(engraving::kEngraveThreadsVar, std::to_string(state.range(0)).c_str(), 1);
  }
  ~EngraveThreads() { ::unsetenv(engraving::kEngraveThreadsVar); }
};

void per_event(benchmark::State& state) {
  state.counters["events"] = static_cast<double>(score().events->size());
}

void BM_ResolveEvents(benchmark::State& state) {
  const model::Document& d = score();
  const std::string layout = model::score_layout_id(d);
  const EngraveThreads threads(state);
  const auto clock = model::measure_clock_scope(d);
  benchmark::DoNotOptimize(resolve::resolve_events(d, layout));  // builds the clock's tables
  for (auto _ : state) {
    auto resolved = resolve::resolve_events(d, layout);
    benchmark::DoNotOptimize(resolved.events.data());
    state.PauseTiming();
    { const auto released = std::move(resolved); }
    state.ResumeTiming();
  }
  per_event(state);
}

void BM_ReleaseResolvedEvents(benchmark::State& state) {
  const model::Document& d = score();
  const std::string layout = model::score_layout_id(d);
  const EngraveThreads threads(state);
  const auto clock = model::measure_clock_scope(d);
  for (auto _ : state) {
    state.PauseTiming();
    auto resolved = resolve::resolve_events(d, layout);
    state.ResumeTiming();
    { const auto released = std::move(resolved); }
  }
  per_event(state);
}

void thread_counts(benchmark::internal::Benchmark* b) {
  for (const int threads : {1, 2, 4, 8, 16, 32}) b->Arg(threads);
  b->ArgName("threads")->UseRealTime()->Unit(benchmark::kMillisecond)->MinTime(1.0);
}

BENCHMARK(BM_ResolveEvents)->Apply(thread_counts);
BENCHMARK(BM_ReleaseResolvedEvents)->Arg(16)->ArgName("threads")->UseRealTime()->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
