#pragma once
// Where a paste lands and how it applies, and the small records a clipboard
// fragment carries beside its events: its extent, the relations between its
// events (by position in the fragment) and the ties the copy left out.

#include <cstdint>
#include <string>

#include "rational/rational.h"

namespace paste {

struct Target {
  std::string measure_id;
  std::string voice_id;
  rational::Rational offset{};  // within the measure

  friend bool operator==(const Target&, const Target&) = default;
};

enum class PastePolicy : std::uint8_t {
  PreserveWritten,
  PreserveSounding,
  RhythmOnly,
  PitchesOnly,
  ArticulationsOnly,
  LinkedDuplicate,
  AsUnmappedSketch,
};

enum class PasteMode : std::uint8_t { Insert, Overwrite };

struct FragmentRange {
  rational::Rational duration{};
  std::uint64_t staff_roles = 0;  // a count of staff roles

  friend bool operator==(const FragmentRange&, const FragmentRange&) = default;
};

// A copy writes the kinds "tie", "slur", "tuplet" and "beam"; the reader
// takes any text and does not check the positions against the events.
struct FragmentRelation {
  std::string kind;
  std::uint64_t from = 0;
  std::uint64_t to = 0;

  friend bool operator==(const FragmentRelation&, const FragmentRelation&) = default;
};

// A tie crossing the copied range that the copy left out ("enters" or
// "leaves" as a copy writes it).
struct OmittedTie {
  std::uint64_t event_index = 0;
  std::string direction;

  friend bool operator==(const OmittedTie&, const OmittedTie&) = default;
};

}  // namespace paste
