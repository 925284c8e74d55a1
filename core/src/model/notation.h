#pragma once
// Notation settings of single events that are not fields of the event: grace
// timing, silent cues, ghost notes, notehead shapes and where unpitched notes
// are drawn. One record per event id, in the document's table; an event
// without an entry has every setting at its default. Value ranges (steal
// percentages, positive make-time, legal notehead names) are checked over a
// whole document, not when a record is built or read.

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "model/fx_hasher.h"
#include "rational/rational.h"

namespace zudadava {

struct Grace {
  std::string anchor_event_id;  // the principal note
  std::uint16_t order = 0;      // unique among the graces of one principal
  bool slash = false;
  std::optional<rational::Rational> steal_time_previous;   // percent, 0..100
  std::optional<rational::Rational> steal_time_following;  // percent, 0..100
  std::optional<rational::Rational> make_time;             // above zero
  bool unmeasured = false;  // stored and carried only
  bool after = false;       // follows its principal

  friend bool operator==(const Grace&, const Grace&) = default;
};

// The staff position of an unpitched note.
struct UnpitchedDisplay {
  std::string step;  // one letter "A" to "G" where drum maps and imports check it
  std::int32_t octave = 0;

  friend bool operator==(const UnpitchedDisplay&, const UnpitchedDisplay&) = default;
};

// A further member of a percussion chord: its position and, where an earlier
// kit row shares the position, a notehead that tells the two apart.
using UnpitchedMember = std::pair<UnpitchedDisplay, std::optional<std::string>>;

struct EventZudadava {
  std::optional<Grace> grace;  // present exactly for events flagged "grace"
  bool cue_silent = false;
  std::optional<std::string> notehead;  // absent: the ordinary head
  std::optional<UnpitchedDisplay> unpitched_display;
  std::vector<UnpitchedMember> unpitched_extra;  // order matters
  bool ghost = false;

  friend bool operator==(const EventZudadava&, const EventZudadava&) = default;
};

// The document's table, by event id.
using EventZudadavaTable = model::FxHashMap<std::string, EventZudadava>;

}  // namespace zudadava
