#pragma once
// The comparison of two events tables that lets the events stage re-check only
// what an edit touched: a walk of two cursors that allows a few removed and
// added events and reports events whose notes changed in place.

#include <cstddef>
#include <optional>
#include <span>
#include <vector>

#include "model/events_table.h"

namespace persist {

// More removed plus added events than this and the window gives no answer.
inline constexpr std::size_t kEventsWindowLimit = 16;
// How far past a cursor the walk looks for the other cursor's event.
inline constexpr std::size_t kEventsLookAhead = 4;

struct EventsWindow {
  std::vector<std::size_t> removed;  // positions in the old table
  std::vector<std::size_t> added;    // positions in the new table
  std::vector<std::size_t> changed;  // positions in the new table: same slot, other kind or pitches
};

// Identity, bar, voice, offset, duration, tuplet timing record and flags
// equal; rationals by value.
bool same_slot(const model::Event& a, const model::Event& b);

// Nothing when more than kEventsWindowLimit events were removed and added.
std::optional<EventsWindow> events_window(std::span<const model::SharedEvent> old_events,
                                          std::span<const model::SharedEvent> new_events);

}  // namespace persist
