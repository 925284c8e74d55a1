#pragma once
// The undo window as the command layer answers it: bounding a stack,
// recording what fell out as the stack's running mark, reading the mark.

#include <cstdint>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

#include "history/undo_window.h"
#include "json/value.h"
#include "model/document.h"

namespace command {

using UndoWindowTrim = history::UndoWindowTrim;

// Keeps the newest 1000 entries, then drops the oldest while the distinct
// bytes exceed 64 MiB and more than 50 remain.
UndoWindowTrim bound_undo_history(std::vector<model::HistoryEntry>& stack);

// The eviction report, or nothing when the trim evicted nothing.
std::optional<json::Value> record_window_eviction(model::Document& document, const UndoWindowTrim& trim,
                                                  std::string_view stack);

// The running totals (entries, bytes) of the mark under `key` when it counts.
std::optional<std::pair<std::uint64_t, std::uint64_t>> window_watermark(const model::Document& document,
                                                                        std::string_view key);

}  // namespace command
