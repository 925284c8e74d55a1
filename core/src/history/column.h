#pragma once
// Typed reads of history rows: a value of the wrong kind is invalid history,
// labelled by its table and column.

#include <fmt/format.h>

#include <cstdint>

#include "history_state/fault.h"
#include "sqlite/statement.h"

namespace history {

// The column read as T, or "invalid_history" with "{label}: {library text}".
template <class T>
Result<T> read_column(const sqlite::Statement& row, int column, std::string_view label) {
  auto value = row.read<T>(column);
  if (!value) return invalid(fmt::format("{}: {}", label, value.error().message));
  return std::move(*value);
}

// A non-negative 64-bit integer column.
inline Result<std::uint64_t> sqlite_unsigned(const sqlite::Statement& row, int column, std::string_view label) {
  return read_column<std::uint64_t>(row, column, label);
}

// A size or count column; the same rule as sqlite_unsigned.
inline Result<std::uint64_t> sqlite_size(const sqlite::Statement& row, int column, std::string_view label) {
  return read_column<std::uint64_t>(row, column, label);
}

}  // namespace history
