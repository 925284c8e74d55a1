#pragma once
// The calling thread's last events table that passed the events stage, with
// what the next stage needs to trust it again without a walk over every
// event. Each thread has its own; nothing here is shared between threads.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <absl/container/flat_hash_map.h>

#include "model/document.h"
#include "persist/id_set.h"

namespace persist {

// A bar and a voice by their positions in the document's measures and voices
// (the first of equal identities): bar position in the high half.
using BarVoiceKey = std::uint64_t;

// How many events (graces included) each bar and voice holds.
using EventsPerBarVoice = absl::flat_hash_map<BarVoiceKey, std::uint32_t>;

struct CheckedEvents {
  model::EventsTable table;                 // shared with the checked document
  std::vector<model::Measure> measures;     // identity, order and duration of each
  std::vector<std::string> voice_ids;       // in document order
  std::shared_ptr<const IdSet> event_ids;   // copied before it is changed
  std::shared_ptr<const EventsPerBarVoice> per_bar_voice;  // keyed by positions in `measures`, voices
  bool has_tuplets = false;
};

// The calling thread's cache entry; empty at the start and after a failure.
std::optional<CheckedEvents>& events_checked_slot();

// Diagnostics: the calling thread's count of events stages that took the
// full path over every event.
std::uint64_t events_full_walks();

}  // namespace persist
