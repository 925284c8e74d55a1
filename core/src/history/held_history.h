#pragma once
// A view of the history snapshots held beside a document: its own undo and
// redo stacks and history state, or (for tests and tools) any other lists.

#include <span>

#include "history_state/history_entry.h"
#include "history_state/state.h"
#include "model/document.h"

namespace history {

struct HeldHistory {
  std::span<const model::HistoryEntry> undo;  // oldest first
  std::span<const model::HistoryEntry> redo;
  const HistoryState* state = nullptr;  // none: no groups or versions
};

// The document's own history; valid while those fields stay in place.
inline HeldHistory held_of(const model::Document& document) {
  return {document.undo_stack, document.redo_stack, &document.history};
}

}  // namespace history
