#include "pitch/pitch.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <utility>

#include <fmt/format.h>

namespace {

using pitch::Interval;
using pitch::Pitch;
using pitch::PitchError;
using rational::Rational;

constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();
constexpr std::int32_t kMin = std::numeric_limits<std::int32_t>::min();

Pitch P(std::string step, std::int32_t octave, std::int32_t alter = 0) {
  return Pitch{std::move(step), octave, Rational{alter, 1}};
}

// The error of a result, or nothing when it holds a value.
template <class T>
std::optional<PitchError> error_of(const pitch::Result<T>& r) {
  if (r) return std::nullopt;
  return r.error();
}

constexpr std::optional<PitchError> kOverflow = PitchError::Overflow;
constexpr std::optional<PitchError> kUnsupported = PitchError::UnsupportedTuning;

TEST(Pitch, TransposeSpellsByTheIntervalLetters) {
  struct Case {
    Pitch from;
    Interval by;
    Pitch want;
  } cases[] = {
      {P("C", 4), {1, 1}, P("D", 4, -1)},  {P("C", 4), {0, 1}, P("C", 4, 1)},   {P("C", 4), {2, 4}, P("E", 4)},
      {P("C", 4), {1, 0}, P("D", 4, -2)},  {P("C", 4), {-1, -2}, P("B", 3, -1)}, {P("C", 4), {7, 12}, P("C", 5)},
      {P("B", 3), {1, 1}, P("C", 4)},      {P("E", 4), {1, 1}, P("F", 4)},      {P("E", 4), {1, 2}, P("F", 4, 1)},
      {P("C", 4), {-8, -13}, P("B", 2)},   {P("F", 4, 1), {0, 0}, P("F", 4, 1)}, {P("C", -1), {-1, -1}, P("B", -2)},
      {P("C", -3), {-15, -26}, P("B", -6, -1)},
      // Alterations come as the semitones require; nothing respells them.
      {P("C", 4, 2), {1, 1}, P("D", 4, 1)},    {P("C", 4), {1, 7}, P("D", 4, 5)},
  };
  for (const auto& c : cases) {
    auto got = Pitch::transpose(c.from, c.by);
    ASSERT_TRUE(got.has_value()) << c.from << " by " << c.by << ": " << got.error();
    EXPECT_EQ(*got, c.want) << c.from << " by " << c.by;
    // The chromatic value moves by exactly the semitones.
    EXPECT_EQ(*Pitch::chromatic_value(*got), *Pitch::chromatic_value(c.from) + c.by.semitones);
  }
}

TEST(Pitch, IntervalFifths) {
  struct Case {
    Interval by;
    std::int32_t fifths;
  } cases[] = {
      {{1, 2}, 2}, {{2, 3}, -3}, {{4, 7}, 1}, {{7, 12}, 0}, {{-1, -2}, -2},
      {{3, 6}, 6}, {{4, 6}, -6}, {{0, 1}, 7}, {{1, 1}, -5}, {{0, 0}, 0},
  };
  for (const auto& c : cases) {
    auto got = pitch::interval_fifths(c.by);
    ASSERT_TRUE(got.has_value()) << c.by;
    EXPECT_EQ(*got, c.fifths) << c.by;
  }
}

TEST(Pitch, PitchClassFifths) {
  EXPECT_EQ(pitch::pitch_class_fifths("F", 0), -1);
  EXPECT_EQ(pitch::pitch_class_fifths("B", -1), -2);
  EXPECT_EQ(pitch::pitch_class_fifths("F", 1), 6);
  EXPECT_EQ(pitch::pitch_class_fifths("C", 2), 14);
  EXPECT_EQ(error_of(pitch::pitch_class_fifths("b", 0)), kUnsupported);
  EXPECT_EQ(error_of(pitch::pitch_class_fifths("C", kMax / 7 + 1)), kOverflow);
  // 7 * alteration fits, the letter's position pushes it over.
  EXPECT_EQ(error_of(pitch::pitch_class_fifths("B", kMax / 7)), kOverflow);
  EXPECT_EQ(error_of(pitch::pitch_class_fifths("C", kMin / 7 - 1)), kOverflow);
  EXPECT_EQ(pitch::pitch_class_fifths("F", kMin / 7), kMin / 7 * 7 - 1);
}

TEST(Pitch, ChromaticValueAndSoundingMidi) {
  struct Case {
    Pitch p;
    std::int64_t value;
  } cases[] = {
      {P("C", 4), 60}, {P("A", 4), 69}, {P("B", 3, 1), 60}, {P("C", 4, -1), 59}, {P("C", -1), 0}, {P("G", 9), 127},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Pitch::chromatic_value(c.p), __int128{c.value}) << c.p;
    EXPECT_EQ(Pitch::sounding_midi(c.p, {0, 0}), c.value) << c.p;
  }
  EXPECT_EQ(Pitch::sounding_midi(P("D", 4), {-1, -2}), 60);
  EXPECT_EQ(Pitch::sounding_midi(P("C", -1), {0, -5}), -5);  // not clamped
  EXPECT_EQ(Pitch::chromatic_value(P("B", kMax, kMax)),
            __int128{12} * kMax + 11 + kMax + 12);
}

