#pragma once
// Positions of events by id in one storage of an events table, so that
// lookups by id stay constant-time on large scores.
//
// An index belongs to the table storage it was built for: documents sharing
// that storage share the index, and any write access to the table moves the
// table to fresh storage (the index watches it), which retires the index.
// Callers that change entries without touching any id or position carry the
// index over explicitly (`entries_mut_keeping_ids`).
//
// The indexes live in a small per-thread cache; they hold positions only and
// read ids through the table, so they never point into freed events.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "model/events_table.h"

namespace model {

class EventIdIndex {
 public:
  explicit EventIdIndex(const std::vector<SharedEvent>& entries);

  // The first position whose event has this id, if any.
  std::optional<std::size_t> find(const std::vector<SharedEvent>& entries, std::string_view id) const;

  // Whether some id is held by more than one event.
  bool has_repeats() const { return repeats_; }

 private:
  std::size_t slot_of(std::string_view id) const;

  std::vector<std::uint32_t> slots_;  // position + 1; 0 is empty
  int shift_ = 64;
  bool repeats_ = false;
};

// The index of the table's current storage, built when this thread has none.
std::shared_ptr<const EventIdIndex> event_index(const EventsTable& table);

// The index of the table's current storage when this thread already has one.
std::shared_ptr<const EventIdIndex> cached_event_index(const EventsTable& table);

// Write access for a caller that changes entries but keeps every entry's id
// and position: the index of the storage before carries over to the storage
// after. Changing an id or the order through this access is a fault.
std::vector<SharedEvent>& entries_mut_keeping_ids(EventsTable& table);

// Drops this thread's indexes (a fresh thread has none).
void forget_event_indexes();

// How many indexes this thread has built, for tests and benchmarks.
std::uint64_t event_indexes_built();

}  // namespace model
