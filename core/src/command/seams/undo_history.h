#pragma once
// Stand-ins for the in-memory undo history, which is not built yet. The
// commit calls each at its step; none of them records anything now.

#include <cstdint>
#include <expected>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "command/fail.h"
#include "json/value.h"
#include "model/document.h"

namespace history {

// A snapshot of a live document, shared with the undo entry that holds it.
using LiveSnapshot = std::shared_ptr<const json::Value>;

// Stand-in: no snapshot is taken.
std::expected<LiveSnapshot, command::Fail> capture_live_shared(const model::Document& document);

// Stand-in: the entry is not kept.
void push_undo_entry(std::vector<model::HistoryEntry>& undo_stack, model::HistoryEntry entry);

// Stand-in: no group is recorded.
std::expected<void, command::Fail> record_group(model::Document& candidate, std::string_view command_id,
                                                const LiveSnapshot& before, const LiveSnapshot& after);

}  // namespace history

namespace command {

// What bounding the undo stack evicted: the oldest entries, oldest first.
// They are dropped with the report, after the commit no longer needs them.
struct UndoEviction {
  std::vector<model::HistoryEntry> evicted;
};

// Stand-in: the stack is never bounded.
UndoEviction bound_undo_history(std::vector<model::HistoryEntry>& undo_stack);

// Stand-in: nothing to say about an eviction.
std::optional<json::Value> record_window_eviction(model::Document& document, const UndoEviction& eviction,
                                                  std::string_view stack);

// Stand-in: no window watermark.
std::optional<json::Value> window_watermark(const model::Document& document, std::string_view key);

// Stand-in: decision records are not marked.
void mark_deleted_decision_targets(const model::Document& before, model::Document& candidate,
                                   std::uint64_t new_revision);

}  // namespace command
