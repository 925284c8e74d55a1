#pragma once
// JSON text output: compact and indented layouts, the one number layout of
// stored documents, string escaping, and raw fragments of finished text.

#include <cstdint>
#include <string>
#include <string_view>

#include "json/value.h"

namespace json {

// Appends the escaped, quoted string.
void write_string(std::string& out, std::string_view s);
void write_u64(std::string& out, std::uint64_t v);
void write_i64(std::string& out, std::int64_t v);
// Shortest round-trip digits; positional for decimal exponents -5..15 (a whole
// number gets ".0"), else d.ddde+X; infinite and NaN values are written null.
void write_f64(std::string& out, double v);
std::string format_f64(double v);

void write_compact(std::string& out, const Value& v);
// Two-space indentation, "key": value, empty containers as [] and {}.
void write_pretty(std::string& out, const Value& v, int depth = 0);
std::string to_compact(const Value& v);
std::string to_pretty(const Value& v);

}  // namespace json
