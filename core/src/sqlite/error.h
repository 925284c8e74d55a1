#pragma once
// Database errors as values: the library's extended result code and its text.

#include <expected>
#include <string>

struct sqlite3;

namespace sqlite {

struct Error {
  int code = 0;  // extended result code, e.g. SQLITE_CONSTRAINT_PRIMARYKEY
  std::string message;

  int primary_code() const { return code & 0xff; }
  friend bool operator==(const Error&, const Error&) = default;
};

template <class T>
using Result = std::expected<T, Error>;

// The error that a failed call with result code `rc` left on the connection;
// the generic text of the code when the connection holds no matching message.
Error error_of(sqlite3* db, int rc);

// An error of our own making: a misuse of the binding or a column read that
// does not fit the asked type.
std::unexpected<Error> fail(int code, std::string message);

}  // namespace sqlite
