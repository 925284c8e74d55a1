#pragma once
// The events stage of the structural check. It reuses the calling thread's
// last checked events table: by identity of the shared table, or by a window
// comparison of at most 16 removed and added events; otherwise it takes the
// full path over every event.
//
// The check calls `events_stage_begin` at its events step, runs its chord
// step, then `events_stage_finish`, which on the full path checks bar fit and
// overlaps and then stores the cache entry and the tie delta.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "model/document.h"
#include "persist/check.h"
#include "persist/events_checked.h"
#include "persist/id_set.h"

namespace persist {

struct EventsStage {
  std::shared_ptr<const IdSet> event_ids;  // every event identity of the document
  bool has_tuplets = false;                // some event carries a tuplet timing record
  bool full_path = true;
  bool window_path = false;                // served by the window comparison
  std::optional<model::EventsTable> previous_table;  // of the cache entry taken out
  std::vector<std::string> touched;                  // removed, added, then changed

  // Carried from the stage's start to the cache update.
  std::shared_ptr<const EventsPerBarVoice> per_bar_voice;
  std::vector<model::Measure> checked_measures;  // reused from the cache entry when it served
  std::vector<std::string> checked_voice_ids;
  std::vector<BarVoiceKey> event_keys;  // full path: each event's bar and voice, in table order
};

std::expected<EventsStage, std::string> events_stage_begin(const model::Document& doc);
Check events_stage_finish(const model::Document& doc, EventsStage& stage);

// Diagnostics: the calling thread's count of window-path runs with removed
// or added events.
std::uint64_t events_window_hits();

}  // namespace persist
