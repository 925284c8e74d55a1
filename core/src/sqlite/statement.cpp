#include "sqlite/statement.h"

#include <fmt/format.h>
#include <sqlite3.h>

#include <limits>

namespace sqlite {

std::string_view type_name(ColumnType type) {
  switch (type) {
    case ColumnType::Integer: return "INTEGER";
    case ColumnType::Float: return "FLOAT";
    case ColumnType::Text: return "TEXT";
    case ColumnType::Blob: return "BLOB";
    case ColumnType::Null: return "NULL";
  }
  return "unknown";
}

Statement& Statement::operator=(Statement&& other) noexcept {
  if (this != &other) {
    sqlite3_finalize(statement_);
    statement_ = std::exchange(other.statement_, nullptr);
  }
  return *this;
}

Statement::~Statement() { sqlite3_finalize(statement_); }

Result<void> Statement::check_bind(int rc) const {
  if (rc == SQLITE_OK) return {};
  return std::unexpected(error_of(sqlite3_db_handle(statement_), rc));
}

Result<void> Statement::bind(int index, std::int64_t value) {
  return check_bind(sqlite3_bind_int64(statement_, index, value));
}

Result<void> Statement::bind(int index, std::uint64_t value) {
  if (value > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())) {
    return fail(SQLITE_RANGE, fmt::format("parameter {}: {} does not fit a signed 64-bit integer", index, value));
  }
  return bind(index, static_cast<std::int64_t>(value));
}

Result<void> Statement::bind(int index, double value) {
  return check_bind(sqlite3_bind_double(statement_, index, value));
}

Result<void> Statement::bind(int index, std::string_view text) {
  // A non-null pointer even for empty text, so that "" binds as text, not NULL.
  return check_bind(sqlite3_bind_text64(statement_, index, text.data() ? text.data() : "", text.size(),
                                        SQLITE_TRANSIENT, SQLITE_UTF8));
}

Result<void> Statement::bind(int index, Blob bytes) {
  // An empty blob must still bind as a blob (zeroblob), not as NULL.
  if (bytes.empty()) return check_bind(sqlite3_bind_zeroblob(statement_, index, 0));
  return check_bind(sqlite3_bind_blob64(statement_, index, bytes.data(), bytes.size(), SQLITE_TRANSIENT));
}

Result<void> Statement::bind(int index, Null) { return check_bind(sqlite3_bind_null(statement_, index)); }

Result<bool> Statement::step() {
  const int rc = sqlite3_step(statement_);
  if (rc == SQLITE_ROW) return true;
  if (rc == SQLITE_DONE) return false;
  Error error = error_of(sqlite3_db_handle(statement_), rc);
  // A failed statement must be reset before it can run again.
  sqlite3_reset(statement_);
  return std::unexpected(std::move(error));
}

Result<void> Statement::run() {
  for (;;) {
    auto row = step();
    if (!row) return std::unexpected(std::move(row.error()));
    if (!*row) return {};
  }
}

void Statement::reset() { sqlite3_reset(statement_); }

void Statement::clear_bindings() { sqlite3_clear_bindings(statement_); }

int Statement::column_count() const { return sqlite3_column_count(statement_); }

std::string_view Statement::column_name(int column) const {
  const char* name = sqlite3_column_name(statement_, column);
  return name ? std::string_view(name) : std::string_view();
}

ColumnType Statement::column_type(int column) const {
  return static_cast<ColumnType>(sqlite3_column_type(statement_, column));
}

std::unexpected<Error> Statement::wrong_type(int column, std::string_view expected) const {
  if (column < 0 || column >= column_count()) {
    return fail(SQLITE_RANGE, fmt::format("column index {} out of range", column));
  }
  return fail(SQLITE_MISMATCH, fmt::format("column {} ({}) holds {}, not {}", column, column_name(column),
                                           type_name(column_type(column)), expected));
}

Result<std::int64_t> Statement::read_int64(int column) const {
  if (column_type(column) != ColumnType::Integer || column >= column_count()) return wrong_type(column, "INTEGER");
  return sqlite3_column_int64(statement_, column);
}

Result<std::uint64_t> Statement::read_uint64(int column) const {
  auto value = read_int64(column);
  if (!value) return std::unexpected(std::move(value.error()));
  if (*value < 0) {
    return fail(SQLITE_MISMATCH, fmt::format("column {} ({}) holds {}, not a non-negative integer", column,
                                             column_name(column), *value));
  }
  return static_cast<std::uint64_t>(*value);
}

Result<double> Statement::read_double(int column) const {
  const ColumnType type = column_type(column);
  if ((type != ColumnType::Float && type != ColumnType::Integer) || column >= column_count()) {
    return wrong_type(column, "FLOAT");
  }
  return sqlite3_column_double(statement_, column);
}

Result<std::string_view> Statement::read_text(int column) const {
  if (column_type(column) != ColumnType::Text || column >= column_count()) return wrong_type(column, "TEXT");
  const auto* text = sqlite3_column_text(statement_, column);
  if (text == nullptr) return std::unexpected(error_of(sqlite3_db_handle(statement_), SQLITE_NOMEM));
  return std::string_view(reinterpret_cast<const char*>(text),
                          static_cast<std::size_t>(sqlite3_column_bytes(statement_, column)));
}

Result<Blob> Statement::read_blob(int column) const {
  if (column_type(column) != ColumnType::Blob || column >= column_count()) return wrong_type(column, "BLOB");
  const auto* bytes = static_cast<const std::uint8_t*>(sqlite3_column_blob(statement_, column));
  const auto size = static_cast<std::size_t>(sqlite3_column_bytes(statement_, column));
  if (bytes == nullptr && size != 0) return std::unexpected(error_of(sqlite3_db_handle(statement_), SQLITE_NOMEM));
  return Blob(bytes, bytes ? size : 0);
}

std::string_view Statement::sql() const {
  const char* text = sqlite3_sql(statement_);
  return text ? std::string_view(text) : std::string_view();
}

}  // namespace sqlite
