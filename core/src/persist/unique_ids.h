#pragma once
// Identity checks of one table: every identity non-empty and unique.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "persist/check.h"
#include "persist/id_set.h"

namespace persist {

// "empty or duplicate {kind} identity {quoted id}".
std::string duplicate_identity_message(std::string_view kind, std::string_view id);

// Walks `table` in order (ids taken by `id_of`); the first empty or repeated
// identity fails. On success, the set of identities.
template <class Table, class IdOf>
std::expected<IdSet, std::string> unique_ids(std::string_view kind, const Table& table, IdOf id_of) {
  IdSet seen;
  seen.reserve(table.size());
  for (const auto& row : table) {
    const std::string& id = id_of(row);
    if (id.empty() || !seen.insert(id).second) return std::unexpected(duplicate_identity_message(kind, id));
  }
  return seen;
}

}  // namespace persist
