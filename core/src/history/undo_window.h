#pragma once
// The undo window: each of the undo and redo stacks keeps at most 1000
// entries and 64 MiB of distinct bytes (never trimming below 50 entries);
// what falls out is remembered as a running mark in the receipt table, so
// that a later undo into the lost part is explained. The command layer
// answers with these; the budget eviction below it records marks too.

#include <cstdint>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

#include "history_state/history_entry.h"
#include "json/value.h"
#include "model/document.h"

namespace history {

inline constexpr std::size_t kWindowEntryCap = 1000;
inline constexpr std::uint64_t kWindowByteBudget = 67108864;
inline constexpr std::size_t kWindowFloor = 50;
inline constexpr std::string_view kUndoWindowKey = "quillmark.undo.window";
inline constexpr std::string_view kRedoWindowKey = "quillmark.redo.window";

struct UndoWindowTrim {
  std::uint64_t evicted = 0;
  std::uint64_t evicted_bytes = 0;
  std::uint64_t retained = 0;
  std::uint64_t retained_bytes = 0;

  friend bool operator==(const UndoWindowTrim&, const UndoWindowTrim&) = default;
};

// Bounds one stack; the dropped entries, oldest first, go to `evicted` when
// given (a commit that is refused later puts them back). Unless
// `exact_when_kept`, a stack that surely fits (at most 1000 entries, and
// within the budget by the size bound of chunks not yet deflated) is left
// without deflating anything, its `retained_bytes` being that bound: a
// commit reports a trim only when it evicted, and its new chunks stay owed.
UndoWindowTrim bound_stack(std::vector<model::HistoryEntry>& stack,
                           std::vector<model::HistoryEntry>* evicted = nullptr, bool exact_when_kept = true);

// The running totals (entries, bytes) of a mark that counts.
std::optional<std::pair<std::uint64_t, std::uint64_t>> window_mark(const model::Document& document,
                                                                   std::string_view key);

// Adds the trim to the stack's running mark and answers the eviction report;
// nothing when the trim evicted nothing.
std::optional<json::Value> record_window_mark(model::Document& document, const UndoWindowTrim& trim,
                                              std::string_view stack);

}  // namespace history
