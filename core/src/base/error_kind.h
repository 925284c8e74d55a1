#pragma once
// The kinds of failure the core reports, shared by every module's error type
// so that the C interface maps an error to its code without reading the text.

#include <cstdint>

namespace base {

enum class ErrorKind : std::uint8_t {
  Data,         // well-formed input that does not fit the expected shape or range
  Syntax,       // malformed JSON text
  Eof,          // the text ended early
  Io,           // the bytes could not be read at all
  Overflow,     // an exact result that does not fit its fields
  Unsupported,  // a value the core does not handle (a tuning, an encoding)
  NotFound,     // a file or resource that is not there
};

}  // namespace base
