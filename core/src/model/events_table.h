#pragma once
// The document's events table: a shared list of shared events. Copying a
// document copies the holder; every change starts with write access on the
// table, so a table another version still uses is copied first (its list of
// pointers only: the events stay shared), and a table a weak reference still
// watches moves to fresh storage.

#include <cstddef>
#include <iterator>
#include <ranges>
#include <utility>
#include <vector>

#include "model/events.h"
#include "model/shared.h"

namespace model {

using SharedEvent = Shared<Event>;
using EventsTable = Shared<std::vector<SharedEvent>>;

inline void push(EventsTable& table, Event event) { table.write().emplace_back(std::move(event)); }

// Appends the holder itself: the event's storage is shared, not copied.
inline void push(EventsTable& table, SharedEvent event) { table.write().push_back(std::move(event)); }

// Inserts before `index`; an index equal to the length appends. An index
// beyond the length changes nothing (not even the table's storage) and
// answers false.
[[nodiscard]] inline bool insert(EventsTable& table, std::size_t index, Event event) {
  if (index > table->size()) return false;
  auto& entries = table.write();
  entries.insert(entries.begin() + static_cast<std::ptrdiff_t>(index), SharedEvent(std::move(event)));
  return true;
}

inline void extend(EventsTable& table, std::vector<SharedEvent> entries) {
  auto& mine = table.write();
  mine.insert(mine.end(), std::make_move_iterator(entries.begin()), std::make_move_iterator(entries.end()));
}

// Takes the other table's entries over when nobody else holds its storage,
// else copies them (each copy sharing its event).
inline void extend(EventsTable& table, EventsTable other) {
  auto& mine = table.write();
  if (auto owned = EventsTable::try_take(std::move(other))) {
    mine.insert(mine.end(), std::make_move_iterator(owned->begin()), std::make_move_iterator(owned->end()));
    return;
  }
  mine.insert(mine.end(), other->begin(), other->end());
}

// Borrowed events are cloned, owned ones moved, each into a shared event.
template <std::ranges::input_range R>
  requires std::same_as<std::ranges::range_value_t<R>, Event>
void extend(EventsTable& table, R&& events) {
  auto& mine = table.write();
  if constexpr (std::ranges::sized_range<R>) mine.reserve(mine.size() + std::ranges::size(events));
  for (auto&& e : events) {
    if constexpr (std::is_lvalue_reference_v<R> || std::is_const_v<std::remove_reference_t<decltype(e)>>)
      mine.emplace_back(Event(e));
    else
      mine.emplace_back(std::move(e));
  }
}

template <std::ranges::input_range R>
  requires std::same_as<std::ranges::range_value_t<R>, Event>
EventsTable collect_events(R&& events) {
  std::vector<SharedEvent> entries;
  if constexpr (std::ranges::sized_range<R>) entries.reserve(std::ranges::size(events));
  for (auto&& e : events) {
    if constexpr (std::is_lvalue_reference_v<R> || std::is_const_v<std::remove_reference_t<decltype(e)>>)
      entries.emplace_back(Event(e));
    else
      entries.emplace_back(std::move(e));
  }
  return EventsTable(std::move(entries));
}

// Compares by value only, with no storage short-cut.
inline bool equals_events(const EventsTable& table, const std::vector<Event>& events) {
  if (table->size() != events.size()) return false;
  for (std::size_t i = 0; i < events.size(); ++i)
    if (!(*(*table)[i] == events[i])) return false;
  return true;
}

// Every entry, writable; the table gets private storage even when no entry
// is changed. Changing an entry goes through that entry's own write access.
inline std::vector<SharedEvent>& entries_mut(EventsTable& table) { return table.write(); }

}  // namespace model
