#pragma once
// Seam: an entry of the document's undo or redo stack, until the document
// model that holds the stacks exists.

#include <string>

#include "history/snapshot.h"

namespace model {

// A command id and the document as it was before that command.
struct HistoryEntry {
  std::string command_id;
  history::Snapshot snapshot;

  friend bool operator==(const HistoryEntry&, const HistoryEntry&) = default;
};

}  // namespace model
