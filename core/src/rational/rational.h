#pragma once
// Exact fractions of score time: every position, offset and duration of the
// core, every ratio of durations and the alteration of a spelled pitch.
// Results are formed in 64- or 128-bit integers, reduced, and refused when
// they leave the 32-bit fields; nothing wraps or rounds.

#include <compare>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include <fmt/core.h>

#include "base/error_kind.h"
#include "base/fx_hasher.h"

namespace rational {

// The error of a conversion whose exact result cannot be represented.
struct Overflow {
  friend constexpr bool operator==(Overflow, Overflow) { return true; }
};

constexpr std::string_view to_text(Overflow) { return "Overflow"; }
constexpr base::ErrorKind error_kind(Overflow) { return base::ErrorKind::Overflow; }

namespace detail {

// Euclid on magnitudes; 64-bit remainders when both fit, as they almost always do.
constexpr unsigned __int128 gcd(unsigned __int128 x, unsigned __int128 y) {
  while ((x >> 64) != 0 || (y >> 64) != 0) {
    if (y == 0) return x;
    unsigned __int128 r = x % y;
    x = y;
    y = r;
  }
  std::uint64_t a = static_cast<std::uint64_t>(x), b = static_cast<std::uint64_t>(y);
  while (b != 0) {
    std::uint64_t r = a % b;
    a = b;
    b = r;
  }
  return a;
}

constexpr unsigned __int128 magnitude(__int128 v) {
  return v < 0 ? -static_cast<unsigned __int128>(v) : static_cast<unsigned __int128>(v);
}

// The normal form in 64 bits, where it is always exact.
constexpr std::pair<std::int64_t, std::int64_t> reduced_wide(std::int32_t n, std::int32_t d) {
  if (d == 0) return {n, d};
  if (n == 0) return {0, 1};
  const auto g = static_cast<std::int64_t>(gcd(magnitude(n), magnitude(d)));
  std::int64_t rn = n / g, rd = d / g;
  if (rd < 0) return {-rn, -rd};
  return {rn, rd};
}

}  // namespace detail

struct Rational {
  std::int32_t n = 0;  // carries the sign
  std::int32_t d = 1;  // 1 ... 2^31 - 1, no common factor with n

  // n/d reduced; refuses when d is 0 or negative, or when the reduced fraction
  // leaves the fields.
  static constexpr std::optional<Rational> from_i128(__int128 n, __int128 d) {
    if (d <= 0) return std::nullopt;
    if (n == 0) return Rational{0, 1};
    const auto g = static_cast<__int128>(detail::gcd(detail::magnitude(n), static_cast<unsigned __int128>(d)));
    n /= g;
    d /= g;
    if (n < INT32_MIN || n > INT32_MAX || d > INT32_MAX) return std::nullopt;
    return Rational{static_cast<std::int32_t>(n), static_cast<std::int32_t>(d)};
  }

  // n/d reduced; refuses only a zero or negative denominator.
  static constexpr std::optional<Rational> make(std::int32_t n, std::int32_t d) { return from_i128(n, d); }

  static constexpr std::optional<Rational> checked_add(Rational a, Rational b) {
    const std::int64_t den = static_cast<std::int64_t>(a.d) * b.d;
    if (den < 1) return std::nullopt;  // only for values that break the invariants
    const __int128 num = static_cast<__int128>(static_cast<std::int64_t>(a.n) * b.d) +
                         static_cast<std::int64_t>(b.n) * a.d;
    return from_i128(num, den);
  }

  // a + (-b): refuses when b's numerator is -2^31 even if a - b would fit.
  static constexpr std::optional<Rational> checked_sub(Rational a, Rational b) {
    if (b.n == INT32_MIN) return std::nullopt;
    return checked_add(a, Rational{-b.n, b.d});
  }

  // Equal values are equal whatever their form (2/4 == 1/2, -1/-2 == 1/2).
  friend constexpr bool operator==(Rational a, Rational b) {
    if (a.d >= 1 && b.d >= 1) return static_cast<std::int64_t>(a.n) * b.d == static_cast<std::int64_t>(b.n) * a.d;
    return detail::reduced_wide(a.n, a.d) == detail::reduced_wide(b.n, b.d);
  }
  // By exact cross products; both denominators must be at least 1.
  friend constexpr std::strong_ordering operator<=>(Rational a, Rational b) {
    return static_cast<std::int64_t>(a.n) * b.d <=> static_cast<std::int64_t>(b.n) * a.d;
  }
};

static_assert(sizeof(Rational) == 8);

// The normal form of any pair: unchanged when d is 0, (0, 1) when n is 0,
// otherwise divided by the gcd with a positive denominator. The one pair whose
// normal form leaves 32 bits, -2^31 over a negative odd denominator, keeps the
// bit pattern of the negated numerator (equality compares it exactly).
constexpr std::pair<std::int32_t, std::int32_t> reduced(std::int32_t n, std::int32_t d) {
  const auto [rn, rd] = detail::reduced_wide(n, d);
  return {static_cast<std::int32_t>(static_cast<std::uint32_t>(rn)), static_cast<std::int32_t>(rd)};
}

// The two operations the tempo clock asks of its number type.
// a / b: refuses when b is zero or negative.
constexpr std::optional<Rational> tempo_div(Rational a, Rational b) {
  const std::int64_t den = static_cast<std::int64_t>(a.d) * b.n;
  if (den < 1) return std::nullopt;
  return Rational::from_i128(static_cast<std::int64_t>(a.n) * b.d, den);
}
constexpr std::optional<Rational> tempo_mul(Rational a, Rational b) {
  const std::int64_t den = static_cast<std::int64_t>(a.d) * b.d;
  if (den < 1) return std::nullopt;
  return Rational::from_i128(static_cast<std::int64_t>(a.n) * b.n, den);
}

// n/d rounded to the nearest integer, ties away from zero, clamped to 64 bits.
// d must not be 0.
std::int64_t div_round_half_away(__int128 n, __int128 d);

// log2(a/b) * 1024 rounded, in integers only so that every machine agrees.
// a and b must be positive.
std::int64_t log2_q10(std::int64_t a, std::int64_t b);

// Hashes the reduced pair, numerator then denominator, as 32-bit integers, so
// equal values hash alike.
constexpr void hash_append(base::FxHasher& h, Rational r) {
  const auto [n, d] = reduced(r.n, r.d);
  h.write_i32(n);
  h.write_i32(d);
}

// "Rational { n: 3, d: 8 }".
std::string to_text(Rational r);
std::ostream& operator<<(std::ostream& os, Rational r);
std::ostream& operator<<(std::ostream& os, Overflow);

}  // namespace rational

template <>
struct std::hash<rational::Rational> {
  std::size_t operator()(rational::Rational r) const { return static_cast<std::size_t>(base::fx_hash(r)); }
};

template <>
struct fmt::formatter<rational::Rational> {
  constexpr auto parse(fmt::format_parse_context& ctx) { return ctx.begin(); }
  template <class Context>
  auto format(rational::Rational r, Context& ctx) const {
    return fmt::format_to(ctx.out(), "Rational {{ n: {}, d: {} }}", r.n, r.d);
  }
};

template <>
struct fmt::formatter<rational::Overflow> : fmt::formatter<std::string_view> {
  template <class Context>
  auto format(rational::Overflow o, Context& ctx) const {
    return fmt::formatter<std::string_view>::format(rational::to_text(o), ctx);
  }
};
