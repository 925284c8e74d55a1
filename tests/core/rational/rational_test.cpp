#include "rational/rational.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <unordered_map>
#include <vector>

#include <fmt/format.h>

namespace {

using rational::Rational;

constexpr std::int32_t kMin = std::numeric_limits<std::int32_t>::min();
constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();
constexpr __int128 kP40 = __int128{1} << 40;

std::optional<Rational> R(std::int32_t n, std::int32_t d) { return Rational{n, d}; }

// Exact fields, not value equality, so that an unreduced result is caught.
void expect_fields(const std::optional<Rational>& got, const std::optional<Rational>& want, const char* what) {
  ASSERT_EQ(got.has_value(), want.has_value()) << what;
  if (want) {
    EXPECT_EQ(got->n, want->n) << what;
    EXPECT_EQ(got->d, want->d) << what;
  }
}

TEST(Rational, MakeReducesAndRefusesBadDenominators) {
  struct Case {
    std::int32_t n, d;
    std::optional<Rational> want;
  } cases[] = {
      {2, 4, R(1, 2)},      {0, 5, R(0, 1)},       {-3, 6, R(-1, 2)},          {1, 0, std::nullopt},
      {1, -2, std::nullopt}, {kMin, 1, R(kMin, 1)}, {kMin, kMax, R(kMin, kMax)}, {kMin, 2, R(-(1 << 30), 1)},
      {kMax, kMax, R(1, 1)}, {0, kMax, R(0, 1)},
  };
  for (const auto& c : cases) {
    expect_fields(Rational::make(c.n, c.d), c.want, fmt::format("make({}, {})", c.n, c.d).c_str());
  }
}

TEST(Rational, FromI128ChecksTheReducedRange) {
  struct Case {
    __int128 n, d;
    std::optional<Rational> want;
  } cases[] = {
      {6, -4, std::nullopt},
      {5, 0, std::nullopt},
      {kP40, 3 * kP40, R(1, 3)},
      {__int128{2147483648}, 1, std::nullopt},
      {-__int128{2147483648}, 1, R(kMin, 1)},
      {1, __int128{2147483648}, std::nullopt},
      {0, __int128{1} << 100, R(0, 1)},
      {__int128{3} << 100, __int128{4} << 100, R(3, 4)},
      {std::numeric_limits<__int128>::min(), std::numeric_limits<__int128>::max(), std::nullopt},
      {-(__int128{1} << 126), __int128{1} << 120, R(-64, 1)},
  };
  for (const auto& c : cases) {
    expect_fields(Rational::from_i128(c.n, c.d), c.want,
                  fmt::format("from_i128({}, {})", static_cast<double>(c.n), static_cast<double>(c.d)).c_str());
  }
}

TEST(Rational, CheckedAddAndSub) {
  struct Case {
    Rational a, b;
    std::optional<Rational> sum, diff;
  } cases[] = {
      {{1, 3}, {2, 3}, R(1, 1), R(-1, 3)},
      {{1, 2}, {-1, 2}, R(0, 1), R(1, 1)},
      {{kMax, 1}, {1, 1}, std::nullopt, R(kMax - 1, 1)},
      // The reduced denominator 65536 * 65537 does not fit.
      {{1, 65536}, {1, 65537}, std::nullopt, std::nullopt},
      // Negating b's numerator overflows, so the exact 0 is refused.
      {{kMin, 1}, {kMin, 1}, std::nullopt, std::nullopt},
      {{-kMax, 1}, {1, 1}, R(-kMax + 1, 1), R(kMin, 1)},
      {{kMin, 1}, {kMax, 1}, R(-1, 1), std::nullopt},
      {{1, kMax}, {-1, kMax}, R(0, 1), R(2, kMax)},
      {{3, 8}, {1, 8}, R(1, 2), R(1, 4)},
  };
  for (const auto& c : cases) {
    const auto what = fmt::format("{} and {}", c.a, c.b);
    expect_fields(Rational::checked_add(c.a, c.b), c.sum, what.c_str());
    expect_fields(Rational::checked_sub(c.a, c.b), c.diff, what.c_str());
  }
}

TEST(Rational, TempoDivAndMul) {
  expect_fields(rational::tempo_div({3, 4}, {3, 8}), R(2, 1), "3/4 / 3/8");
  expect_fields(rational::tempo_div({1, 2}, {0, 1}), std::nullopt, "divide by zero");
  expect_fields(rational::tempo_div({1, 2}, {-1, 4}), std::nullopt, "divide by negative");
  expect_fields(rational::tempo_div({-1, 2}, {1, 4}), R(-2, 1), "negative dividend");
  expect_fields(rational::tempo_div({0, 1}, {5, 7}), R(0, 1), "zero dividend");
  expect_fields(rational::tempo_div({kMax, 1}, {1, 2}), std::nullopt, "too large");
  expect_fields(rational::tempo_mul({2, 3}, {3, 4}), R(1, 2), "2/3 * 3/4");
  expect_fields(rational::tempo_mul({-2, 3}, {0, 4}), R(0, 1), "times zero");
  expect_fields(rational::tempo_mul({kMin, 1}, {-1, 1}), std::nullopt, "negated minimum");
  expect_fields(rational::tempo_mul({1, 65536}, {1, 65536}), std::nullopt, "denominator 2^32");
}

TEST(Rational, ReducedNormalForm) {
  using P = std::pair<std::int32_t, std::int32_t>;
  EXPECT_EQ(rational::reduced(2, 4), P(1, 2));
  EXPECT_EQ(rational::reduced(-1, -2), P(1, 2));
  EXPECT_EQ(rational::reduced(3, -6), P(-1, 2));
  EXPECT_EQ(rational::reduced(0, -7), P(0, 1));
  EXPECT_EQ(rational::reduced(5, 0), P(5, 0));
  EXPECT_EQ(rational::reduced(0, 0), P(0, 0));
  EXPECT_EQ(rational::reduced(kMin, kMin), P(1, 1));
  EXPECT_EQ(rational::reduced(kMin, -2), P(1 << 30, 1));
}

TEST(Rational, EqualityByValueWhateverTheForm) {
  struct Case {
    Rational a, b;
    bool equal;
  } cases[] = {
      {{2, 4}, {1, 2}, true},    {{-1, -2}, {1, 2}, true},  {{1, 0}, {2, 0}, false},  {{0, 0}, {0, 1}, false},
      {{0, 0}, {0, 0}, true},    {{3, 0}, {3, 0}, true},    {{0, -5}, {0, 1}, true},   {{1, 3}, {1, 2}, false},
      {{-1, 2}, {1, -2}, true},  {{kMin, 1}, {kMin, 1}, true},
      // -2^31 / -1 is +2^31, which is not -2^31 / 1.
      {{kMin, -1}, {kMin, 1}, false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(c.a == c.b, c.equal) << c.a << " vs " << c.b;
    EXPECT_EQ(c.b == c.a, c.equal) << c.b << " vs " << c.a;
    EXPECT_EQ(c.a != c.b, !c.equal) << c.a << " vs " << c.b;
  }
}

TEST(Rational, OrderingByCrossProducts) {
  EXPECT_LT((Rational{1, 3}), (Rational{1, 2}));
  EXPECT_LT((Rational{-1, 2}), (Rational{0, 1}));
  EXPECT_LT((Rational{kMax - 1, kMax}), (Rational{kMax, 1}));
  EXPECT_LT((Rational{kMin, 1}), (Rational{kMin + 1, 1}));
  EXPECT_LT((Rational{kMin, 1}), (Rational{-1, kMax}));
  EXPECT_GT((Rational{1, kMax}), (Rational{0, 1}));
  EXPECT_EQ((Rational{2, 4} <=> Rational{1, 2}), std::strong_ordering::equal);
  EXPECT_LE((Rational{1, 2}), (Rational{1, 2}));

  std::vector<Rational> times{{3, 4}, {-1, 8}, {1, 1}, {0, 1}, {1, 3}, {1, 4}};
  std::sort(times.begin(), times.end());
  const std::vector<Rational> sorted{{-1, 8}, {0, 1}, {1, 4}, {1, 3}, {3, 4}, {1, 1}};
  EXPECT_EQ(times, sorted);
}

std::uint64_t hash_of(Rational r) { return base::fx_hash(r); }

TEST(Rational, HashFeedsTheReducedPair) {
  base::FxHasher h;
  h.write_i32(-1);
  h.write_i32(2);
  EXPECT_EQ(hash_of({-1, 2}), h.finish());
  EXPECT_EQ(hash_of({2, 4}), hash_of({1, 2}));
  EXPECT_EQ(hash_of({-1, -2}), hash_of({1, 2}));
  EXPECT_EQ(hash_of({0, 7}), hash_of({0, 1}));
  EXPECT_NE(hash_of({1, 2}), hash_of({2, 1}));
  EXPECT_EQ(std::hash<Rational>{}({6, 8}), hash_of({3, 4}));

  // Unreduced keys find their reduced entries.
  std::unordered_map<Rational, int> by_time{{{1, 2}, 1}, {{3, 4}, 2}};
  EXPECT_EQ(by_time.at({2, 4}), 1);
  EXPECT_EQ(by_time.at({-3, -4}), 2);
  base::FxHashMap<Rational, int> fx{{{1, 3}, 7}};
  EXPECT_EQ(fx.count({2, 6}), 1u);
}

TEST(Rational, DivRoundHalfAway) {
  struct Case {
    __int128 n, d;
    std::int64_t want;
  } cases[] = {
      {5, 2, 3},   {-5, 2, -3}, {5, -2, -3}, {-5, -2, 3}, {7, 4, 2},   {5, 4, 1},  {6, 4, 2},
      {1, 3, 0},   {-7, 2, -4}, {-1, 3, 0},  {2, 3, 1},   {-2, 3, -1}, {0, -9, 0}, {9, 1, 9},
      {__int128{1} << 100, 1, std::numeric_limits<std::int64_t>::max()},
      {-(__int128{1} << 100), 3, std::numeric_limits<std::int64_t>::min()},
      {std::numeric_limits<__int128>::min(), -1, std::numeric_limits<std::int64_t>::max()},
      {std::numeric_limits<__int128>::max(), std::numeric_limits<__int128>::min(), -1},
      {std::numeric_limits<__int128>::min(), std::numeric_limits<__int128>::min(), 1},
      {-(__int128{1} << 63), 1, std::numeric_limits<std::int64_t>::min()},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(rational::div_round_half_away(c.n, c.d), c.want)
        << static_cast<double>(c.n) << " / " << static_cast<double>(c.d);
  }
}

TEST(Rational, Log2Q10Examples) {
  struct Case {
    std::int64_t a, b, want;
  } cases[] = {
      {1, 1, 0},        {2, 1, 1024},        {3, 2, 599},          {5, 4, 330},        {7, 4, 827},
      {3, 1, 1623},     {10, 1, 3402},       {1000000, 1, 20410},  {1, 2, -1024},      {2, 3, -599},
      {1023, 1024, -1}, {1025, 1024, 1},     {4, 8, -1024},        {96, 3, 5120},
      {std::numeric_limits<std::int64_t>::max(), 1, 63 * 1024},
      {1, std::numeric_limits<std::int64_t>::max(), -63 * 1024},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(rational::log2_q10(c.a, c.b), c.want) << c.a << " / " << c.b;
  }
}

TEST(Rational, Log2Q10TracksTheRealLogarithm) {
  // Away from rounding ties the fixed-point result is the rounded logarithm.
  for (std::int64_t a = 1; a <= 300; a += 7) {
    for (std::int64_t b = 1; b <= 300; b += 11) {
      const double exact = std::log2(static_cast<double>(a) / static_cast<double>(b)) * 1024.0;
      EXPECT_LE(std::abs(static_cast<double>(rational::log2_q10(a, b)) - exact), 0.5 + 1e-3) << a << " / " << b;
    }
  }
}

TEST(Rational, TextForms) {
  EXPECT_EQ(rational::to_text(Rational{3, 8}), "Rational { n: 3, d: 8 }");
  EXPECT_EQ(fmt::format("{}", Rational{-1, 2}), "Rational { n: -1, d: 2 }");
  EXPECT_EQ(rational::to_text(rational::Overflow{}), "Overflow");
  EXPECT_EQ(fmt::format("{}", rational::Overflow{}), "Overflow");
  EXPECT_EQ(error_kind(rational::Overflow{}), base::ErrorKind::Overflow);
}

// Usable in constant expressions, so fixed durations can be constants.
static_assert(Rational::make(2, 4)->n == 1 && Rational::make(2, 4)->d == 2);
static_assert(*Rational::checked_add({1, 4}, {1, 4}) == Rational{1, 2});
static_assert(Rational{1, 3} < Rational{1, 2});

}  // namespace
