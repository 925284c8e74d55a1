#pragma once
// Live undo and redo: the top entry of one stack becomes the document's music
// again and a snapshot of what it replaced goes onto the other stack. Also
// the restore of music from a snapshot, the caret's liveness test and the
// accessors of the road's edit echo.

#include <cstdint>
#include <expected>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "command/fail.h"
#include "command/undo_window.h"
#include "json/value.h"
#include "model/document.h"

namespace command {

// The last revision an undo or redo may still advance.
inline constexpr std::uint64_t kLastTraversableRevision = 9007199254740990;

struct LiveOutcome {
  std::vector<std::string> affected_ids;  // the document id
  UndoWindowTrim trim;                    // of the stack that grew
};

// The command result of an "undo" or "redo" envelope; in apply mode the
// receipt is stored and the window mark of the grown stack recorded.
json::Value dispatch_undo_redo(model::Document& document, const json::Value& envelope, std::string_view command_id,
                               std::uint64_t base_revision, std::string_view mode, std::string_view type,
                               std::string_view command_digest);

std::expected<LiveOutcome, Fail> undo_redo_live(model::Document& document, std::string_view type);

// "history_window_truncated" while the undo mark counts, else "nothing to undo".
Fail undo_window_refusal(const model::Document& document);

// Makes the restored document's music the document's, keeping its identity,
// history, receipts, previews, tasks and sources, and its caret when that
// still fits. The revision is the caller's to set.
void restore_music(model::Document& document, model::Document restored);

// The caret's voice and measure exist, and its staff when it names one.
bool caret_is_live(const model::Document& document, const model::Caret& caret);

// Takes the calling thread's edit echo out of its slot.
std::optional<json::Value> take_edit_echo();

// Registers the "undo" and "redo" handlers with the document-level dispatcher.
void register_undo_redo_handlers();

}  // namespace command
