#include "schema/canonical.h"

#include <openssl/sha.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <vector>

#include "json/number_digits.h"
#include "json/writer.h"

namespace schema {

namespace {

// Next UTF-16 code unit sequence position: decodes one scalar value.
std::uint32_t decode(std::string_view s, std::size_t& i) {
  unsigned char c = static_cast<unsigned char>(s[i]);
  if (c < 0x80) {
    ++i;
    return c;
  }
  int len = c >= 0xf0 ? 4 : c >= 0xe0 ? 3 : 2;
  std::uint32_t cp = c & (0x3f >> (len - 1));
  for (int k = 1; k < len && i + k < s.size(); ++k) cp = (cp << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3f);
  i += len;
  return cp;
}

// Orders keys by their UTF-16 code units.
bool utf16_less(std::string_view a, std::string_view b) {
  std::size_t i = 0, j = 0;
  while (i < a.size() && j < b.size()) {
    unsigned char ca = static_cast<unsigned char>(a[i]), cb = static_cast<unsigned char>(b[j]);
    if (ca < 0x80 && cb < 0x80) {
      if (ca != cb) return ca < cb;
      ++i;
      ++j;
      continue;
    }
    std::uint32_t x = decode(a, i), y = decode(b, j);
    if (x == y) continue;
    // Code points above U+FFFF start with a surrogate unit (D800-DBFF).
    auto first_unit = [](std::uint32_t cp) -> std::uint32_t { return cp >= 0x10000 ? 0xD800 + ((cp - 0x10000) >> 10) : cp; };
    auto second_unit = [](std::uint32_t cp) -> std::uint32_t { return cp >= 0x10000 ? 0xDC00 + ((cp - 0x10000) & 0x3ff) : 0; };
    std::uint32_t ux = first_unit(x), uy = first_unit(y);
    if (ux != uy) return ux < uy;
    // Same leading unit: both are above U+FFFF.
    return second_unit(x) < second_unit(y);
  }
  return (a.size() - i) < (b.size() - j) ? true : false;
}

bool needs_utf16_order(const json::Object& o) {
  for (const auto& [k, v] : o)
    for (char c : k)
      if (static_cast<unsigned char>(c) >= 0xee) return true;  // U+E000 and above
  return false;
}

}  // namespace

void write_ecmascript_number(std::string& out, double v) {
  if (v == 0.0) {
    out += '0';
    return;
  }
  json::ShortestDigits sd = json::shortest_digits(v);
  const int k = sd.count;
  const int n = sd.exponent + 1;
  if (sd.negative) out += '-';
  if (k <= n && n <= 21) {
    out.append(sd.digits, k);
    out.append(static_cast<std::size_t>(n - k), '0');
  } else if (0 < n && n <= 21) {
    out.append(sd.digits, n);
    out += '.';
    out.append(sd.digits + n, k - n);
  } else if (-6 < n && n <= 0) {
    out += "0.";
    out.append(static_cast<std::size_t>(-n), '0');
    out.append(sd.digits, k);
  } else {
    out += sd.digits[0];
    if (k > 1) {
      out += '.';
      out.append(sd.digits + 1, k - 1);
    }
    out += 'e';
    int e = n - 1;
    out += e < 0 ? '-' : '+';
    char buf[8];
    out.append(buf, std::to_chars(buf, buf + sizeof buf, e < 0 ? -e : e).ptr);
  }
}

void write_canonical(std::string& out, const json::Value& v) {
  using json::Kind;
  switch (v.kind()) {
    case Kind::Null: out += "null"; return;
    case Kind::Bool: out += v.as_bool() ? "true" : "false"; return;
    case Kind::Unsigned: write_ecmascript_number(out, static_cast<double>(v.as_unsigned())); return;
    case Kind::Negative: write_ecmascript_number(out, static_cast<double>(v.as_negative())); return;
    case Kind::Double: write_ecmascript_number(out, v.as_double_value()); return;
    case Kind::String: json::write_string(out, v.as_string()); return;
    case Kind::Array: {
      out += '[';
      bool first = true;
      for (const auto& e : v.as_array()) {
        if (!first) out += ',';
        first = false;
        write_canonical(out, e);
      }
      out += ']';
      return;
    }
    case Kind::Object: {
      const json::Object& o = v.as_object();
      out += '{';
      auto member = [&](const json::Object::Member& m, bool first) {
        if (!first) out += ',';
        json::write_string(out, m.first);
        out += ':';
        write_canonical(out, m.second);
      };
      if (!needs_utf16_order(o)) {
        // Byte order already equals UTF-16 order.
        bool first = true;
        for (const auto& m : o) {
          member(m, first);
          first = false;
        }
      } else {
        std::vector<const json::Object::Member*> order;
        order.reserve(o.size());
        for (const auto& m : o) order.push_back(&m);
        std::sort(order.begin(), order.end(), [](auto* a, auto* b) { return utf16_less(a->first, b->first); });
        bool first = true;
        for (auto* m : order) {
          member(*m, first);
          first = false;
        }
      }
      out += '}';
      return;
    }
  }
}

std::string canonical_json(const json::Value& value) {
  std::string out;
  write_canonical(out, value);
  return out;
}

std::string sha256_hex(std::string_view bytes) {
  unsigned char digest[SHA256_DIGEST_LENGTH];
  SHA256(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(), digest);
  static constexpr char kHex[] = "0123456789abcdef";
  std::string out(64, '0');
  for (int i = 0; i < SHA256_DIGEST_LENGTH; ++i) {
    out[2 * i] = kHex[digest[i] >> 4];
    out[2 * i + 1] = kHex[digest[i] & 0xf];
  }
  return out;
}

std::string canonical_sha256(const json::Value& value) { return sha256_hex(canonical_json(value)); }

namespace {
unsigned __int128 magnitude(const json::Value& v) {
  if (v.kind() == json::Kind::Unsigned) return v.as_unsigned();
  __int128 x = v.as_negative();
  return static_cast<unsigned __int128>(-x);
}
}  // namespace

std::optional<std::string> bad_denominator_at(const json::Value& value, std::string& path) {
  const std::size_t base = path.size();
  if (value.is_array()) {
    const auto& a = value.as_array();
    for (std::size_t i = 0; i < a.size(); ++i) {
      path += '/';
      path += std::to_string(i);
      auto found = bad_denominator_at(a[i], path);
      path.resize(base);
      if (found) return found;
    }
    return std::nullopt;
  }
  if (!value.is_object()) return std::nullopt;
  const auto& o = value.as_object();
  const json::Value* n = o.find("n");
  const json::Value* d = o.find("d");
  if (n && d) {
    if (d->is_integer() && (d->kind() == json::Kind::Negative || d->as_unsigned() == 0)) return path + "/d";
    if (!n->is_integer()) return path + "/n";
    if (d->is_integer()) {
      unsigned __int128 a = magnitude(*n), b = magnitude(*d);
      while (b != 0) {
        unsigned __int128 t = a % b;
        a = b;
        b = t;
      }
      if (a != 1) return path + "/n";
    }
  }
  for (const auto& [k, v] : o) {
    path += '/';
    path += k;
    auto found = bad_denominator_at(v, path);
    path.resize(base);
    if (found) return found;
  }
  return std::nullopt;
}

std::optional<std::string> find_bad_denominator(const json::Value& value, std::string_view prefix) {
  std::string path(prefix);
  return bad_denominator_at(value, path);
}

std::size_t text_length(std::string_view text) {
  std::size_t n = 0;
  for (char c : text)
    if ((static_cast<unsigned char>(c) & 0xc0) != 0x80) ++n;
  return n;
}

bool same_root(const std::shared_ptr<const json::Value>& a, const std::shared_ptr<const json::Value>& b) {
  if (a == b) return true;
  if (!a || !b) return false;
  return *a == *b;
}

}  // namespace schema
