#pragma once
// Who plays what: players, the instruments they play through assignments,
// instrument changes over time, projections of an assignment into another
// layout, and the labels shown for allocations.

#include <optional>
#include <string>
#include <vector>

#include "model/events.h"
#include "pitch/pitch.h"

namespace model {

struct Player {
  std::string id;
  std::string name;
  std::vector<std::string> assignment_ids;  // in playing order

  friend bool operator==(const Player&, const Player&) = default;
};

// An instrument as an assignment, a change or a projection plays it.
struct Instrument {
  std::string definition_id;  // such as "instrument_oboe"
  std::string display_name;
  std::string short_name;  // may be empty
  pitch::Interval written_to_sounding;

  friend bool operator==(const Instrument&, const Instrument&) = default;
};

struct Assignment {
  std::string id;
  Instrument instrument;
  std::optional<std::string> player_id;  // none: nobody plays it (differs from an empty id)

  friend bool operator==(const Assignment&, const Assignment&) = default;
};

// From the anchor's time on, the assignment plays `instrument`.
struct TimeScopedAssignment {
  std::string id;
  std::string assignment_id;
  Instrument instrument;
  Anchor anchor;

  friend bool operator==(const TimeScopedAssignment&, const TimeScopedAssignment&) = default;
};

// The material of one assignment, taken from a source layout and shown in
// `layout_id` on another instrument.
struct Projection {
  std::string id;
  std::string name;
  std::string source_layout_id;
  std::string assignment_id;
  Instrument instrument;
  std::string preserve;  // "sounding" keeps sounding pitch
  std::string layout_id;

  friend bool operator==(const Projection&, const Projection&) = default;
};

struct AllocationLabel {
  std::string label;

  friend bool operator==(const AllocationLabel&, const AllocationLabel&) = default;
};

}  // namespace model
