#pragma once
// Strict UTF-8 checks: no overlong forms, no surrogates, nothing above U+10FFFF.

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace json {

bool is_valid_utf8(const char* p, std::size_t n);
inline bool is_valid_utf8(std::string_view s) { return is_valid_utf8(s.data(), s.size()); }
// Appends the UTF-8 form of a scalar value (or of a lone surrogate code unit).
void append_utf8(std::string& out, std::uint32_t cp);

}  // namespace json
