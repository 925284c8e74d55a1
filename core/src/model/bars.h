#pragma once
// The bar structure of a score: bars and their orders, timing tracks,
// movements, time and key signatures, clef changes, barlines, repeat signs,
// barline fermatas, measure-repeat signs and the bar numbering of a layout.

#include <cstdint>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "rational/rational.h"

namespace model {

struct Measure {
  std::string id;
  std::int64_t order = 0;  // sorts the bars when the score has no timing tracks
  rational::Rational duration{};

  friend bool operator==(const Measure&, const Measure&) = default;
};

struct MeasureGrid {
  std::string id;
  std::vector<std::string> measure_ids;

  friend bool operator==(const MeasureGrid&, const MeasureGrid&) = default;
};

// Staves with a bar sequence of their own (independent meters).
struct TimingTrack {
  std::string id;
  std::vector<std::string> staff_ids;
  std::vector<std::string> measure_ids;

  friend bool operator==(const TimingTrack&, const TimingTrack&) = default;
};

struct Movement {
  std::string id;
  std::int64_t order = 0;
  std::string name;
  std::string measure_grid_id;
  std::vector<std::string> staff_ids;

  friend bool operator==(const Movement&, const Movement&) = default;
};

enum class TimeSymbol : std::uint8_t { Common, Cut, SingleNumber };

struct TimeSig {
  std::string measure_id;
  std::uint16_t numerator = 0;
  std::uint16_t denominator = 0;
  std::vector<std::uint16_t> additive;  // parts of an additive numerator
  std::optional<TimeSymbol> symbol;

  friend bool operator==(const TimeSig&, const TimeSig&) = default;
};

struct KeySig {
  std::vector<std::string> staff_ids;  // empty: every staff (the concert key)
  std::string measure_id;
  std::int8_t fifths = 0;
  std::string mode;  // "none" is an open key without a signature

  friend bool operator==(const KeySig&, const KeySig&) = default;
};

struct ClefEvent {
  std::string id;
  std::string staff_id;
  std::string measure_id;
  rational::Rational offset{};
  std::string clef;

  friend bool operator==(const ClefEvent&, const ClefEvent&) = default;
};

enum class BarStyle : std::uint8_t { Single, Double, Final, Heavy, HeavyHeavy, Dashed, Dotted, Short, Tick, None };

// The style of a bar's end barline.
struct BarlineMark {
  std::string measure_id;
  BarStyle style = BarStyle::Single;
  std::vector<std::string> staff_ids;  // empty: every staff

  friend bool operator==(const BarlineMark&, const BarlineMark&) = default;
};

struct MidMeasureBarline {
  std::string id;
  std::string measure_id;
  rational::Rational offset{};
  BarStyle style = BarStyle::Single;

  friend bool operator==(const MidMeasureBarline&, const MidMeasureBarline&) = default;
};

// A repeat sign or jump; "start" and "end" are repeat barlines.
struct RepeatMark {
  std::string measure_id;
  std::string kind;

  friend bool operator==(const RepeatMark&, const RepeatMark&) = default;
};

struct BarlineFermata {
  std::string id;
  std::string measure_id;
  std::string assignment_id;  // empty: every assignment
  std::string location;
  bool inverted = false;
  std::optional<std::string> shape;

  friend bool operator==(const BarlineFermata&, const BarlineFermata&) = default;
};

struct FermataShape {
  std::string shape;
  bool inverted = false;

  friend bool operator==(const FermataShape&, const FermataShape&) = default;
};

struct MeasureRepeat {
  std::string id;
  std::string staff_id;
  std::string measure_id;
  std::uint8_t bars = 0;

  friend bool operator==(const MeasureRepeat&, const MeasureRepeat&) = default;
};

// The variants of a layout's bar numbering.
namespace bar_number_scheme {
struct EverySystem {
  friend bool operator==(const EverySystem&, const EverySystem&) = default;
};
struct EveryBar {
  friend bool operator==(const EveryBar&, const EveryBar&) = default;
};
struct EveryN {
  std::uint32_t n = 0;
  friend bool operator==(const EveryN&, const EveryN&) = default;
};
struct None {
  friend bool operator==(const None&, const None&) = default;
};
}  // namespace bar_number_scheme

// Every system is the default numbering.
using BarNumberScheme = std::variant<bar_number_scheme::EverySystem, bar_number_scheme::EveryBar,
                                     bar_number_scheme::EveryN, bar_number_scheme::None>;

}  // namespace model
