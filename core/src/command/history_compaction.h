#pragma once
// The history checkpoint: trims the applied groups and the undo window and
// turns the receipts that nothing refers to into lifetime tombstones. Also
// the receipt a saved package carries for its own save command. It lives with
// the dispatcher because it bounds the undo window, which the dispatcher owns.

#include <cstdint>
#include <string>
#include <string_view>

#include "history_state/fault.h"
#include "json/value.h"
#include "model/document.h"

namespace history {

inline constexpr std::size_t kMaxAppliedGroups = 1000;

// {"groups_retained","lifetime_tombstones","named_versions_retained",
// "receipts_compacted"}. A refusal after the trims leaves them done and no
// receipt removed; the dispatcher drops the working copy of a refused command.
Result<json::Value> compact(model::Document& document, std::string_view command_id);

struct SaveReceipt {
  std::string command_id;
  std::string canonical;  // the envelope's canonical JSON text
  std::string command_digest;
  std::uint64_t base_revision = 0;
  bool deferred = false;

  // The "applied" answer of the save, as the saved package stores it.
  static model::Receipt receipt(const SaveReceipt& save, const model::Document& document,
                                std::string_view generation_id);
};

}  // namespace history
