#include "persist/events_window.h"

#include <algorithm>

#include "model/shared_runs.h"

namespace persist {

namespace {

using model::SharedEvent;

// The same shared event, or an event in its slot.
bool matches(const SharedEvent& a, const SharedEvent& b) { return same_storage(a, b) || same_slot(*a, *b); }

}  // namespace

bool same_slot(const model::Event& a, const model::Event& b) {
  return a.id == b.id && a.measure_id == b.measure_id && a.voice_id == b.voice_id && a.offset == b.offset &&
         a.duration == b.duration && a.tuplet == b.tuplet && a.flags == b.flags;
}

std::optional<EventsWindow> events_window(std::span<const SharedEvent> old_events,
                                          std::span<const SharedEvent> new_events) {
  EventsWindow w;
  const std::size_t old_size = old_events.size();
  const std::size_t new_size = new_events.size();
  const auto too_many = [&] { return w.removed.size() + w.added.size() > kEventsWindowLimit; };
  std::size_t i = 0;
  std::size_t j = 0;
  while (i < old_size && j < new_size) {
    const std::size_t run =
        model::shared_run(old_events.data() + i, new_events.data() + j, std::min(old_size - i, new_size - j));
    i += run;
    j += run;
    if (i == old_size || j == new_size) break;

    const SharedEvent& old_event = old_events[i];
    const SharedEvent& new_event = new_events[j];
    if (same_slot(*old_event, *new_event)) {
      if (old_event->kind != new_event->kind || old_event->pitches != new_event->pitches) w.changed.push_back(j);
      ++i;
      ++j;
      continue;
    }
    bool resynced = false;
    for (std::size_t k = 1; k <= kEventsLookAhead && i + k < old_size; ++k) {
      if (!matches(old_events[i + k], new_event)) continue;
      for (std::size_t r = i; r < i + k; ++r) w.removed.push_back(r);
      i += k;
      resynced = true;
      break;
    }
    if (!resynced) {
      for (std::size_t k = 1; k <= kEventsLookAhead && j + k < new_size; ++k) {
        if (!matches(old_event, new_events[j + k])) continue;
        for (std::size_t a = j; a < j + k; ++a) w.added.push_back(a);
        j += k;
        resynced = true;
        break;
      }
    }
    if (!resynced) {
      w.removed.push_back(i++);
      w.added.push_back(j++);
    }
    if (too_many()) return std::nullopt;
  }
  for (; i < old_size; ++i) {
    w.removed.push_back(i);
    if (too_many()) return std::nullopt;
  }
  for (; j < new_size; ++j) {
    w.added.push_back(j);
    if (too_many()) return std::nullopt;
  }
  return w;
}

}  // namespace persist
