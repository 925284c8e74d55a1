#include "persist/schema_stage.h"

#include <algorithm>

#include <fmt/format.h>

#include "model/events_json.h"
#include "model/score_slice.h"
#include "model/shared_runs.h"
#include "persist/slice_inputs.h"
#include "records/api.h"
#include "schema/events_incremental.h"
#include "schema/incremental.h"

namespace persist {

namespace {

// The document's events table as the incremental validator sees it: the
// shared table and its shared events.
struct EventsTraits {
  using Table = model::EventsTable;
  static const void* identity(const Table& t) { return &t.read(); }
  static std::size_t size(const Table& t) { return t->size(); }
  static const void* record(const Table& t, std::size_t i) { return &(*t)[i].read(); }
  static std::string_view id(const Table& t, std::size_t i) { return (*t)[i]->id; }
  static bool equal(const Table& a, std::size_t i, const Table& b, std::size_t j) { return *(*a)[i] == *(*b)[j]; }
  static std::size_t first_difference(const Table& old, const Table& now, std::size_t from) {
    const auto& a = *old;
    const auto& b = *now;
    const std::size_t end = std::min(a.size(), b.size());
    if (from >= end) return from;
    return from + model::shared_run(a.data() + from, b.data() + from, end - from);
  }
  static std::expected<json::Value, std::string> to_json(const Table& t, std::size_t i) {
    return records::to_value(*(*t)[i]);
  }
  static std::expected<json::Value, std::string> to_json_array(const Table& t) {
    json::Array out;
    out.reserve(t->size());
    for (const model::SharedEvent& e : *t) out.push_back(records::to_value(*e));
    return json::Value(std::move(out));
  }
};

// One per thread: its memo of the last clean slice and table is what makes a
// run of small edits cheap.
schema::IncrementalValidator& thread_validator() {
  thread_local schema::IncrementalValidator validator;
  return validator;
}

// The last slice that passed on this thread, with what it was built from.
struct CleanSliceMemo {
  schema::ContractSchema schema;
  SliceInputs inputs;
  json::Value slice;
};

std::optional<CleanSliceMemo>& thread_slice_memo() {
  thread_local std::optional<CleanSliceMemo> memo;
  return memo;
}

// Whether the document's slice is the memo's but for the revision.
bool matches(const CleanSliceMemo& memo, const model::Document& doc, const schema::ContractSchema& schema) {
  return memo.schema.same_schema(schema) && memo.inputs.same_as(doc);
}

std::string score_error(const schema::SchemaError& e) {
  return fmt::format("invalid score at {}: {}", e.pointer, e.message);
}

// The member a slice error lies in: the text after the first "/" up to the
// next one; none without a "/".
std::optional<std::string_view> top_member(std::string_view pointer) {
  const std::size_t first = pointer.find('/');
  if (first == std::string_view::npos) return std::nullopt;
  std::string_view rest = pointer.substr(first + 1);
  return rest.substr(0, rest.find('/'));
}

}  // namespace

void forget_thread_schema_memo() {
  thread_validator().forget();
  thread_slice_memo().reset();
}

Check validate_schema_incremental(const model::Document& doc, const schema::ContractSchema& schema) {
  schema::IncrementalValidator& validator = thread_validator();
  std::optional<CleanSliceMemo>& memo = thread_slice_memo();
  const bool same_inputs = memo && matches(*memo, doc, schema);
  const json::Value* revision = same_inputs ? memo->slice.get("revision") : nullptr;
  // The very slice that passed last: it passes again and the validator's
  // memo of it stays as it is.
  const bool same_slice = revision && *revision == json::Value(doc.revision);

  schema::Check sliced;
  std::vector<std::string> members;
  bool has_events = false;
  if (!same_slice) {
    json::Value slice;
    if (same_inputs) {
      memo->slice.as_object().insert_or_assign("revision", doc.revision);
      slice = memo->slice;
    } else {
      memo.reset();
      slice = model::score_slice_without_events(doc);
      memo = CleanSliceMemo{schema, SliceInputs::of(doc), slice};
    }
    // The validator takes the slice; its member names (sorted) are kept for
    // deciding which error a whole-object check would meet first.
    if (slice.is_object())
      for (const auto& [key, value] : slice.as_object()) members.push_back(key);
    has_events = std::ranges::find(members, "events") != members.end();
    sliced = validator.score_slice(schema, std::move(slice));
    if (!sliced) memo.reset();
  }
  if (!sliced) {
    const std::optional<std::string_view> segment = top_member(sliced.error().pointer);
    if (!segment || segment->empty()) return std::unexpected(score_error(sliced.error()));
    const bool is_member = std::ranges::find(members, *segment) != members.end();
    if (has_events && (!is_member || *segment < std::string_view("events")))
      return std::unexpected(score_error(sliced.error()));
  }
  const schema::Check events = validator.events<EventsTraits>(schema, doc.events);
  if (!events) return std::unexpected(score_error(events.error()));
  if (!sliced) return std::unexpected(score_error(sliced.error()));
  return {};
}

}  // namespace persist
