#pragma once
// Staves and what is laid over them: staves and voices, written ranges, staff
// type changes with their tunings, linked tablature and tablature positions,
// cross-staff notes, divisi regions, ossia staves and slash regions.

#include <cstdint>
#include <string>
#include <vector>

#include "pitch/pitch.h"
#include "rational/rational.h"

namespace model {

struct Staff {
  std::string id;
  std::string assignment_id;
  std::string clef;  // the initial clef; changes are clef events

  friend bool operator==(const Staff&, const Staff&) = default;
};

struct Voice {
  std::string id;
  std::string staff_id;

  friend bool operator==(const Voice&, const Voice&) = default;
};

struct StaffRange {
  std::string staff_id;
  pitch::Pitch low;
  pitch::Pitch high;

  friend bool operator==(const StaffRange&, const StaffRange&) = default;
};

// One string of a tablature tuning; unlike a pitch its alteration is whole.
struct StaffTuningLine {
  std::uint8_t string = 0;
  std::string step;
  std::int32_t octave = 0;
  std::int8_t alter = 0;

  friend bool operator==(const StaffTuningLine&, const StaffTuningLine&) = default;
};

struct StaffTypeEvent {
  std::string id;
  std::string staff_id;
  std::string measure_id;
  rational::Rational offset{};
  std::string staff_type;  // "tab" is tablature; other words are carried unchanged
  std::uint8_t line_count = 0;
  std::vector<StaffTuningLine> tunings;

  friend bool operator==(const StaffTypeEvent&, const StaffTypeEvent&) = default;
};

struct LinkedTab {
  std::string staff_id;
  std::string tuning;  // name of a tuning preset

  friend bool operator==(const LinkedTab&, const LinkedTab&) = default;
};

// The string and fret of one chord member on a tablature staff.
struct TabPosition {
  std::string id;
  std::string event_id;
  std::uint64_t pitch_index = 0;
  std::uint8_t string = 0;
  std::uint8_t fret = 0;  // counted from the capo

  friend bool operator==(const TabPosition&, const TabPosition&) = default;
};

// Shows an event on another staff than its voice's.
struct CrossStaffNote {
  std::string event_id;
  std::string staff_id;

  friend bool operator==(const CrossStaffNote&, const CrossStaffNote&) = default;
};

struct DivisiRegion {
  std::string id;
  std::string staff_id;
  std::string start_measure_id;
  std::string end_measure_id;
  bool staves = false;  // on separate staves

  friend bool operator==(const DivisiRegion&, const DivisiRegion&) = default;
};

struct OssiaNote {
  std::string id;
  std::string measure_id;
  rational::Rational offset{};
  rational::Rational duration{};
  std::vector<pitch::Pitch> pitches;

  friend bool operator==(const OssiaNote&, const OssiaNote&) = default;
};

struct OssiaStaff {
  std::string id;
  std::string parent_staff_id;
  std::string start_measure_id;
  std::string end_measure_id;
  std::string clef;
  std::string label;
  std::vector<OssiaNote> notes;
  bool played = false;

  friend bool operator==(const OssiaStaff&, const OssiaStaff&) = default;
};

enum class SlashZudadavaKind : std::uint8_t { Rhythmic, Beat };

struct SlashRegion {
  std::string id;
  std::string staff_id;
  std::string start_measure_id;
  std::string end_measure_id;
  SlashZudadavaKind kind = SlashZudadavaKind::Rhythmic;
  bool use_stems = false;
  bool visible = true;

  friend bool operator==(const SlashRegion&, const SlashRegion&) = default;
};

}  // namespace model
