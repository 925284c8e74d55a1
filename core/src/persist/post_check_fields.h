#pragma once
// The members of a document that a commit changes after the document passed
// its checks: the revision, the stored receipts, the undo and redo lists, the
// history state, the stored previews and the delivery records. They are set
// aside whenever a candidate is stored as, or compared with, the clean twin,
// so that the twin stands for the committed document whatever the commit
// wrote into them.

#include <cstdint>
#include <string>
#include <vector>

#include "model/document.h"

namespace persist {

struct PostCheckFields {
  std::uint64_t revision = 0;
  model::FxHashMap<std::string, model::Receipt> receipts;
  std::vector<model::HistoryEntry> undo_stack;
  std::vector<model::HistoryEntry> redo_stack;
  history::HistoryState history;
  model::FxHashMap<std::string, model::pending::PreviewRecord> previews;
  std::vector<model::DeliveryRecord> deliveries;
};

// Moves the fields out; the document is left at revision 0 with empty tables
// and lists and a fresh history state.
PostCheckFields take_post_check_fields(model::Document& document);

// Moves the fields back, replacing what the document holds in their place.
void put_post_check_fields(model::Document& document, PostCheckFields fields);

}  // namespace persist
