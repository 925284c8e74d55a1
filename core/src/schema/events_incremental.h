#pragma once
// Incremental validation of a document's shared events table. A document's
// events are shared, copy-on-write records: after an edit every untouched
// event is the very same record as before, so only the touched ones need to
// be written as JSON and walked.
//
// Traits describes the table and must provide:
//   using Table = ...;  // a handle that shares the table (kept in the cache)
//   static const void* identity(const Table&);            // the shared table
//   static std::size_t size(const Table&);
//   static const void* record(const Table&, std::size_t);  // the shared record
//   static std::string_view id(const Table&, std::size_t);
//   static bool equal(const Table&, std::size_t, const Table&, std::size_t);  // record equality
//   static std::expected<json::Value, std::string> to_json(const Table&, std::size_t);
//   static std::expected<json::Value, std::string> to_json_array(const Table&);

#include <optional>
#include <string_view>
#include <unordered_map>
#include <utility>

#include "schema/contract.h"

namespace schema {

namespace detail {

template <class Traits>
struct CleanEvents {
  ContractSchema schema;
  typename Traits::Table events;
};

template <class Traits>
std::optional<CleanEvents<Traits>>& events_clean() {
  static thread_local std::optional<CleanEvents<Traits>> EVENTS_CLEAN;
  return EVENTS_CLEAN;
}

// Per-event checking needs the events node to be exactly an array of items.
inline bool per_event_allowed(const json::Value& events_node) {
  if (!events_node.is_object()) return false;
  const json::Object& o = events_node.as_object();
  if (o.size() != 2) return false;
  const json::Value* type = o.find("type");
  return type && type->is_string() && type->as_string() == "array" && o.contains("items");
}

}  // namespace detail

template <class Traits>
void clear_events_clean() {
  detail::events_clean<Traits>().reset();
}

template <class Traits>
Check ContractSchema::validate_events_incremental(const typename Traits::Table& events) const {
  using T = Traits;
  auto slice_node = def("score_slice");
  if (!slice_node) return std::unexpected(std::move(slice_node.error()));
  const json::Value* props = (*slice_node)->get("properties");
  const json::Value* events_node = props ? props->get("events") : nullptr;
  if (!events_node)
    return std::unexpected(SchemaError{"/events", "missing schema def score_slice.properties.events"});
  const Ptr base = Ptr::root("");
  const Ptr at_events = base.key("events");

  auto& entry = detail::events_clean<Traits>();
  if (entry && !entry->schema.same_schema(*this)) entry.reset();

  if (entry) {
    if (T::identity(entry->events) == T::identity(events)) return {};
    if (detail::per_event_allowed(*events_node)) {
      const json::Value& items = *events_node->get("items");
      const auto& old = entry->events;
      const std::size_t old_n = T::size(old);
      std::optional<std::unordered_map<std::string_view, std::size_t>> by_id;
      const std::size_t n = T::size(events);
      for (std::size_t i = 0; i < n; ++i) {
        std::optional<std::size_t> counterpart;
        if (i < old_n && (T::record(events, i) == T::record(old, i) || T::id(events, i) == T::id(old, i))) {
          counterpart = i;
        } else {
          if (!by_id) {
            by_id.emplace();
            by_id->reserve(old_n);
            for (std::size_t j = 0; j < old_n; ++j) (*by_id)[T::id(old, j)] = j;
          }
          auto it = by_id->find(T::id(events, i));
          if (it != by_id->end()) counterpart = it->second;
        }
        if (counterpart &&
            (T::record(events, i) == T::record(old, *counterpart) || T::equal(events, i, old, *counterpart)))
          continue;
        auto value = T::to_json(events, i);
        if (!value) return std::unexpected(SchemaError{"/events", std::move(value.error())});
        ++walk_stats().items_walked;
        Check r = walk(items, *value, nullptr, at_events.index(i));
        if (!r) return r;
      }
      entry->events = events;
      return {};
    }
  }

  auto array = T::to_json_array(events);
  if (!array) return std::unexpected(SchemaError{"/events", std::move(array.error())});
  Check r = walk(*events_node, *array, nullptr, at_events);
  if (!r) return r;
  if (entry) entry->events = events;
  else entry.emplace(detail::CleanEvents<Traits>{*this, events});
  return {};
}

}  // namespace schema
