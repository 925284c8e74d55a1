#include "command/binary_durations.h"

#include <array>
#include <cstdint>

namespace command {

namespace {

constexpr std::array<std::int32_t, 7> kLengths = {1, 2, 4, 8, 16, 32, 64};

// No piece is longer than a whole note, so a duration of n wholes needs at
// least n pieces; past this many the answer is refused rather than allocated.
constexpr std::int64_t kMaxPieces = std::int64_t{1} << 20;

// r * l >= 1, with r's denominator positive.
bool fits(rational::Rational r, std::int32_t l) {
  return static_cast<std::int64_t>(r.n) * l >= r.d;
}

// p * l is a whole number.
bool on_grid(rational::Rational p, std::int32_t l) {
  return (static_cast<std::int64_t>(p.n) * l) % p.d == 0;
}

}  // namespace

std::optional<std::vector<rational::Rational>> binary_pieces(rational::Rational start, rational::Rational duration) {
  std::vector<rational::Rational> pieces;
  if (duration.n <= 0) return pieces;
  if (duration.n / duration.d > kMaxPieces) return std::nullopt;
  rational::Rational p = start;
  rational::Rational r = duration;
  while (r.n != 0) {
    const std::int32_t* chosen = nullptr;
    for (const std::int32_t& l : kLengths) {
      if (fits(r, l) && on_grid(p, l)) {
        chosen = &l;
        break;
      }
    }
    if (!chosen || static_cast<std::int64_t>(pieces.size()) >= kMaxPieces) return std::nullopt;
    const rational::Rational piece{1, *chosen};
    pieces.push_back(piece);
    auto next_p = rational::Rational::checked_add(p, piece);
    auto next_r = rational::Rational::checked_sub(r, piece);
    if (!next_p || !next_r) return std::nullopt;
    p = *next_p;
    r = *next_r;
  }
  return pieces;
}

}  // namespace command
