#pragma once
// The one canonical text of a JSON value (sorted members, no whitespace,
// numbers as ECMAScript writes doubles) and its SHA-256 digest. Stored digests
// are compared across builds, so every rule here is part of the file formats.

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "json/value.h"

namespace schema {

std::string canonical_json(const json::Value& value);
void write_canonical(std::string& out, const json::Value& value);
std::string canonical_sha256(const json::Value& value);
// SHA-256 of bytes as 64 lower-case hexadecimal digits.
std::string sha256_hex(std::string_view bytes);
// A double as ECMAScript's Number::toString writes it (finite values only).
void write_ecmascript_number(std::string& out, double v);

// Path of the first malformed or unreduced rational object ({"n":..,"d":..}).
std::optional<std::string> find_bad_denominator(const json::Value& value, std::string_view prefix);
std::optional<std::string> bad_denominator_at(const json::Value& value, std::string& path);

// Number of Unicode scalar values in UTF-8 text.
std::size_t text_length(std::string_view text);

// Same instance, or equal values.
bool same_root(const std::shared_ptr<const json::Value>& a, const std::shared_ptr<const json::Value>& b);

}  // namespace schema
