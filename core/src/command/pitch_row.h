#pragma once
// A pitch row is one entry of an event's `pitches`, addressed by the event id
// and its zero-based index. Pitch-changing commands collect their edits in a
// change map keyed by row, ordered by event id (byte-wise) and then index.

#include <compare>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "pitch/pitch.h"

namespace command {

struct PitchRow {
  std::string event_id;
  std::uint64_t index = 0;

  friend bool operator==(const PitchRow&, const PitchRow&) = default;
  friend std::strong_ordering operator<=>(const PitchRow&, const PitchRow&) = default;
};

// Inserting an existing row replaces its new pitch.
using PitchChangeMap = std::map<PitchRow, pitch::Pitch>;

// The requested row first, then the rows tied to it in discovery order; each
// event at most once.
using TieChain = std::vector<PitchRow>;

}  // namespace command
