#include "command/undo_window.h"

namespace command {

UndoWindowTrim bound_undo_history(std::vector<model::HistoryEntry>& stack) { return history::bound_stack(stack); }

std::optional<json::Value> record_window_eviction(model::Document& document, const UndoWindowTrim& trim,
                                                  std::string_view stack) {
  return history::record_window_mark(document, trim, stack);
}

std::optional<std::pair<std::uint64_t, std::uint64_t>> window_watermark(const model::Document& document,
                                                                        std::string_view key) {
  return history::window_mark(document, key);
}

}  // namespace command
