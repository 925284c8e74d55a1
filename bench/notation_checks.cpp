// The whole-document notation check over a synthetic score (20 staves, 400
// bars, 100,000 events, a grace note before every tenth note, each taking
// time from the note before): a full check against an answer from the
// per-thread cache after an edit that changes one note's pitch. The goal is
// an answer from the cache at least ten times faster than a full check;
// compare the two runs' times.

#include <benchmark/benchmark.h>
#include <fmt/format.h>

#include <string>

#include "model/document.h"
#include "model/grace_validation.h"
#include "synthetic_score.h"

namespace {

using rational::Rational;

constexpr int kStaves = 20;
constexpr int kBars = bench::kScoreBars;
constexpr int kNotesPerBar = 12;

model::Document score() {
  model::Document d = bench::score_with_bars(kBars);
  d.assignments.push_back(model::Assignment{"a0", model::Instrument{"instrument_x", "Part", "", {}}, std::nullopt});
  for (int s = 0; s < kStaves; ++s) bench::add_staff(d, s, "a0");
  auto& events = d.events.write();
  for (int b = 0; b < kBars; ++b)
    for (int s = 0; s < kStaves; ++s)
      for (int k = 0; k < kNotesPerBar; ++k) {
        model::Event e = bench::score_event(fmt::format("e{}_{}_{}", b, s, k), b, s, Rational{k, kNotesPerBar},
                                            Rational{1, kNotesPerBar});
        e.pitches.push_back(pitch::Pitch{"C", 5, Rational{0, 1}});
        if (k % 10 == 1) {
          model::Event g = e;
          g.id = "g" + e.id;
          g.flags = {"grace"};
          g.duration = Rational{1, 32};
          auto& grace = d.event_zudadava[g.id].grace.emplace();
          grace.anchor_event_id = e.id;
          grace.steal_time_previous = Rational{50, 1};
          events.emplace_back(std::move(g));
        }
        events.emplace_back(std::move(e));
      }
  return d;
}

void BM_FullCheck(benchmark::State& state) {
  const model::Document plain = score();
  model::Document other = plain;  // a different table: never answered from the cache
  other.drum_maps.push_back(model::DrumMapEntry{"dm", "a0", "snare", "Snare", "C", 5, "normal", 38, {}, {}, {}});
  bool flip = false;
  for (auto _ : state) {
    auto result = zudadava::validate_graces(flip ? other : plain);
    if (!result) state.SkipWithError(result.error().c_str());
    flip = !flip;
  }
}
BENCHMARK(BM_FullCheck)->Unit(benchmark::kMillisecond);

void BM_CacheHitAfterPitchEdit(benchmark::State& state) {
  const model::Document plain = score();
  model::Document edited = plain;
  edited.event_mut("e200_10_5")->pitches[0].step = "D";
  if (!zudadava::validate_graces(plain)) state.SkipWithError("the score does not pass");
  const auto hits = zudadava::graces_delta_hits();
  bool flip = false;
  for (auto _ : state) {
    benchmark::DoNotOptimize(zudadava::validate_graces(flip ? plain : edited));
    flip = !flip;
  }
  if (zudadava::graces_delta_hits() - hits != static_cast<std::uint64_t>(state.iterations()))
    state.SkipWithError("an edit was not answered from the cache");
}
BENCHMARK(BM_CacheHitAfterPitchEdit)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
