#pragma once
// The rules that tie the in-memory history to its tables. The writer checks
// the in-memory rules before writing; the loader checks what it reads; the
// stored rules can be checked on any database that holds the tables.

#include <functional>
#include <span>
#include <string_view>

#include "history_state/fault.h"
#include "history_state/history_entry.h"
#include "history_state/state.h"
#include "sqlite/connection.h"

namespace history {

// Whether the document's receipt table holds a command id.
using HasReceipt = std::function<bool(std::string_view command_id)>;

// A group's after revision must exceed its before revision, both of the same document.
Result<void> check_group_order(const AppliedGroup& group);

// A tombstone digest is 64 lower-case hexadecimal digits and its command has
// no live receipt.
Result<void> check_tombstone(std::string_view command_id, std::string_view digest, const HasReceipt& has_receipt);

// Every in-memory rule: each snapshot carries the document's id, groups are
// ordered and their sequences unique, named versions sit under their own id
// with an array of source refs, tombstones are sound.
Result<void> check_runtime(std::string_view document_id, std::span<const model::HistoryEntry> undo,
                           std::span<const model::HistoryEntry> redo, const HistoryState& state,
                           const HasReceipt& has_receipt);

// Stored rules a load relies on: every digest column names a payload row,
// every manifest names chunk rows, every payload carries `document_id`, group
// sequences follow revisions, tombstones are sound and none has a receipt row.
Result<void> check_stored_references(sqlite::Connection& connection, std::string_view document_id);

// Stored rules that hold after every write: no unreferenced payload or chunk
// row, and history_format.version equals the largest stored format.
Result<void> check_stored_collected(sqlite::Connection& connection);

}  // namespace history
