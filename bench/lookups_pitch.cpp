// Pitch-context lookups over every event of a synthetic score (40 staves,
// 400 bars, 200,000 events): the written key of the event's staff, the clef
// in force and the instrument in force, each scanning the tables and each
// answered from an installed measure clock (its build included). The goal
// is a pass at least ten times faster with the clock; compare the
// ns_per_lookup counters of the two runs of each lookup.

#include <benchmark/benchmark.h>
#include <fmt/format.h>

#include <string>
#include <vector>

#include "model/document.h"
#include "model/ensemble_lookups.h"
#include "model/measure_clock.h"
#include "model/pitch_lookups.h"
#include "synthetic_score.h"

namespace {

using rational::Rational;

constexpr int kStaves = bench::kScoreStaves;
constexpr int kBars = bench::kScoreBars;

// Two staves per part; every fourth part transposes and changes instrument
// at bar 10. A concert key every 50 bars, a written key on every eighth
// staff every 100 bars, a clef change on every staff every 100 bars. Each
// bar of a staff holds 12 or 13 sixteenths, 12.5 on average.
model::Document score() {
  model::Document d = bench::score_with_bars(kBars);
  for (int a = 0; a < kStaves / 2; ++a) {
    const bool transposing = a % 4 == 0;
    model::Instrument i{"instrument_x", fmt::format("Part {}", a), "", transposing ? pitch::Interval{-1, -2} : pitch::Interval{}};
    d.assignments.push_back(model::Assignment{fmt::format("a{}", a), i, std::nullopt});
  }
  for (int s = 0; s < kStaves; ++s) bench::add_staff(d, s, fmt::format("a{}", s / 2));
  auto& events = d.events.write();
  events.reserve(kStaves * kBars * 25 / 2);
  for (int b = 0; b < kBars; ++b)
    for (int s = 0; s < kStaves; ++s) {
      const int count = (b + s) % 2 == 0 ? 12 : 13;
      for (int k = 0; k < count; ++k) {
        model::Event e = bench::score_event(fmt::format("e{}_{}_{}", b, s, k), b, s, Rational{k, 16}, Rational{1, 16});
        e.pitches.push_back(pitch::Pitch{"C", 5, Rational{0, 1}});
        events.emplace_back(std::move(e));
      }
    }
  for (int a = 0; a < kStaves / 2; a += 4) {
    model::Instrument changed{"instrument_y", "Changed", "", pitch::Interval{-2, -3}};
    d.time_scoped_assignments.push_back(model::TimeScopedAssignment{
        fmt::format("tsa{}", a), fmt::format("a{}", a), changed, model::Anchor{fmt::format("e10_{}_0", 2 * a), "start"}});
  }
  for (int b = 0; b < kBars; b += 50)
    d.keys.push_back(model::KeySig{{}, fmt::format("m{}", b), static_cast<std::int8_t>(b / 50 - 3), "major"});
  for (int s = 0; s < kStaves; s += 8)
    for (int b = 0; b < kBars; b += 100)
      d.keys.push_back(model::KeySig{{fmt::format("s{}", s)}, fmt::format("m{}", b), 2, "major"});
  for (int s = 0; s < kStaves; ++s)
    for (int b = 0; b < kBars; b += 100)
      d.clefs.push_back(model::ClefEvent{fmt::format("c{}_{}", s, b), fmt::format("s{}", s), fmt::format("m{}", b),
                                         Rational{b % 200 == 0 ? 0 : 1, 2}, b % 200 == 0 ? "treble" : "bass"});
  return d;
}

const model::Document& shared_score() {
  static const model::Document d = score();
  return d;
}

// The staff of the event's voice: voice "vN" is on staff "sN".
std::string_view staff_of(const model::Event& e, std::string& buffer) {
  buffer.assign("s");
  buffer.append(e.voice_id, 1);
  return buffer;
}

template <class Lookup>
void pass(benchmark::State& state, Lookup&& lookup) {
  const model::Document& d = shared_score();
  const bool with_clock = state.range(0) != 0;
  std::string staff;
  for (auto _ : state) {
    std::int64_t sum = 0;
    auto scope = with_clock ? model::measure_clock_scope(d) : model::MeasureClockScope();
    for (const auto& e : *d.events) sum += lookup(d, *e, staff_of(*e, staff));
    benchmark::DoNotOptimize(sum);
  }
  const auto lookups = static_cast<double>(state.iterations()) * static_cast<double>(d.events->size());
  state.counters["ns_per_lookup"] =
      benchmark::Counter(lookups / 1e9, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  state.SetLabel(with_clock ? "measure clock" : "scanning");
}

void BM_KeyForStaff(benchmark::State& state) {
  pass(state, [](const model::Document& d, const model::Event& e, std::string_view staff) {
    return model::key_fifths_for_staff_at(d, staff, e.measure_id);
  });
}

void BM_ClefAt(benchmark::State& state) {
  pass(state, [](const model::Document& d, const model::Event& e, std::string_view staff) {
    const model::ClefEvent* c = model::clef_at(d, staff, e.measure_id, e.offset);
    return c ? static_cast<std::int64_t>(c->clef.size()) : 0;
  });
}

void BM_InstrumentForEvent(benchmark::State& state) {
  pass(state, [](const model::Document& d, const model::Event& e, std::string_view) {
    const model::Instrument* i = model::instrument_for_event(d, e);
    return i ? static_cast<std::int64_t>(i->written_to_sounding.semitones) : 0;
  });
}

}  // namespace

// Scanning passes take seconds each: one iteration is enough to compare.
BENCHMARK(BM_KeyForStaff)->Arg(0)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_KeyForStaff)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ClefAt)->Arg(0)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ClefAt)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_InstrumentForEvent)->Arg(0)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_InstrumentForEvent)->Arg(1)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
