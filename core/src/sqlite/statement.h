#pragma once
// A prepared statement: parameter binding, stepping and typed column reads.
// Reads are strict about the stored type, so that a column that holds the
// wrong kind of value is reported instead of silently converted.

#include <concepts>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "sqlite/error.h"

struct sqlite3_stmt;

namespace sqlite {

using Blob = std::span<const std::uint8_t>;

// Binds SQL NULL.
struct Null {};

enum class ColumnType : std::uint8_t { Integer = 1, Float = 2, Text = 3, Blob = 4, Null = 5 };

std::string_view type_name(ColumnType type);

class Statement {
 public:
  // Takes ownership of a prepared statement.
  explicit Statement(sqlite3_stmt* statement) : statement_(statement) {}
  Statement(Statement&& other) noexcept : statement_(std::exchange(other.statement_, nullptr)) {}
  Statement& operator=(Statement&& other) noexcept;
  Statement(const Statement&) = delete;
  Statement& operator=(const Statement&) = delete;
  ~Statement();

  // Parameters count from 1, as in "?1".
  Result<void> bind(int index, std::int64_t value);
  Result<void> bind(int index, double value);
  Result<void> bind(int index, std::string_view text);
  Result<void> bind(int index, Blob bytes);
  Result<void> bind(int index, Null);
  Result<void> bind(int index, const char* text) { return bind(index, std::string_view(text)); }
  Result<void> bind(int index, const std::string& text) { return bind(index, std::string_view(text)); }
  Result<void> bind(int index, const std::vector<std::uint8_t>& bytes) { return bind(index, Blob(bytes)); }
  Result<void> bind(int index, bool value) { return bind(index, std::int64_t{value ? 1 : 0}); }
  // SQLite integers are signed 64-bit: an unsigned value above that range is
  // refused rather than stored as a negative number.
  Result<void> bind(int index, std::uint64_t value);
  template <std::integral T>
    requires(!std::same_as<T, bool> && !std::same_as<T, std::int64_t> && !std::same_as<T, std::uint64_t>)
  Result<void> bind(int index, T value) {
    if constexpr (std::is_signed_v<T>) return bind(index, static_cast<std::int64_t>(value));
    else return bind(index, static_cast<std::uint64_t>(value));
  }
  template <class T>
  Result<void> bind(int index, const std::optional<T>& value) {
    return value ? bind(index, *value) : bind(index, Null{});
  }

  // Binds ?1, ?2, ... in order.
  template <class... Args>
  Result<void> bind_all(const Args&... args) {
    int index = 0;
    Result<void> result;
    ((result = result ? bind(++index, args) : result), ...);
    return result;
  }

  // True when a row is ready to be read, false when the statement is done.
  Result<bool> step();
  // Steps to the end, skipping any rows.
  Result<void> run();
  // Makes the statement ready to run again; the bindings stay.
  void reset();
  void clear_bindings();

  int column_count() const;
  std::string_view column_name(int column) const;
  ColumnType column_type(int column) const;
  bool is_null(int column) const { return column_type(column) == ColumnType::Null; }

  // Columns count from 0. A text or blob view lasts until the next step or
  // reset. Integers read only INTEGER values; doubles read INTEGER or FLOAT.
  Result<std::int64_t> read_int64(int column) const;
  Result<std::uint64_t> read_uint64(int column) const;  // refuses negative values
  Result<double> read_double(int column) const;
  Result<std::string_view> read_text(int column) const;
  Result<Blob> read_blob(int column) const;

  template <class T>
  Result<T> read(int column) const;

  std::string_view sql() const;
  sqlite3_stmt* handle() const { return statement_; }

 private:
  Result<void> check_bind(int rc) const;
  std::unexpected<Error> wrong_type(int column, std::string_view expected) const;

  sqlite3_stmt* statement_ = nullptr;
};

template <class T>
Result<T> Statement::read(int column) const {
  if constexpr (std::same_as<T, std::int64_t>) return read_int64(column);
  else if constexpr (std::same_as<T, std::uint64_t>) return read_uint64(column);
  else if constexpr (std::same_as<T, double>) return read_double(column);
  else if constexpr (std::same_as<T, std::string_view>) return read_text(column);
  else if constexpr (std::same_as<T, Blob>) return read_blob(column);
  else if constexpr (std::same_as<T, std::string>) {
    auto text = read_text(column);
    if (!text) return std::unexpected(std::move(text.error()));
    return std::string(*text);
  } else if constexpr (std::same_as<T, std::vector<std::uint8_t>>) {
    auto bytes = read_blob(column);
    if (!bytes) return std::unexpected(std::move(bytes.error()));
    return std::vector<std::uint8_t>(bytes->begin(), bytes->end());
  } else if constexpr (requires { typename T::value_type; } && std::same_as<T, std::optional<typename T::value_type>>) {
    if (is_null(column) && column >= 0 && column < column_count()) return T{};
    auto value = read<typename T::value_type>(column);
    if (!value) return std::unexpected(std::move(value.error()));
    return T{std::move(*value)};
  } else {
    static_assert(sizeof(T) == 0, "no column read for this type");
  }
}

}  // namespace sqlite
