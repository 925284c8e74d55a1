#pragma once
// A stretch of time written as plain binary note values (whole down to 64th,
// no dots), each starting on its own grid measured from position 0.

#include <optional>
#include <vector>

#include "rational/rational.h"

namespace command {

// Pieces in time order, summing to the duration; empty for a duration of 0
// or less; nothing when the stretch cannot be split that way or the exact
// arithmetic leaves 32 bits. Stretches needing over 2^20 pieces are refused.
std::optional<std::vector<rational::Rational>> binary_pieces(rational::Rational start, rational::Rational duration);

}  // namespace command
