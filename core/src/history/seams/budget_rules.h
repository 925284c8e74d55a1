#pragma once
// Stand-in for the budget rules that the durable writer and loader lean on,
// until the undo-group budget module supplies history::within_budget,
// history::resident_bytes, history::ensure_capacity, history::delete_absent
// and history::validate_revision. Kept under their own namespace so that the
// real ones can arrive without a clash; callers then switch namespaces.

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "history_state/fault.h"
#include "model/document.h"
#include "schema/contract.h"
#include "sqlite/connection.h"

namespace history::budget_stand_in {

// Compressed bytes of the distinct chunks plus 32 bytes per chunk of every
// distinct manifest, counted from scratch.
std::uint64_t resident_bytes(const model::Document& document);
bool within_budget(const model::Document& document);
// "history_storage_limit": "protected compressed history needs {} bytes; limit is {}".
Result<void> ensure_capacity(const model::Document& document);

// Deletes the rows of `table` whose `column` is not among `keys`.
Result<void> delete_absent(sqlite::Connection& connection, std::string_view table, std::string_view column,
                           std::span<const std::string> keys);

// The revision against the schema's "$defs"/"revision".
Result<void> validate_revision(std::string_view label, std::uint64_t revision, const schema::ContractSchema& schema);

}  // namespace history::budget_stand_in
