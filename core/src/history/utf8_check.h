#pragma once
// Where a byte string stops being UTF-8, described for a history fault.

#include <optional>
#include <string>
#include <string_view>

namespace history {

// None for valid UTF-8; else "invalid utf-8 sequence from index {}" naming
// the offset of the first byte that does not begin a well-formed sequence.
std::optional<std::string> utf8_error(std::string_view bytes);

}  // namespace history
