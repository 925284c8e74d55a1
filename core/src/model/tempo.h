#pragma once
// Tempo records: a tempo change in whole quarter notes per minute, the
// metronome marking that may spell it (a beat unit with dots and a count per
// minute), and the exact rational tempo behind a rounded change.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "rational/rational.h"

namespace model {

struct TempoChange {
  std::optional<std::string> text;
  bool shown = false;
  rational::Rational at{};
  std::uint32_t quarter_bpm = 0;
  std::optional<std::string> timing_track_id;  // none: the whole score

  friend bool operator==(const TempoChange&, const TempoChange&) = default;
};

// The length of a beat in quarter notes, kept as computed (a dotted half is
// 6/2), so callers see exactly what the dots made of the unit.
struct BeatLength {
  std::uint64_t numerator = 0;
  std::uint64_t denominator = 1;

  friend bool operator==(const BeatLength&, const BeatLength&) = default;
};

struct TempoBeat {
  rational::Rational at{};
  std::string unit;  // "whole" .. "32nd"; other words are carried unchanged
  std::uint8_t dots = 0;
  std::uint32_t per_minute = 0;
  std::optional<std::string> timing_track_id;

  friend bool operator==(const TempoBeat&, const TempoBeat&) = default;

  // The beat's length in quarters; none for an unknown unit or more than
  // three dots.
  static std::optional<BeatLength> quarters(std::string_view unit, std::uint8_t dots) {
    struct Base {
      std::string_view unit;
      std::uint64_t numerator, denominator;
    };
    static constexpr Base bases[] = {{"whole", 4, 1},   {"half", 2, 1}, {"quarter", 1, 1},
                                     {"eighth", 1, 2},  {"16th", 1, 4}, {"32nd", 1, 8}};
    if (dots > 3) return std::nullopt;
    for (const auto& b : bases) {
      if (b.unit != unit) continue;
      return BeatLength{b.numerator * ((std::uint64_t{2} << dots) - 1), b.denominator << dots};
    }
    return std::nullopt;
  }

  // The tempo in quarters per minute, halves rounded up; none when the beat
  // has no length or the result is 0 or beyond 32 bits.
  std::optional<std::uint32_t> quarter_bpm() const {
    auto q = quarters(unit, dots);
    if (!q) return std::nullopt;
    // per_minute < 2^32 and numerator <= 60, so the sum stays far below 2^64.
    const std::uint64_t rounded =
        (2 * std::uint64_t{per_minute} * q->numerator + q->denominator) / (2 * q->denominator);
    if (rounded == 0 || rounded > UINT32_MAX) return std::nullopt;
    return static_cast<std::uint32_t>(rounded);
  }
};

struct ExactTempoBpm {
  rational::Rational at{};
  rational::Rational quarter_bpm{};
  std::optional<std::string> timing_track_id;

  friend bool operator==(const ExactTempoBpm&, const ExactTempoBpm&) = default;
};

}  // namespace model
