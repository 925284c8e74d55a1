#include "json/writer.h"

#include <charconv>
#include <cmath>
#include <array>
#include <cstring>

#include "json/number_digits.h"

namespace json {

namespace {
constexpr char kHex[] = "0123456789abcdef";

// 0: copied as is; otherwise the escape letter, or 'u' for \u00XX.
constexpr auto kEscape = [] {
  std::array<char, 256> t{};
  for (int c = 0; c < 0x20; ++c) t[c] = 'u';
  t['\b'] = 'b';
  t['\t'] = 't';
  t['\n'] = 'n';
  t['\f'] = 'f';
  t['\r'] = 'r';
  t['"'] = '"';
  t['\\'] = '\\';
  return t;
}();
}  // namespace

void write_string(std::string& out, std::string_view s) {
  out.reserve(out.size() + s.size() + 2);
  out += '"';
  const char* p = s.data();
  const char* end = p + s.size();
  const char* run = p;
  for (; p != end; ++p) {
    char e = kEscape[static_cast<unsigned char>(*p)];
    if (e == 0) continue;
    out.append(run, p);
    if (e == 'u') {
      const char buf[6] = {'\\', 'u', '0', '0', kHex[(*p >> 4) & 0xf], kHex[*p & 0xf]};
      out.append(buf, 6);
    } else {
      const char buf[2] = {'\\', e};
      out.append(buf, 2);
    }
    run = p + 1;
  }
  out.append(run, end);
  out += '"';
}

void write_u64(std::string& out, std::uint64_t v) {
  char buf[24];
  auto r = std::to_chars(buf, buf + sizeof buf, v);
  out.append(buf, r.ptr);
}

void write_i64(std::string& out, std::int64_t v) {
  char buf[24];
  auto r = std::to_chars(buf, buf + sizeof buf, v);
  out.append(buf, r.ptr);
}

void write_f64(std::string& out, double v) {
  if (!std::isfinite(v)) {
    out += "null";
    return;
  }
  if (v == 0.0) {
    out += std::signbit(v) ? "-0.0" : "0.0";
    return;
  }
  ShortestDigits sd = shortest_digits(v);
  const int k = sd.count;
  const int e = sd.exponent;  // value = d1.d2...dk x 10^e
  char buf[40];
  char* o = buf;
  if (sd.negative) *o++ = '-';
  if (e >= -5 && e <= 15) {
    if (e >= 0) {
      if (k <= e + 1) {
        std::memcpy(o, sd.digits, k);
        o += k;
        for (int z = 0; z < e + 1 - k; ++z) *o++ = '0';
        *o++ = '.';
        *o++ = '0';
      } else {
        std::memcpy(o, sd.digits, e + 1);
        o += e + 1;
        *o++ = '.';
        std::memcpy(o, sd.digits + e + 1, k - e - 1);
        o += k - e - 1;
      }
    } else {
      *o++ = '0';
      *o++ = '.';
      for (int z = 0; z < -e - 1; ++z) *o++ = '0';
      std::memcpy(o, sd.digits, k);
      o += k;
    }
  } else {
    *o++ = sd.digits[0];
    if (k > 1) {
      *o++ = '.';
      std::memcpy(o, sd.digits + 1, k - 1);
      o += k - 1;
    }
    *o++ = 'e';
    *o++ = e < 0 ? '-' : '+';
    o = std::to_chars(o, buf + sizeof buf, e < 0 ? -e : e).ptr;
  }
  out.append(buf, o);
}

std::string format_f64(double v) {
  std::string s;
  write_f64(s, v);
  return s;
}

void write_compact(std::string& out, const Value& v) {
  switch (v.kind()) {
    case Kind::Null: out += "null"; return;
    case Kind::Bool: out += v.as_bool() ? "true" : "false"; return;
    case Kind::Unsigned: write_u64(out, v.as_unsigned()); return;
    case Kind::Negative: write_i64(out, v.as_negative()); return;
    case Kind::Double: write_f64(out, v.as_double_value()); return;
    case Kind::String: write_string(out, v.as_string()); return;
    case Kind::Array: {
      out += '[';
      bool first = true;
      for (const Value& e : v.as_array()) {
        if (!first) out += ',';
        first = false;
        write_compact(out, e);
      }
      out += ']';
      return;
    }
    case Kind::Object: {
      out += '{';
      bool first = true;
      for (const auto& [k, e] : v.as_object()) {
        if (!first) out += ',';
        first = false;
        write_string(out, k);
        out += ':';
        write_compact(out, e);
      }
      out += '}';
      return;
    }
  }
}

namespace {
void indent(std::string& out, int depth) { out.append(static_cast<std::size_t>(depth) * 2, ' '); }
}  // namespace

void write_pretty(std::string& out, const Value& v, int depth) {
  switch (v.kind()) {
    case Kind::Array: {
      const Array& a = v.as_array();
      if (a.empty()) {
        out += "[]";
        return;
      }
      out += '[';
      bool first = true;
      for (const Value& e : a) {
        out += first ? "\n" : ",\n";
        first = false;
        indent(out, depth + 1);
        write_pretty(out, e, depth + 1);
      }
      out += '\n';
      indent(out, depth);
      out += ']';
      return;
    }
    case Kind::Object: {
      const Object& o = v.as_object();
      if (o.empty()) {
        out += "{}";
        return;
      }
      out += '{';
      bool first = true;
      for (const auto& [k, e] : o) {
        out += first ? "\n" : ",\n";
        first = false;
        indent(out, depth + 1);
        write_string(out, k);
        out += ": ";
        write_pretty(out, e, depth + 1);
      }
      out += '\n';
      indent(out, depth);
      out += '}';
      return;
    }
    default: write_compact(out, v); return;
  }
}

std::string to_compact(const Value& v) {
  std::string s;
  write_compact(s, v);
  return s;
}

std::string to_pretty(const Value& v) {
  std::string s;
  write_pretty(s, v);
  return s;
}

}  // namespace json
