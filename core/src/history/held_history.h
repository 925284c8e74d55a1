#pragma once
// Seam: the history snapshots a document holds. The document model still
// keeps its undo and redo lists and history state in placeholder records, so
// the capture code reads them through this view; when the model holds
// history entries itself, the view is built from the document's own fields.

#include <span>

#include "history/history_entry.h"
#include "history/state.h"

namespace history {

struct HeldHistory {
  std::span<const model::HistoryEntry> undo;  // oldest first
  std::span<const model::HistoryEntry> redo;
  const HistoryState* state = nullptr;  // none: no groups or versions
};

}  // namespace history
