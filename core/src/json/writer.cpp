#include "json/writer.h"

#include <algorithm>
#include <array>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>

#include "json/number_digits.h"
#include "json/text_scan.h"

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

// Appends to a string through a raw cursor that the writing functions pass
// along and return (so that it stays in a register): the string is grown
// ahead in zero-filled steps that grow with the output, and cut back to what
// was written when the sink goes. Saves a capacity check and a length update
// in memory per token against appending piece by piece.
class Sink {
 public:
  explicit Sink(std::string& out) : out_(out), pos_(out.size()), start_(pos_) {
    end_ = out_.data() + out_.size();
  }
  Sink(const Sink&) = delete;
  Sink& operator=(const Sink&) = delete;
  ~Sink() { out_.resize(pos_); }

  char* begin() { return out_.data() + pos_; }
  // The cursor, moved if need be, with at least `n` bytes to write there.
  char* room(char* p, std::size_t n) {
    if (static_cast<std::size_t>(end_ - p) < n) p = grow(p, n);
    return p;
  }
  void finish(char* p) { pos_ = static_cast<std::size_t>(p - out_.data()); }

 private:
  char* grow(char* p, std::size_t n) {
    pos_ = static_cast<std::size_t>(p - out_.data());  // all written so far, should growing fail
    out_.resize(pos_ + n + std::clamp<std::size_t>(pos_ - start_, 256, 1 << 15));
    end_ = out_.data() + out_.size();
    return out_.data() + pos_;
  }

  std::string& out_;
  std::size_t pos_;
  std::size_t start_;
  char* end_;
};

// The quoted, escaped string, and `tail` after it when not 0.
char* put_string(Sink& out, char* p, std::string_view s, char tail = 0) {
  const std::size_t n = s.size();
  if (text::is_plain(s)) {
    p = out.room(p, n + 3);
    *p++ = '"';
    text::copy_text(p, s.data(), n);
    p += n;
    *p++ = '"';
    if (tail) *p++ = tail;
    return p;
  }
  p = out.room(p, 6 * n + 3);  // \u00XX at most per byte
  *p++ = '"';
  for (char c : s) {
    const char e = kEscape[static_cast<unsigned char>(c)];
    if (e == 0) {
      *p++ = c;
    } else if (e == 'u') {
      const char buf[6] = {'\\', 'u', '0', '0', kHex[(c >> 4) & 0xf], kHex[c & 0xf]};
      std::memcpy(p, buf, 6);
      p += 6;
    } else {
      *p++ = '\\';
      *p++ = e;
    }
  }
  *p++ = '"';
  if (tail) *p++ = tail;
  return p;
}

// The text of recently written doubles, by their bits: documents repeat a
// few values (velocities, offsets) over and over, and finding the shortest
// digits is the costliest step of writing one. Zero bits (0.0) never get
// here, so a zeroed slot is empty.
struct F64Memo {
  struct Slot {
    std::uint64_t bits;
    char text[31];
    std::uint8_t len;
  };
  Slot slots[64];
};
thread_local F64Memo f64_memo;

char* f64_layout(char* o, double v);

// The one number layout of stored documents (see write_f64); 40 bytes are
// enough.
char* f64_chars(char* o, double v) {
  if (!std::isfinite(v)) {
    std::memcpy(o, "null", 4);
    return o + 4;
  }
  if (v == 0.0) {
    const char* z = std::signbit(v) ? "-0.0" : "0.0";
    const std::size_t len = std::strlen(z);
    std::memcpy(o, z, len);
    return o + len;
  }
  const std::uint64_t bits = std::bit_cast<std::uint64_t>(v);
  F64Memo::Slot& slot = f64_memo.slots[(bits * 0x9e3779b97f4a7c15ull) >> 58];
  if (slot.bits == bits) {
    std::memcpy(o, slot.text, sizeof slot.text);
    return o + slot.len;
  }
  char* end = f64_layout(o, v);
  slot.bits = bits;
  slot.len = static_cast<std::uint8_t>(end - o);
  std::memcpy(slot.text, o, static_cast<std::size_t>(end - o));
  return end;
}

