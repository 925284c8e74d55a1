#include <gtest/gtest.h>

#include "object_label/spelled.h"

namespace {

TEST(Spelled, StepAccidentalOctave) {
  struct Case {
    const char* step;
    int octave;
    rational::Rational alter;
    const char* text;
  };
  const Case cases[] = {
      {"C", 4, {1, 1}, "C\u266F4"},          {"B", 3, {-1, 1}, "B\u266D3"},     {"E", 5, {0, 1}, "E5"},
      {"D", 2, {-2, 1}, "D\U0001D12B2"},     {"F", 6, {2, 1}, "F\U0001D12A6"},  {"G", 4, {3, 1}, "G(+3)4"},
      {"A", 0, {-3, 1}, "A(-3)0"},           {"F", 5, {1, 2}, "F(1/2)5"},       {"B", -1, {-1, 2}, "B(-1/2)-1"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(object_label::spelled(pitch::Pitch{c.step, c.octave, c.alter}), c.text);
  }
}

}  // namespace
