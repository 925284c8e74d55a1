#include <fmt/format.h>

#include <unordered_set>

#include "history/budget.h"
#include "sqlite/connection.h"

namespace history {
namespace {

// Table and column names go into the SQL text; only plain identifiers do.
bool plain_identifier(std::string_view name) {
  if (name.empty() || (name[0] >= '0' && name[0] <= '9')) return false;
  for (char c : name)
    if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_')) return false;
  return true;
}

}  // namespace

Result<void> delete_absent(sqlite::Connection& connection, std::string_view table, std::string_view key_column,
                           std::span<const std::string> keys) {
  if (!plain_identifier(table) || !plain_identifier(key_column))
    return invalid(fmt::format("history table or column name is not an identifier: {}.{}", table, key_column));
  const std::unordered_set<std::string_view> held(keys.begin(), keys.end());
  std::vector<std::string> absent;
  {
    auto select = sql(connection.prepare_cached(fmt::format("SELECT {} FROM {}", key_column, table)));
    if (!select) return std::unexpected(std::move(select.error()));
    while (true) {
      auto row = sql((*select)->step());
      if (!row) return std::unexpected(std::move(row.error()));
      if (!*row) break;
      auto key = sql((*select)->read_text(0));
      if (!key) return std::unexpected(std::move(key.error()));
      if (!held.contains(*key)) absent.emplace_back(*key);
    }
  }
  if (absent.empty()) return {};
  auto erase = sql(connection.prepare_cached(fmt::format("DELETE FROM {} WHERE {}=?1", table, key_column)));
  if (!erase) return std::unexpected(std::move(erase.error()));
  for (const std::string& key : absent) {
    (*erase)->reset();
    if (auto bound = sql((*erase)->bind(1, key)); !bound) return bound;
    if (auto ran = sql((*erase)->run()); !ran) return ran;
  }
  return {};
}

}  // namespace history
