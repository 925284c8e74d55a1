// Resolved events of one layout of a synthetic orchestral score (40 staves x
// 400 bars, about 200,000 events) with 1 to 32 engraving threads, the caller
// holding a measure clock as an engraving pass does. The speed-up is the
// time of the 1-thread run over the time of the run at hand; on a machine
// shared with other work the curve flattens early.

#include <benchmark/benchmark.h>
#include <fmt/format.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "engraving/engrave_threads.h"
#include "model/document.h"
#include "model/measure_clock.h"
#include "model/style_store.h"
#include "resolve/resolved_events.h"

namespace {

using rational::Rational;

constexpr int kStaves = 40;
constexpr int kBars = 400;

// The score of the time-lookup benchmark (per staff and bar 8 to 16 evenly
// spaced events, 12.5 on average), here with one pitch per note and half the
// staves played by a B-flat instrument, shown in a concert-pitch layout so
// that those notes own their displayed pitches.
model::Document synthetic_score() {
  style_store::set_store_dir_for_test("/nonexistent/qm-bench-no-store");
  model::Document d = model::Document::make("bench");
  for (int b = 0; b < kBars; ++b) d.measures.push_back(model::Measure{fmt::format("m{}", b), b, {1, 1}});
  std::vector<model::SharedEvent> events;
  events.reserve(kStaves * kBars * 13);
  for (int s = 0; s < kStaves; ++s) {
    const std::string staff = fmt::format("s{}", s), voice = fmt::format("v{}", s), a = fmt::format("a{}", s);
    model::Assignment asg;
    asg.id = a;
    if (s % 2 == 1) asg.instrument.written_to_sounding = pitch::Interval{-1, -2};
    d.assignments.push_back(asg);
    d.staffs.push_back(model::Staff{staff, a, "treble"});
    d.voices.push_back(model::Voice{voice, staff});
    for (int b = 0; b < kBars; ++b) {
      const int pattern = (s * 7 + b * 3) % 4;
      const int count = pattern == 0 ? 16 : pattern == 1 ? 12 : pattern == 2 ? 14 : 8;
      for (int i = 0; i < count; ++i) {
        model::Event e;
        e.id = fmt::format("e{}_{}_{}", s, b, i);
        e.measure_id = fmt::format("m{}", b);
        e.voice_id = voice;
        e.offset = *Rational::make(i, count);
        e.duration = *Rational::make(1, count);
        e.kind = "note";
        e.pitches = {pitch::Pitch{"C", 4 + i % 2, {}}};
        e.provenance = model::Provenance::user();
        events.emplace_back(std::move(e));
      }
    }
  }
  d.events = model::EventsTable(std::move(events));
  d.concert_pitch_layouts.push_back("layout_score");
  return d;
}

const model::Document& score() {
  static const model::Document d = synthetic_score();
  return d;
}

void BM_ResolveEvents(benchmark::State& state) {
  const model::Document& d = score();
  setenv(engraving::kEngraveThreadsVar, std::to_string(state.range(0)).c_str(), 1);
  const auto clock = model::measure_clock_scope(d);
  benchmark::DoNotOptimize(resolve::resolve_events(d, "layout_score"));  // builds the clock's tables
  for (auto _ : state) benchmark::DoNotOptimize(resolve::resolve_events(d, "layout_score"));
  state.counters["events"] = static_cast<double>(d.events->size());
  unsetenv(engraving::kEngraveThreadsVar);
}
BENCHMARK(BM_ResolveEvents)->Arg(1)->Arg(2)->Arg(4)->Arg(8)->Arg(16)->Arg(32)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
