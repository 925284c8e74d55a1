#include "json/error.h"

#include <fmt/format.h>

#include "json/writer.h"

namespace json {

std::string Error::to_string() const {
  if (line == 0) return message;
  return fmt::format("{} at line {} column {}", message, line, column);
}

std::string invalid_type(std::string_view found, std::string_view expected) {
  return fmt::format("invalid type: {}, expected {}", found, expected);
}
std::string invalid_value(std::string_view found, std::string_view expected) {
  return fmt::format("invalid value: {}, expected {}", found, expected);
}
std::string invalid_length(std::uint64_t n, std::string_view expected) {
  return fmt::format("invalid length {}, expected {}", n, expected);
}
std::string missing_field(std::string_view key) { return fmt::format("missing field `{}`", key); }
std::string duplicate_field(std::string_view key) { return fmt::format("duplicate field `{}`", key); }

std::string one_of(const std::string_view* names, std::size_t count) {
  if (count == 1) return fmt::format("`{}`", names[0]);
  if (count == 2) return fmt::format("`{}` or `{}`", names[0], names[1]);
  std::string out = "one of ";
  for (std::size_t i = 0; i < count; ++i) {
    if (i) out += ", ";
    out += '`';
    out += names[i];
    out += '`';
  }
  return out;
}

std::string unknown_field(std::string_view key, std::initializer_list<std::string_view> expected) {
  if (expected.size() == 0) return fmt::format("unknown field `{}`, there are no fields", key);
  return fmt::format("unknown field `{}`, expected {}", key, one_of(expected.begin(), expected.size()));
}

std::string unknown_variant(std::string_view tag, std::initializer_list<std::string_view> expected) {
  if (expected.size() == 0) return fmt::format("unknown variant `{}`, there are no variants", tag);
  return fmt::format("unknown variant `{}`, expected {}", tag, one_of(expected.begin(), expected.size()));
}

std::string found_unsigned(std::uint64_t v) { return fmt::format("integer `{}`", v); }
std::string found_signed(std::int64_t v) { return fmt::format("integer `{}`", v); }
std::string found_float(double v) { return fmt::format("floating point `{}`", format_f64(v)); }
std::string found_bool(bool v) { return v ? "boolean `true`" : "boolean `false`"; }

std::string quoted(std::string_view s, QuoteForms forms) {
  std::string out = "\"";
  std::size_t i = 0;
  while (i < s.size()) {
    unsigned char c = static_cast<unsigned char>(s[i]);
    switch (c) {
      case '"': out += "\\\""; ++i; continue;
      case '\\': out += "\\\\"; ++i; continue;
      case '\n': out += "\\n"; ++i; continue;
      case '\r': out += "\\r"; ++i; continue;
      case '\t': out += "\\t"; ++i; continue;
      case 0:
        if (!forms.short_nul) break;
        out += "\\0";
        ++i;
        continue;
      default: break;
    }
    if (c < 0x20 || c == 0x7f) {
      out += fmt::format("\\u{{{:x}}}", c);
      ++i;
      continue;
    }
    if (forms.c1_controls && c == 0xc2 && i + 1 < s.size()) {
      unsigned char c2 = static_cast<unsigned char>(s[i + 1]);
      if (c2 >= 0x80 && c2 <= 0x9f) {  // C1 control characters
        out += fmt::format("\\u{{{:x}}}", c2);
        i += 2;
        continue;
      }
    }
    out += static_cast<char>(c);
    ++i;
  }
  out += '"';
  return out;
}

std::string found_string(std::string_view s) { return "string " + quoted(s); }

}  // namespace json