TEST(Pitch, UnsupportedPitchesAreRefusedByTheArithmetic) {
  const Pitch quarter_sharp{"C", 4, Rational{1, 2}};
  EXPECT_EQ(Pitch::step_index(quarter_sharp), 0);
  EXPECT_EQ(error_of(Pitch::chromatic_value(quarter_sharp)), kUnsupported);
  EXPECT_EQ(error_of(Pitch::sounding_midi(quarter_sharp, {0, 0})), kUnsupported);
  EXPECT_EQ(error_of(Pitch::transpose(quarter_sharp, {0, 0})), kUnsupported);
  EXPECT_EQ(quarter_sharp, quarter_sharp);

  for (const char* step : {"c", "H", "", "Bb", "CC"}) {
    const Pitch p = P(step, 4);
    EXPECT_EQ(error_of(Pitch::step_index(p)), kUnsupported) << step;
    EXPECT_EQ(error_of(Pitch::chromatic_value(p)), kUnsupported) << step;
    EXPECT_EQ(error_of(Pitch::sounding_midi(p, {0, 0})), kUnsupported) << step;
    EXPECT_EQ(error_of(Pitch::transpose(p, {1, 2})), kUnsupported) << step;
  }
}

TEST(Pitch, StepIndexOfEveryLetter) {
  const std::string letters = "CDEFGAB";
  for (std::int32_t i = 0; i < 7; ++i) {
    EXPECT_EQ(Pitch::step_index(Pitch::natural(letters[i], 0)), i);
  }
}

TEST(Pitch, TransposeOverflows) {
  EXPECT_EQ(error_of(Pitch::transpose(P("C", kMax), {7, 12})), kOverflow);
  EXPECT_EQ(error_of(Pitch::transpose(P("C", kMin), {-1, -1})), kOverflow);
  EXPECT_EQ(error_of(Pitch::transpose(P("C", 4, kMax), {0, 1})), kOverflow);
  EXPECT_EQ(error_of(Pitch::transpose(P("C", 4), {-1, kMax})), kOverflow);  // B3 with 2^31 sharps
  EXPECT_EQ(error_of(Pitch::transpose(P("C", 4, kMin), {0, -1})), kOverflow);
  // At the edge but inside.
  EXPECT_EQ(Pitch::transpose(P("B", kMax - 1), {1, 1}), P("C", kMax));
  EXPECT_EQ(Pitch::transpose(P("C", 4, kMax - 1), {0, 1}), P("C", 4, kMax));
  EXPECT_EQ(error_of(pitch::interval_fifths({0, kMax / 7 + 1})), kOverflow);
}

TEST(Pitch, EqualityComparesEveryField) {
  EXPECT_EQ(Pitch::natural('C', 4), (Pitch{"C", 4, Rational{0, 1}}));
  EXPECT_EQ((Pitch{"C", 4, Rational{2, 2}}), P("C", 4, 1));  // alterations compare as values
  EXPECT_NE(P("c", 4), P("C", 4));
  EXPECT_NE(P("C", 4), P("C", 5));
  EXPECT_NE(P("C", 4, 1), P("D", 4, -1));  // enharmonic spellings stay distinct
  EXPECT_EQ((Interval{2, 4}), (Interval{2, 4}));
  EXPECT_NE((Interval{2, 4}), (Interval{2, 3}));
}

TEST(Pitch, TextForms) {
  EXPECT_EQ(pitch::to_text(Pitch::natural('C', 4)), R"(Pitch { step: "C", octave: 4, alter: Rational { n: 0, d: 1 } })");
  EXPECT_EQ(pitch::to_text(P("a\"b", -1, -1)), R"(Pitch { step: "a\"b", octave: -1, alter: Rational { n: -1, d: 1 } })");
  EXPECT_EQ(pitch::to_text(Interval{2, 4}), "Interval { diatonic_steps: 2, semitones: 4 }");
  EXPECT_EQ(pitch::to_text(PitchError::Overflow), "Overflow");
  EXPECT_EQ(fmt::format("{}", PitchError::UnsupportedTuning), "UnsupportedTuning");
  EXPECT_EQ(error_kind(PitchError::UnsupportedTuning), base::ErrorKind::Unsupported);
  EXPECT_EQ(error_kind(PitchError::Overflow), base::ErrorKind::Overflow);
  EXPECT_EQ(fmt::format("{}", Interval{-1, -2}), "Interval { diatonic_steps: -1, semitones: -2 }");
}

}  // namespace
