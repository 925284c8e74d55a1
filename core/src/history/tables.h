#pragma once
// The seven history tables of every score database.

#include <array>
#include <string_view>

#include "history_state/fault.h"
#include "sqlite/connection.h"

namespace history {

inline constexpr std::array<std::string_view, 7> kTableNames{
    "history_format",         "history_payloads",   "history_stack_entries", "history_groups",
    "history_named_versions", "history_tombstones", "history_chunks",
};

// One CREATE TABLE IF NOT EXISTS per table, each on its own line after a
// leading line feed; run as one batch.
extern const std::string_view kCreateTablesBatch;

// Creates whichever tables are missing, inside the caller's transaction.
Result<void> create_tables(sqlite::Connection& connection);

}  // namespace history
