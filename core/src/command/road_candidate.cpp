#include "command/road_candidate.h"

#include <utility>

#include "command/result.h"
#include "model/score_slice.h"

namespace command {
namespace {

constexpr std::string_view kUndoWindowKey = "quillmark.undo.window";

// The four largest working parts, out of the document while it is copied.
struct DetachedParts {
  std::vector<model::HistoryEntry> undo_stack;
  std::vector<model::HistoryEntry> redo_stack;
  model::FxHashMap<std::string, model::Receipt> receipts;
  history::HistoryState history;

  static DetachedParts take(model::Document& document) {
    return {std::exchange(document.undo_stack, {}), std::exchange(document.redo_stack, {}),
            std::exchange(document.receipts, {}), std::exchange(document.history, {})};
  }
  void put_back(model::Document& document) && {
    document.undo_stack = std::move(undo_stack);
    document.redo_stack = std::move(redo_stack);
    document.receipts = std::move(receipts);
    document.history = std::move(history);
  }
};

}  // namespace

model::Document make_candidate(model::Document& document, std::string_view type) {
  DetachedParts parts = DetachedParts::take(document);
  model::Document candidate = model::snapshot_state(document);
  std::move(parts).put_back(document);
  candidate.undo_stack.clear();
  candidate.redo_stack.clear();
  candidate.receipts = {};
  candidate.history = {};

  if (type == "restore_named_version" || type == "restore_scoped_version") candidate.history = document.history;
  if (type == "ready_for_players_apply" || type == "ready_for_players_reissue")
    candidate.undo_stack = document.undo_stack;
  if (type == "restore_scoped_version" && !candidate.history.session_open) {
    if (!document.undo_stack.empty())
      candidate.undo_stack = {document.undo_stack.front()};
    else
      candidate.undo_stack.clear();
    if (auto it = document.receipts.find(std::string(kUndoWindowKey)); it != document.receipts.end())
      candidate.receipts.insert_or_assign(it->first, it->second);
  }
  candidate.bulk_transform_exceptions.clear();
  return candidate;
}

json::Value road_refusal(const RoadCall& call, std::string_view code, std::string_view message) {
  return result_err(call.facts.command_id, "rejected", call.facts.base_revision, call.current_revision, code, message);
}

}  // namespace command
