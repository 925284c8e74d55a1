#pragma once
// An entry of the document's undo or redo stack.

#include <string>

#include "history_state/snapshot_record.h"

namespace model {

// A command id and the document as it was before that command.
struct HistoryEntry {
  std::string command_id;
  history::Snapshot snapshot;

  friend bool operator==(const HistoryEntry&, const HistoryEntry&) = default;
};

}  // namespace model
