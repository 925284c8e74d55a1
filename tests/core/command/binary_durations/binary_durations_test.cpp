#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "command/binary_durations.h"

namespace {

using rational::Rational;

Rational r(int n, int d = 1) { return *Rational::make(n, d); }

TEST(BinaryPieces, SplitsOnTheirOwnGrid) {
  struct Case {
    Rational start, duration;
    std::optional<std::vector<Rational>> pieces;
  };
  const Case cases[] = {
      {r(0), r(3, 4), std::vector{r(1, 2), r(1, 4)}},
      {r(1, 4), r(3, 4), std::vector{r(1, 4), r(1, 2)}},
      {r(0), r(1), std::vector{r(1)}},
      {r(1, 2), r(1), std::vector{r(1, 2), r(1, 2)}},
      {r(3), r(2), std::vector{r(1), r(1)}},
      {r(37, 64), r(1, 64), std::vector{r(1, 64)}},
      {r(-1, 2), r(1, 2), std::vector{r(1, 2)}},
      {r(0), r(0), std::vector<Rational>{}},
      {r(0), r(-1, 4), std::vector<Rational>{}},
      {r(0), r(1, 3), std::nullopt},
      {r(1, 3), r(1, 4), std::nullopt},
      {r(0), r(1, 128), std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.start.n << "/" << c.start.d << " + " << c.duration.n << "/" << c.duration.d);
    EXPECT_EQ(command::binary_pieces(c.start, c.duration), c.pieces);
  }
}

TEST(BinaryPieces, OverflowingPositionsAndHugeStretchesAreRefused) {
  // The next position leaves 32 bits.
  EXPECT_EQ(command::binary_pieces(r(INT32_MAX), r(1)), std::nullopt);
  // Two billion whole notes would be two billion pieces.
  EXPECT_EQ(command::binary_pieces(r(0), r(2'000'000'000)), std::nullopt);
}

}  // namespace
