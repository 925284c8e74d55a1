// Tempo lookups: beat lengths and their rounded quarter tempo, glyphs, which
// beat and exact tempo spell a change, the effective and opening tempo.

#include <gtest/gtest.h>

#include "fixture.h"
#include "model/tempo_lookups.h"

namespace {

using lookups_fixture::new_document;
using model::TempoBeat;
using model::TempoChange;
using rational::Rational;

TempoBeat beat(std::string unit, std::uint8_t dots, std::uint32_t per_minute, Rational at = {0, 1},
               std::optional<std::string> track = std::nullopt) {
  return TempoBeat{at, std::move(unit), dots, per_minute, std::move(track)};
}

TempoChange change(std::uint32_t bpm, Rational at = {0, 1}, std::optional<std::string> track = std::nullopt) {
  TempoChange c;
  c.at = at;
  c.quarter_bpm = bpm;
  c.timing_track_id = std::move(track);
  return c;
}

TEST(TempoBeats, QuarterTempoAndGlyphs) {
  struct Case {
    TempoBeat beat;
    std::optional<model::BeatLength> quarters;
    std::optional<std::uint32_t> bpm;
    std::string glyphs;
  };
  const Case cases[] = {
      {beat("quarter", 1, 60), model::BeatLength{3, 2}, 90, "\u2669."},
      {beat("half", 0, 61), model::BeatLength{2, 1}, 122, "\U0001D15E"},
      {beat("eighth", 0, 121), model::BeatLength{1, 2}, 61, "\u266A"},  // 60.5 rounds up
      {beat("half", 1, 40), model::BeatLength{6, 2}, 120, "\U0001D15E."},
      {beat("quarter", 3, 8), model::BeatLength{15, 8}, 15, "\u2669..."},
      {beat("quarter", 4, 60), std::nullopt, std::nullopt, "\u2669...."},
      {beat("32nd", 0, 1), model::BeatLength{1, 8}, std::nullopt, "\U0001D162"},  // rounds to 0
      {beat("whole", 0, 30), model::BeatLength{4, 1}, 120, "\U0001D15D"},
      {beat("16th", 0, 480), model::BeatLength{1, 4}, 120, "\U0001D161"},
      {beat("minim", 0, 60), std::nullopt, std::nullopt, "\u2669"},
      {beat("whole", 0, UINT32_MAX), model::BeatLength{4, 1}, std::nullopt, "\U0001D15D"},  // beyond 32 bits
  };
  for (const auto& c : cases) {
    EXPECT_EQ(TempoBeat::quarters(c.beat.unit, c.beat.dots), c.quarters) << c.beat.unit << +c.beat.dots;
    EXPECT_EQ(c.beat.quarter_bpm(), c.bpm) << c.beat.unit << +c.beat.dots;
    EXPECT_EQ(model::tempo_beat_glyphs(c.beat), c.glyphs) << c.beat.unit;
  }
}

TEST(TempoChanges, BeatMatchesOnTimeTrackAndRoundedTempo) {
  model::Document d = new_document();
  d.tempo_beats = {
      beat("quarter", 1, 60, {1, 1}),              // other time
      beat("quarter", 1, 60, {0, 1}, "t2"),        // other track
      beat("32nd", 0, 1),                          // no quarter tempo
      beat("quarter", 1, 60),                      // spells 90
      beat("eighth", 0, 180),                      // also 90, but later
  };
  EXPECT_EQ(model::tempo_beat(d, change(90)), &d.tempo_beats[3]);
  EXPECT_EQ(model::tempo_beat(d, change(90, {0, 2})), &d.tempo_beats[3]);  // equal as rationals
  EXPECT_EQ(model::tempo_beat(d, change(90, {2, 2})), &d.tempo_beats[0]);
  EXPECT_EQ(model::tempo_beat(d, change(90, {0, 1}, "t2")), &d.tempo_beats[1]);
  EXPECT_EQ(model::tempo_beat(d, change(91)), nullptr);
  EXPECT_EQ(model::tempo_beat(d, change(0)), nullptr);  // the unroundable beat never matches
}

TEST(TempoChanges, ExactAndEffectiveTempo) {
  model::Document d = new_document();
  d.tempo_exact_bpms = {model::ExactTempoBpm{{0, 1}, {241, 2}, std::nullopt},
                        model::ExactTempoBpm{{0, 1}, {120, 1}, std::nullopt}};
  EXPECT_EQ(model::exact_quarter_bpm(d, change(121)), (Rational{241, 2}));
  EXPECT_DOUBLE_EQ(model::effective_quarter_bpm(d, change(121)), 120.5);
  // Only the first matching record counts, even when a later one would fit.
  EXPECT_EQ(model::exact_quarter_bpm(d, change(120)), std::nullopt);
  EXPECT_DOUBLE_EQ(model::effective_quarter_bpm(d, change(120)), 120.0);
  EXPECT_EQ(model::exact_quarter_bpm(d, change(121, {0, 1}, "t1")), std::nullopt);
  EXPECT_DOUBLE_EQ(model::effective_quarter_bpm(d, change(0, {5, 1})), 1.0);

  d.tempo_exact_bpms = {model::ExactTempoBpm{{0, 1}, {-241, 2}, std::nullopt}};
  EXPECT_EQ(model::exact_quarter_bpm(d, change(0)), std::nullopt);
}

TEST(TempoChanges, OpeningTempo) {
  model::Document d = new_document();
  EXPECT_DOUBLE_EQ(model::opening_quarter_bpm(d), 120.0);
  d.tempo_quarter_bpm = 0;
  EXPECT_DOUBLE_EQ(model::opening_quarter_bpm(d), 1.0);
  d.tempo_changes = {change(72, {0, 1}, "t1"), change(66, {1, 1}), change(0, {0, 1}), change(80, {0, 1})};
  // The track's change is skipped; the first score-wide change at 0 reads 0 as 1.
  EXPECT_DOUBLE_EQ(model::opening_quarter_bpm(d), 1.0);
  d.tempo_changes.erase(d.tempo_changes.begin() + 2);
  EXPECT_DOUBLE_EQ(model::opening_quarter_bpm(d), 80.0);
  d.tempo_exact_bpms = {model::ExactTempoBpm{{0, 1}, {159, 2}, std::nullopt}};
  EXPECT_DOUBLE_EQ(model::opening_quarter_bpm(d), 79.5);
}

}  // namespace
