#pragma once
// Reading errors: a message and, for errors found in JSON text, the line and
// byte column where the reader stood. Line 0 means no position.

#include <cstdint>
#include <expected>
#include <string>
#include <string_view>

#include "base/error_kind.h"

namespace json {

// What kind of failure an error is, so callers (the C interface above all)
// can map it to a code without reading the message: Data, Syntax, Eof, Io
// and the kinds of the other modules' errors.
using ErrorKind = base::ErrorKind;

struct Error {
  std::string message;
  std::uint64_t line = 0;
  std::uint64_t column = 0;
  ErrorKind kind = ErrorKind::Data;

  bool has_position() const { return line != 0; }
  // "<message> at line <l> column <c>", or the bare message without a position.
  std::string to_string() const;
};

template <class T>
using Result = std::expected<T, Error>;

inline std::unexpected<Error> fail(std::string message) { return std::unexpected(Error{std::move(message), 0, 0}); }

// Texts shared by every reader (what was found, what was expected).
std::string invalid_type(std::string_view found, std::string_view expected);
std::string invalid_value(std::string_view found, std::string_view expected);
std::string invalid_length(std::uint64_t n, std::string_view expected);
std::string missing_field(std::string_view key);
std::string duplicate_field(std::string_view key);
std::string unknown_field(std::string_view key, std::initializer_list<std::string_view> expected);
std::string unknown_variant(std::string_view tag, std::initializer_list<std::string_view> expected);
// "`a`", "`a` or `b`", "one of `a`, `b`, `c`".
std::string one_of(const std::string_view* names, std::size_t count);

// Descriptions of a found value: "null", "boolean `true`", "integer `5`",
// "floating point `1.5`", "string \"abc\"", "sequence", "map".
std::string found_unsigned(std::uint64_t v);
std::string found_signed(std::int64_t v);
std::string found_float(double v);
std::string found_bool(bool v);
std::string found_string(std::string_view s);

// A text in double quotes with quotes, backslashes, \n, \r, \t and the
// other control characters escaped (U+001B as \u{1b}). Older messages spell
// NUL as \u{0} and keep C1 controls as they are; `forms` keeps them so.
struct QuoteForms {
  bool short_nul = true;    // NUL as \0
  bool c1_controls = true;  // U+0080..U+009F as \u{80}..\u{9f}
};
std::string quoted(std::string_view s, QuoteForms forms = {});

}  // namespace json