// Shortest digits, positional or with an exponent; finite and non-zero `v`.
char* f64_layout(char* o, double v) {
  ShortestDigits sd = shortest_digits(v);
  const int k = sd.count;
  const int e = sd.exponent;  // value = d1.d2...dk x 10^e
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
    o = std::to_chars(o, o + 8, e < 0 ? -e : e).ptr;
  }
  return o;
}

// Starts loading the elements or members a value holds, so that the cache
// misses of a container's children overlap instead of following each other.
// Always inlined: as functions of their own, GCC takes these for pure and
// drops the calls.
[[gnu::always_inline]] inline void prefetch_bytes(const void* p, std::size_t n) {
  const char* c = static_cast<const char*>(p);
  for (std::size_t k = 0; k < std::min<std::size_t>(n, 1024); k += 64) __builtin_prefetch(c + k);
}

[[gnu::always_inline]] inline void prefetch_contents(const Value& v) {
  switch (v.kind()) {
    case Kind::Array: {
      const Array& a = v.as_array();
      if (!a.empty()) prefetch_bytes(a.data(), a.size() * sizeof(Value));
      return;
    }
    case Kind::Object: {
      const Object& o = v.as_object();
      if (!o.empty()) prefetch_bytes(&*o.begin(), o.size() * sizeof(Object::Member));
      return;
    }
    default: return;
  }
}

char* put_compact(Sink& out, char* p, const Value& v) {
  switch (v.kind()) {
    case Kind::Null:
      p = out.room(p, 4);
      std::memcpy(p, "null", 4);
      return p + 4;
    case Kind::Bool:
      p = out.room(p, 5);
      if (v.as_bool()) {
        std::memcpy(p, "true", 4);
        return p + 4;
      }
      std::memcpy(p, "false", 5);
      return p + 5;
    case Kind::Unsigned:
      p = out.room(p, 24);
      return std::to_chars(p, p + 24, v.as_unsigned()).ptr;
    case Kind::Negative:
      p = out.room(p, 24);
      return std::to_chars(p, p + 24, v.as_negative()).ptr;
    case Kind::Double: return f64_chars(out.room(p, 40), v.as_double_value());
    case Kind::String: return put_string(out, p, v.as_string());
    case Kind::Array: {
      const Array& a = v.as_array();
      p = out.room(p, 1);
      *p++ = '[';
      for (std::size_t i = 0; i < a.size(); ++i) {
        if (i + 1 < a.size()) prefetch_contents(a[i + 1]);
        if (i != 0) {
          p = out.room(p, 1);
          *p++ = ',';
        }
        p = put_compact(out, p, a[i]);
      }
      p = out.room(p, 1);
      *p++ = ']';
      return p;
    }
    case Kind::Object: {
      const Object& o = v.as_object();
      for (const auto& m : o) prefetch_contents(m.second);
      p = out.room(p, 1);
      *p++ = '{';
      bool first = true;
      for (const auto& [k, e] : o) {
        if (!first) {
          p = out.room(p, 1);
          *p++ = ',';
        }
        first = false;
        p = put_string(out, p, k, ':');
        p = put_compact(out, p, e);
      }
      p = out.room(p, 1);
      *p++ = '}';
      return p;
    }
  }
  return p;
}

}  // namespace

void write_string(std::string& out, std::string_view s) {
  Sink sink(out);
  sink.finish(put_string(sink, sink.begin(), s));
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
  char buf[40];
  out.append(buf, f64_chars(buf, v));
}

std::string format_f64(double v) {
  std::string s;
  write_f64(s, v);
  return s;
}

void write_compact(std::string& out, const Value& v) {
  Sink sink(out);
  sink.finish(put_compact(sink, sink.begin(), v));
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
