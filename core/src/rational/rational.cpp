#include "rational/rational.h"

#include <bit>
#include <limits>
#include <ostream>

#include <fmt/format.h>

namespace rational {

std::int64_t div_round_half_away(__int128 n, __int128 d) {
  // On magnitudes, so that no negation or n + d/2 can overflow: rounding half
  // away from zero is symmetric in the sign.
  using U = unsigned __int128;
  const bool negative = (n < 0) != (d < 0);
  const U un = detail::magnitude(n), ud = detail::magnitude(d);
  U q = un / ud;
  const U r = un % ud;
  if (r >= ud - r) ++q;  // 2r >= d, a tie included
  constexpr U kMax = static_cast<U>(std::numeric_limits<std::int64_t>::max());
  if (negative) return q > kMax ? std::numeric_limits<std::int64_t>::min() : -static_cast<std::int64_t>(q);
  return q > kMax ? std::numeric_limits<std::int64_t>::max() : static_cast<std::int64_t>(q);
}

std::int64_t log2_q10(std::int64_t a, std::int64_t b) {
  using U = unsigned __int128;
  const U ua = static_cast<std::uint64_t>(a), ub = static_cast<std::uint64_t>(b);
  // a/b lies in (2^(k-1), 2^(k+1)); the mantissa m/2^62 is (a/b)/2^k.
  std::int64_t k = std::countl_zero(static_cast<std::uint64_t>(b)) - std::countl_zero(static_cast<std::uint64_t>(a));
  auto mantissa = [&](std::int64_t e) -> U { return e >= 0 ? (ua << 62) / (ub << e) : (ua << (62 - e)) / ub; };
  U m = mantissa(k);
  constexpr U kOne = U{1} << 62;
  if (m < kOne) {
    --k;
    m = mantissa(k);
  }
  // Squaring doubles the logarithm: each square that reaches 2 yields a 1 bit.
  std::int64_t fraction = 0;
  for (int i = 0; i < 11; ++i) {
    const U s = m * m;
    const bool bit = s >= (U{1} << 125);
    fraction = (fraction << 1) | (bit ? 1 : 0);
    m = bit ? s >> 63 : s >> 62;
  }
  return k * 1024 + (fraction + 1) / 2;
}

std::string to_text(Rational r) { return fmt::format("{}", r); }

std::ostream& operator<<(std::ostream& os, Rational r) { return os << to_text(r); }

std::ostream& operator<<(std::ostream& os, Overflow o) { return os << to_text(o); }

}  // namespace rational
