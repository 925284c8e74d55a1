#include "command/seams/undo_history.h"

namespace history {

std::expected<LiveSnapshot, command::Fail> capture_live_shared(const model::Document&) { return LiveSnapshot{}; }

void push_undo_entry(std::vector<model::HistoryEntry>&, model::HistoryEntry) {}

std::expected<void, command::Fail> record_group(model::Document&, std::string_view, const LiveSnapshot&,
                                                const LiveSnapshot&) {
  return {};
}

}  // namespace history

namespace command {

UndoEviction bound_undo_history(std::vector<model::HistoryEntry>&) { return {}; }

std::optional<json::Value> record_window_eviction(model::Document&, const UndoEviction&, std::string_view) {
  return std::nullopt;
}

std::optional<json::Value> window_watermark(const model::Document&, std::string_view) { return std::nullopt; }

void mark_deleted_decision_targets(const model::Document&, model::Document&, std::uint64_t) {}

}  // namespace command
