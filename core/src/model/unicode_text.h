#pragma once
// Text helpers that follow Unicode rather than ASCII: labels and names come
// from users in any script.

#include <cstdint>
#include <string_view>

namespace model {

// The code points of the Unicode White_Space property.
bool is_unicode_space(char32_t cp);
// Unicode White_Space removed from both ends; invalid UTF-8 is kept as is.
std::string_view trim_unicode_space(std::string_view text);
// Letters and digits of any script (the C library's UTF-8 classification).
bool is_unicode_alphanumeric(char32_t cp);

// The code point that starts at `at`, or that ends just before `end`, with
// its length in bytes; a malformed byte counts as one U+FFFD.
struct DecodedCodePoint {
  char32_t cp = 0;
  std::size_t length = 0;
};
DecodedCodePoint decode_at(std::string_view text, std::size_t at);
DecodedCodePoint decode_before(std::string_view text, std::size_t end);

}  // namespace model
