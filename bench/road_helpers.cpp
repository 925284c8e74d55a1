// The repairs the dispatcher runs after every applied edit, on a synthetic
// score of 40 staves and 400 bars (about 200,000 events) with 4,000 chord
// symbols and 4,000 pinned events: the chord seam and the pin retirement,
// each after an edit that changed nothing under them and after an edit that
// deleted one note carrying a chord symbol and pins. The goal is linear work
// per call: one pass over the events whatever the number of chord symbols or
// pins (never a scan per chord symbol or pin), well under 50 ms here.

#include <benchmark/benchmark.h>
#include <fmt/format.h>

#include <string>

#include "command/chord_seam.h"
#include "model/document.h"
#include "paste/pin_retirement.h"
#include "synthetic_score.h"

namespace {

constexpr int kStaves = bench::kScoreStaves;
constexpr int kBars = bench::kScoreBars;

// Every fourth staff has a chord symbol on the first event of each bar, and
// those events carry an override and a nudge in the score layout.
const model::Document& score() {
  static const model::Document doc = [] {
    model::Document d = bench::score_with_bars(kBars);
    for (int s = 0; s < kStaves; ++s) bench::add_staff(d, s, fmt::format("a{}", s));
    d.events.write() = bench::evenly_spaced_events(kStaves, kBars, [](model::Event& e, int, int, int) {
      e.pitches = {pitch::Pitch::natural('C', 4)};
    });
    d.layouts = {model::Layout{}};
    d.layouts[0].id = "layout_score";
    for (int s = 0; s < kStaves; s += 4)
      for (int b = 0; b < kBars; ++b) {
        const std::string event_id = fmt::format("e{}_{}_0", s, b);
        model::ChordSymbol c;
        c.id = fmt::format("chord_{}", event_id);
        c.anchor = model::Anchor{event_id, "before"};
        c.text = "C7";
        d.chords.push_back(std::move(c));
        d.overrides.push_back(
            model::LayoutOverride{fmt::format("pin_{}", event_id), "layout_score", event_id, "x", json::Value(1)});
        d.layouts[0].offsets.push_back(model::LayoutOffset{event_id, 3, 4, {}});
      }
    return d;
  }();
  return doc;
}

// The score with the note under one chord symbol and its pins deleted.
model::Document one_note_deleted() {
  model::Document d = score();
  std::erase_if(d.events.write(), [](const model::SharedEvent& e) { return e->id == "e20_200_0"; });
  return d;
}

void BM_ChordSeamNothingMoved(benchmark::State& state) {
  const model::Document& before = score();
  model::Document after = before;
  for (auto _ : state) benchmark::DoNotOptimize(command::chord_seam(before, after));
}
BENCHMARK(BM_ChordSeamNothingMoved)->Unit(benchmark::kMillisecond);

void BM_ChordSeamOneNoteDeleted(benchmark::State& state) {
  const model::Document& before = score();
  const model::Document edited = one_note_deleted();
  for (auto _ : state) {
    state.PauseTiming();
    model::Document after = edited;
    state.ResumeTiming();
    benchmark::DoNotOptimize(command::chord_seam(before, after));
  }
}
BENCHMARK(BM_ChordSeamOneNoteDeleted)->Unit(benchmark::kMillisecond);

void BM_RetirePinsNothingGone(benchmark::State& state) {
  const model::Document& before = score();
  model::Document after = before;
  for (auto _ : state) paste::retire_pins_gone_since(before, after);
}
BENCHMARK(BM_RetirePinsNothingGone)->Unit(benchmark::kMillisecond);

void BM_RetirePinsOneNoteDeleted(benchmark::State& state) {
  const model::Document& before = score();
  const model::Document edited = one_note_deleted();
  for (auto _ : state) {
    state.PauseTiming();
    model::Document after = edited;
    state.ResumeTiming();
    paste::retire_pins_gone_since(before, after);
  }
}
BENCHMARK(BM_RetirePinsOneNoteDeleted)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
