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
// and may provide, to pass over long runs of untouched records quickly:
//   static std::size_t first_difference(const Table& old, const Table& now, std::size_t from);
//     // the first position at or after `from` whose records are not the very
//     // same in both tables, or the smaller size

#include <optional>
#include <string_view>
#include <memory>
#include <unordered_map>
#include <utility>

#include "schema/contract.h"
#include "schema/incremental.h"

namespace schema {

namespace detail {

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
Check IncrementalValidator::events(const ContractSchema& schema, const typename Traits::Table& events) {
  using T = Traits;
  auto slice_node = schema.def("score_slice");
  if (!slice_node) return std::unexpected(std::move(slice_node.error()));
  const json::Value* props = (*slice_node)->get("properties");
  const json::Value* events_node = props ? props->get("events") : nullptr;
  if (!events_node)
    return std::unexpected(SchemaError{"/events", "missing schema def score_slice.properties.events"});
  const Ptr base = Ptr::root("");
  const Ptr at_events = base.key("events");

  auto* entry = dynamic_cast<CleanEvents<Traits>*>(events_.get());
  if (entry && !entry->schema.same_schema(schema)) entry = nullptr;

  if (entry) {
    if (T::identity(entry->events) == T::identity(events)) return {};
    if (detail::per_event_allowed(*events_node)) {
      const json::Value& items = *events_node->get("items");
      const auto& old = entry->events;
      const std::size_t old_n = T::size(old);
      std::optional<std::unordered_map<std::string_view, std::size_t>> by_id;
      const std::size_t n = T::size(events);
      for (std::size_t i = 0; i < n; ++i) {
        if constexpr (requires { T::first_difference(old, events, i); }) {
          i = T::first_difference(old, events, i);
          if (i >= n) break;
        }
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
        ++stats_.items_walked;
        Check r = schema.walk(items, *value, nullptr, at_events.index(i), &stats_);
        if (!r) return r;
      }
      entry->events = events;
      return {};
    }
  }

  auto array = T::to_json_array(events);
  if (!array) return std::unexpected(SchemaError{"/events", std::move(array.error())});
  Check r = schema.walk(*events_node, *array, nullptr, at_events, &stats_);
  if (!r) return r;
  if (entry) entry->events = events;
  else events_ = std::make_unique<CleanEvents<Traits>>(schema, events);
  return {};
}

}  // namespace schema
