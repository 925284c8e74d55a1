#pragma once
// Writing the history a document holds into the history tables and
// command_receipts of one connection, inside the caller's transaction.

#include <optional>
#include <span>
#include <string_view>

#include "history/runtime_memo.h"
#include "history_state/fault.h"
#include "history_state/history_entry.h"
#include "model/document.h"
#include "schema/contract.h"
#include "sqlite/connection.h"

namespace history {

// `borrowed` is only read; `owned` is always consumed. The memo returned
// describes what the connection holds afterwards.
Result<RuntimeMemo> write_runtime_inner(sqlite::Connection& connection, const model::Document& document,
                                        const RuntimeMemo* borrowed, std::optional<RuntimeMemo> owned);
Result<void> write_runtime(sqlite::Connection& connection, const model::Document& document);
Result<RuntimeMemo> write_runtime_warm(sqlite::Connection& connection, const model::Document& document,
                                       std::optional<RuntimeMemo> owned);
Result<void> write_runtime_memo(sqlite::Connection& connection, const model::Document& document,
                                const RuntimeMemo* borrowed);

// Revisions, formats and sizes of every snapshot the document holds.
Result<void> validate_sql_metadata(const model::Document& document, const schema::ContractSchema& schema);

// One stack ("undo" or "redo"): surviving rows keep their positions, new
// entries follow them.
Result<void> write_stack(sqlite::Connection& connection, std::string_view stack,
                         std::span<const model::HistoryEntry> entries);

}  // namespace history
