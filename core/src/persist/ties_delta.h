#pragma once
// What the events stage of the candidate check tells the tie check about the
// edit it just checked: the events table checked before, the one checked now
// and the identities of the events touched in between (at most 16). Written
// by the events stage only, read by the tie check only; each thread has its
// own. Weak references: it keeps no document alive.

#include <optional>
#include <string>
#include <vector>

#include "model/events_table.h"
#include "model/shared.h"

namespace persist {

struct TiesDelta {
  model::WeakRef<std::vector<model::SharedEvent>> before;
  model::WeakRef<std::vector<model::SharedEvent>> after;
  std::vector<std::string> touched;
};

// The calling thread's slot; empty until an events stage fills it.
std::optional<TiesDelta>& ties_delta_slot();

}  // namespace persist
