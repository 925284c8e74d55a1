#include "json/reader.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <memory>
#include <tuple>
#include <utility>
#include <vector>

#include "json/utf8.h"

namespace json {

namespace msg {
constexpr const char* kEofValue = "EOF while parsing a value";
constexpr const char* kEofList = "EOF while parsing a list";
constexpr const char* kEofObject = "EOF while parsing an object";
constexpr const char* kEofString = "EOF while parsing a string";
constexpr const char* kExpectedColon = "expected `:`";
constexpr const char* kExpectedListEnd = "expected `,` or `]`";
constexpr const char* kExpectedObjectEnd = "expected `,` or `}`";
constexpr const char* kExpectedIdent = "expected ident";
constexpr const char* kExpectedValue = "expected value";
constexpr const char* kKeyString = "key must be a string";
constexpr const char* kInvalidEscape = "invalid escape";
constexpr const char* kInvalidNumber = "invalid number";
constexpr const char* kOutOfRange = "number out of range";
constexpr const char* kInvalidUnicode = "invalid unicode code point";
constexpr const char* kControl = "control character (\\u0000-\\u001F) found while parsing a string";
constexpr const char* kLoneSurrogate = "lone leading surrogate in hex escape";
constexpr const char* kHexEnd = "unexpected end of hex escape";
constexpr const char* kTrailingComma = "trailing comma";
constexpr const char* kTrailingChars = "trailing characters";
constexpr const char* kRecursion = "recursion limit exceeded";
}  // namespace msg

namespace {

constexpr bool is_digit(int c) { return c >= '0' && c <= '9'; }

constexpr int hex_val(unsigned char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// The reader's own messages are syntax errors, those about an early end of
// the text EOF errors; any other text (a record reader's) is about the data.
ErrorKind kind_of(std::string_view message) {
  if (message.starts_with("EOF while parsing")) return ErrorKind::Eof;
  static constexpr std::string_view kSyntax[] = {
      msg::kExpectedColon, msg::kExpectedListEnd, msg::kExpectedObjectEnd, msg::kExpectedIdent,
      msg::kExpectedValue, msg::kKeyString,       msg::kInvalidEscape,     msg::kInvalidNumber,
      msg::kOutOfRange,    msg::kInvalidUnicode,  msg::kControl,           msg::kLoneSurrogate,
      msg::kHexEnd,        msg::kTrailingComma,   msg::kTrailingChars,     msg::kRecursion};
  for (std::string_view m : kSyntax)
    if (message == m) return ErrorKind::Syntax;
  return ErrorKind::Data;
}

// Positions are worked out only here, once an error is found: the line is
// one more than the newlines before the offset, the column the bytes since
// the last of them.
Error at_offset(const char* p, std::size_t offset, std::string message) {
  const char* nl = static_cast<const char*>(memrchr(p, '\n', offset));
  std::size_t start_of_line = nl ? static_cast<std::size_t>(nl - p) + 1 : 0;
  std::uint64_t line = 1;
  for (const char* q = p; (q = static_cast<const char*>(std::memchr(q, '\n', p + start_of_line - q))) != nullptr; ++q)
    ++line;
  const ErrorKind kind = kind_of(message);
  return Error{std::move(message), line, offset - start_of_line, kind};
}

}  // namespace

Error Reader::error(std::string message) const { return at_offset(p_, i_, std::move(message)); }

Error Reader::peek_error(std::string message) const {
  return at_offset(p_, std::min(n_, i_ + 1), std::move(message));
}

Error Reader::fix_position(Error e) const {
  if (e.line != 0) return e;
  Error placed = error(std::move(e.message));
  placed.kind = e.kind;  // the place is added, the kind of fault stays
  return placed;
}

int Reader::skip_ws_and_peek() {
  i_ = scan::skip_ws(p_, i_, n_);
  return peek();
}

Result<void> Reader::parse_ident(std::string_view rest) {
  for (char expected : rest) {
    if (i_ >= n_) return std::unexpected(error(msg::kEofValue));
    if (p_[i_++] != expected) return std::unexpected(error(msg::kExpectedIdent));
  }
  return {};
}

// ---------------------------------------------------------------- numbers

Result<Number> Reader::parse_integer(bool positive) {
  const std::size_t start = positive ? i_ : i_ - 1;  // include the sign
  if (i_ >= n_) return std::unexpected(error(msg::kEofValue));
  unsigned char c = static_cast<unsigned char>(p_[i_++]);
  std::uint64_t significand = 0;
  if (c == '0') {
    if (is_digit(peek())) return std::unexpected(peek_error(msg::kInvalidNumber));
  } else if (c >= '1' && c <= '9') {
    significand = c - '0';
    std::size_t i = i_;
    for (; i < n_ && is_digit(static_cast<unsigned char>(p_[i])); ++i) {
      std::uint64_t digit = static_cast<std::uint64_t>(p_[i] - '0');
      if (significand > (UINT64_MAX - digit) / 10) {
        // Too long for 64 bits: the rest is read as a double.
        i_ = i;
        while (is_digit(peek())) eat();
        return parse_decimal_tail(positive, start);
      }
      significand = significand * 10 + digit;
    }
    i_ = i;
  } else {
    return std::unexpected(error(msg::kInvalidNumber));
  }
  int next = peek();
  if (next == '.' || next == 'e' || next == 'E') return parse_decimal_tail(positive, start);
  if (positive) return Number::of_unsigned(significand);
  if (significand == 0 || significand > static_cast<std::uint64_t>(INT64_MAX) + 1) {
    // "-0" and negatives below the signed range are doubles.
    return Number::of_double(-static_cast<double>(significand));
  }
  return Number{Number::Type::Negative, 0, static_cast<std::int64_t>(0 - significand), 0.0};
}

// Reads an optional fraction and exponent after the integer digits and
// converts the whole number text from 'start' to a double.
Result<Number> Reader::parse_decimal_tail(bool positive, std::size_t start) {
  bool nonzero = false;
  for (std::size_t k = start; k < i_; ++k)
    if (p_[k] >= '1' && p_[k] <= '9') nonzero = true;
  if (peek() == '.') {
    eat();
    bool any = false;
    while (is_digit(peek())) {
      if (p_[i_] != '0') nonzero = true;
      eat();
      any = true;
    }
    if (!any) return std::unexpected(peek_error(peek() == -1 ? msg::kEofValue : msg::kInvalidNumber));
  }
  std::size_t end = i_;
  if (peek() == 'e' || peek() == 'E') {
    eat();
    bool positive_exp = true;
    if (peek() == '+') eat();
    else if (peek() == '-') {
      positive_exp = false;
      eat();
    }
    if (i_ >= n_) return std::unexpected(error(msg::kEofValue));
    if (!is_digit(static_cast<unsigned char>(p_[i_++]))) return std::unexpected(error(msg::kInvalidNumber));
    std::int64_t exp = p_[i_ - 1] - '0';
    while (is_digit(peek())) {
      exp = exp * 10 + (p_[i_] - '0');
      eat();
      if (exp > INT32_MAX) {
        // An exponent beyond 32 bits: out of range upwards, zero downwards.
        if (nonzero && positive_exp) return std::unexpected(error(msg::kOutOfRange));
        while (is_digit(peek())) eat();
        return Number::of_double(positive ? 0.0 : -0.0);
      }
    }
    end = i_;
  }
  double v = 0.0;
  auto r = std::from_chars(p_ + start, p_ + end, v);
  if (r.ec == std::errc::result_out_of_range) {
    std::string copy(p_ + start, end - start);
    v = std::strtod(copy.c_str(), nullptr);
  }
  if (std::isinf(v)) return std::unexpected(error(msg::kOutOfRange));
  return Number::of_double(v);
}

Result<void> Reader::skip_number() {
  if (i_ >= n_) {
    return std::unexpected(error(msg::kInvalidNumber));
  }
  unsigned char c = static_cast<unsigned char>(p_[i_++]);
  if (c == '0') {
    if (is_digit(peek())) return std::unexpected(peek_error(msg::kInvalidNumber));
  } else if (c >= '1' && c <= '9') {
    while (is_digit(peek())) eat();
  } else {
    return std::unexpected(error(msg::kInvalidNumber));
  }
  if (peek() == '.') {
    eat();
    bool any = false;
    while (is_digit(peek())) {
      eat();
      any = true;
    }
    if (!any) return std::unexpected(peek_error(msg::kInvalidNumber));
  }
  if (peek() == 'e' || peek() == 'E') {
    eat();
    if (peek() == '+' || peek() == '-') eat();
    if (i_ >= n_ || !is_digit(static_cast<unsigned char>(p_[i_++]))) return std::unexpected(error(msg::kInvalidNumber));
    while (is_digit(peek())) eat();
  }
  return {};
}

// ---------------------------------------------------------------- strings

Result<std::uint16_t> Reader::decode_hex_escape() {
  if (n_ - i_ < 4) {
    i_ = n_;
    return std::unexpected(error(msg::kEofString));
  }
  int v = 0;
  bool ok = true;
  for (int k = 0; k < 4; ++k) {
    int h = hex_val(static_cast<unsigned char>(p_[i_ + k]));
    if (h < 0) ok = false;
    v = (v << 4) | (h & 0xf);
  }
  i_ += 4;
  if (!ok) return std::unexpected(error(msg::kInvalidEscape));
  return static_cast<std::uint16_t>(v);
}

Result<void> Reader::parse_unicode_escape() {
  auto n = decode_hex_escape();
  if (!n) return std::unexpected(n.error());
  std::uint32_t n1 = *n;
  if (n1 >= 0xDC00 && n1 <= 0xDFFF) return std::unexpected(error(msg::kLoneSurrogate));
  if (n1 < 0xD800 || n1 > 0xDBFF) {
    append_utf8(scratch_, n1);
    return {};
  }
  for (char expected : {'\\', 'u'}) {
    if (i_ >= n_) return std::unexpected(error(msg::kEofString));
    if (p_[i_++] != expected) return std::unexpected(error(msg::kHexEnd));
  }
  auto n2 = decode_hex_escape();
  if (!n2) return std::unexpected(n2.error());
  if (*n2 < 0xDC00 || *n2 > 0xDFFF) return std::unexpected(error(msg::kLoneSurrogate));
  append_utf8(scratch_, (((n1 - 0xD800) << 10) | (*n2 - 0xDC00)) + 0x10000);
  return {};
}

Result<void> Reader::parse_escape() {
  if (i_ >= n_) return std::unexpected(error(msg::kEofString));
  char c = p_[i_++];
  switch (c) {
    case '"': scratch_ += '"'; break;
    case '\\': scratch_ += '\\'; break;
    case '/': scratch_ += '/'; break;
    case 'b': scratch_ += '\b'; break;
    case 'f': scratch_ += '\f'; break;
    case 'n': scratch_ += '\n'; break;
    case 'r': scratch_ += '\r'; break;
    case 't': scratch_ += '\t'; break;
    case 'u': return parse_unicode_escape();
    default: return std::unexpected(error(msg::kInvalidEscape));
  }
  return {};
}

Result<std::string_view> Reader::parse_string_exact() {
  std::size_t run = i_;
  bool escaped = false;
  bool non_ascii = false;
  for (;;) {
    const scan::StringStop stop = scan::find_string_stop(p_, i_, n_);
    i_ = stop.at;
    non_ascii |= stop.non_ascii;
    if (i_ >= n_) return std::unexpected(error(msg::kEofString));
    char c = p_[i_];
    if (c == '"') {
      std::string_view out;
      if (!escaped) {
        out = std::string_view(p_ + run, i_ - run);
      } else {
        scratch_.append(p_ + run, i_ - run);
        out = scratch_;
      }
      ++i_;
      // Plain ASCII text is valid as it stands.
      if (check_utf8_ && (escaped || non_ascii) && !is_valid_utf8(out))
        return std::unexpected(error(msg::kInvalidUnicode));
      return out;
    }
    if (c == '\\') {
      if (!escaped) {
        scratch_.clear();
        escaped = true;
      }
      scratch_.append(p_ + run, i_ - run);
      ++i_;
      if (auto r = parse_escape(); !r) return std::unexpected(r.error());
      run = i_;
      continue;
    }
    ++i_;
    return std::unexpected(error(msg::kControl));
  }
}

Result<void> Reader::skip_string() {
  for (;;) {
    i_ = scan::find_string_stop(p_, i_, n_).at;
    if (i_ >= n_) return std::unexpected(error(msg::kEofString));
    char c = p_[i_++];
    if (c == '"') return {};
    if (c != '\\') return std::unexpected(error(msg::kControl));
    if (i_ >= n_) return std::unexpected(error(msg::kEofString));
    char e = p_[i_++];
    switch (e) {
      case '"': case '\\': case '/': case 'b': case 'f': case 'n': case 'r': case 't': break;
      case 'u':
        if (auto r = decode_hex_escape(); !r) return std::unexpected(r.error());
        break;
      default: return std::unexpected(error(msg::kInvalidEscape));
    }
  }
}

// ---------------------------------------------------------------- skipping

Result<void> Reader::skip_value() {
  std::vector<char> stack;  // open brackets of the skipped value
  char enclosing = 0;
  for (;;) {
    int c = peek_ws();
    if (c == -1) return std::unexpected(peek_error(msg::kEofValue));
    char frame = 0;
    switch (c) {
      case 'n': eat(); if (auto r = parse_ident("ull"); !r) return r; break;
      case 't': eat(); if (auto r = parse_ident("rue"); !r) return r; break;
      case 'f': eat(); if (auto r = parse_ident("alse"); !r) return r; break;
      case '-': eat(); if (auto r = skip_number(); !r) return r; break;
      case '"': eat(); if (auto r = skip_string(); !r) return r; break;
      case '[': case '{':
        if (enclosing) stack.push_back(enclosing);
        enclosing = 0;
        eat();
        frame = static_cast<char>(c);
        break;
      default:
        if (is_digit(c)) {
          if (auto r = skip_number(); !r) return r;
          break;
        }
        return std::unexpected(peek_error(msg::kExpectedValue));
    }
    bool accept_comma;
    if (frame) {
      accept_comma = false;
    } else if (enclosing) {
      frame = enclosing;
      enclosing = 0;
      accept_comma = true;
    } else if (!stack.empty()) {
      frame = stack.back();
      stack.pop_back();
      accept_comma = true;
    } else {
      return {};
    }
    for (;;) {
      int d = peek_ws();
      if (d == ',' && accept_comma) {
        eat();
        break;
      }
      if ((d == ']' && frame == '[') || (d == '}' && frame == '{')) {
        eat();
        if (stack.empty()) return {};
        frame = stack.back();
        stack.pop_back();
        accept_comma = true;
        continue;
      }
      if (d == -1) return std::unexpected(peek_error(frame == '[' ? msg::kEofList : msg::kEofObject));
      if (accept_comma) return std::unexpected(peek_error(frame == '[' ? msg::kExpectedListEnd : msg::kExpectedObjectEnd));
      break;
    }
    if (frame == '{') {
      int d = peek_ws();
      if (d == -1) return std::unexpected(peek_error(msg::kEofObject));
      if (d != '"') return std::unexpected(peek_error(msg::kKeyString));
      eat();
      if (auto r = skip_string(); !r) return r;
      d = peek_ws();
      if (d == -1) return std::unexpected(peek_error(msg::kEofObject));
      if (d != ':') return std::unexpected(peek_error(msg::kExpectedColon));
      eat();
    }
    enclosing = frame;
  }
}

// ---------------------------------------------------------------- structure

Result<void> Reader::enter_exact() {
  if (--depth_ == 0) return std::unexpected(peek_error(msg::kRecursion));
  return {};
}

Result<bool> Reader::has_next_element_exact(bool& first) {
  int c = peek_ws();
  if (c == -1) return std::unexpected(peek_error(msg::kEofList));
  if (c == ']') return false;
  if (first) {
    first = false;
    return true;
  }
  if (c != ',') return std::unexpected(peek_error(msg::kExpectedListEnd));
  eat();
  c = peek_ws();
  if (c == ']') return std::unexpected(peek_error(msg::kTrailingComma));
  if (c == -1) return std::unexpected(peek_error(msg::kEofValue));
  return true;
}

Result<bool> Reader::has_next_key_exact(bool& first) {
  int c = peek_ws();
  if (c == -1) return std::unexpected(peek_error(msg::kEofObject));
  if (c == '}') return false;
  if (first) {
    first = false;
    if (c == '"') return true;
    return std::unexpected(peek_error(msg::kKeyString));
  }
  if (c != ',') return std::unexpected(peek_error(msg::kExpectedObjectEnd));
  eat();
  c = peek_ws();
  if (c == '"') return true;
  if (c == '}') return std::unexpected(peek_error(msg::kTrailingComma));
  if (c == -1) return std::unexpected(peek_error(msg::kEofValue));
  return std::unexpected(peek_error(msg::kKeyString));
}

Result<void> Reader::parse_colon_exact() {
  int c = peek_ws();
  if (c == ':') {
    eat();
    return {};
  }
  if (c == -1) return std::unexpected(peek_error(msg::kEofObject));
  return std::unexpected(peek_error(msg::kExpectedColon));
}

Result<void> Reader::end_seq_exact() {
  int c = peek_ws();
  if (c == ']') {
    eat();
    return {};
  }
  if (c == ',') {
    eat();
    if (peek_ws() == ']') return std::unexpected(peek_error(msg::kTrailingComma));
    return std::unexpected(peek_error(msg::kTrailingChars));
  }
  if (c == -1) return std::unexpected(peek_error(msg::kEofList));
  return std::unexpected(peek_error(msg::kTrailingChars));
}

Result<void> Reader::end_map_exact() {
  int c = peek_ws();
  if (c == '}') {
    eat();
    return {};
  }
  if (c == ',') return std::unexpected(peek_error(msg::kTrailingComma));
  if (c == -1) return std::unexpected(peek_error(msg::kEofObject));
  return std::unexpected(peek_error(msg::kTrailingChars));
}

Result<void> Reader::end() {
  if (peek_ws() != -1) return std::unexpected(peek_error(msg::kTrailingChars));
  return {};
}

// ---------------------------------------------------------------- values

Error Reader::peek_invalid_type(std::string_view expected) {
  int c = peek_ws();
  std::string found;
  switch (c) {
    case 'n':
      eat();
      if (auto r = parse_ident("ull"); !r) return r.error();
      found = "null";
      break;
    case 't':
      eat();
      if (auto r = parse_ident("rue"); !r) return r.error();
      found = found_bool(true);
      break;
    case 'f':
      eat();
      if (auto r = parse_ident("alse"); !r) return r.error();
      found = found_bool(false);
      break;
    case '"': {
      eat();
      auto s = parse_string();
      if (!s) return s.error();
      found = found_string(*s);
      break;
    }
    case '[': found = "sequence"; break;
    case '{': found = "map"; break;
    default: {
      if (c == '-' || is_digit(c)) {
        bool positive = c != '-';
        if (!positive) eat();
        auto num = parse_number(positive);
        if (!num) return num.error();
        switch (num->type) {
          case Number::Type::Unsigned: found = found_unsigned(num->u); break;
          case Number::Type::Negative: found = found_signed(num->i); break;
          case Number::Type::Double: found = found_float(num->d); break;
        }
        break;
      }
      return peek_error(msg::kExpectedValue);
    }
  }
  return fix_position(Error{invalid_type(found, expected), 0, 0});
}

namespace {

// Builds value trees in two steps per array or object: its values are first
// noted as small plain records (scalars by value, text by position, finished
// containers by their place on a stack), and once its end is found it is
// allocated at its final size, members in key order, and every value and key
// is constructed there directly, never moved.
class TreeBuilder {
 public:
  // `pos` and `depth` are the reader's own position and nesting budget.
  TreeBuilder(Reader& r, std::string_view input, std::size_t& pos, std::uint8_t& depth, bool check_utf8,
              const std::string& escaped)
      : r_(r), input_(input), p_(input.data()), n_(input.size()), i_(pos), depth_(depth),
        check_utf8_(check_utf8), escaped_(escaped) {}

  TreeBuilder(const TreeBuilder&) = delete;
  TreeBuilder& operator=(const TreeBuilder&) = delete;
  ~TreeBuilder() {
    if (arena_) {
      arena_->close();
      arena_->drop();
    }
  }

  Result<Value> value() {
    std::size_t pos = i_;
    Item item;
    const bool ok = read(item, pos);
    i_ = pos;
    if (!ok) return std::unexpected(std::move(err_));
    Value out;
    emit(item, [&](auto&& x) -> Value& { return out = Value(std::forward<decltype(x)>(x)); });
    return out;
  }

 private:
  // A value waiting for its place.
  struct Item {
    Kind kind = Kind::Null;
    bool side = false;  // String: the text is in side_ at `at`
    bool flag = false;  // Bool
    union {
      std::uint64_t u;
      std::int64_t i;
      double d;
      const char* ptr;  // String in the input
      std::size_t at;   // String in side_; Array or Object: place on its stack
    };
    std::size_t len = 0;  // String
    Item() : u(0) {}
  };

  struct Entry {
    std::uint64_t prefix;  // the key's first eight bytes, big-endian, zero-padded
    const char* key_ptr;   // in the input, or null when the key is in side_
    std::size_t key_at;
    std::size_t key_len;
    Item value;
  };

  // Stack heights when a container starts, restored when it ends.
  struct Marks {
    std::size_t items, entries, arrays, objects, side;
  };

  Marks marks() const { return {items_.size(), entries_.size(), arrays_.size(), objects_.size(), side_.size()}; }
  // Most containers hold no other and no escaped text: no call for those.
  void restore(const Marks& m) {
    items_.resize(m.items);
    entries_.resize(m.entries);
    if (arrays_.size() != m.arrays) arrays_.erase(arrays_.begin() + static_cast<std::ptrdiff_t>(m.arrays), arrays_.end());
    if (objects_.size() != m.objects)
      objects_.erase(objects_.begin() + static_cast<std::ptrdiff_t>(m.objects), objects_.end());
    if (side_.size() != m.side) side_.resize(m.side);
  }

  template <class T>
  TreeAlloc<T> tree_alloc() {
    if (!arena_) arena_ = TreeArena::create();
    return TreeAlloc<T>(arena_);
  }

  bool in_scratch(std::string_view s) const { return !s.empty() && s.data() == escaped_.data(); }


  std::uint64_t prefix_of(std::string_view k) const {
    std::uint64_t w = 0;
    if constexpr (std::endian::native == std::endian::little) {
      const char* end = input_.data() + input_.size();
      if (k.size() >= 8) {
        std::memcpy(&w, k.data(), 8);
        return std::byteswap(w);
      }
      if (!in_scratch(k) && end - k.data() >= 8) {
        // Bytes after a short key in the input are there to read; mask them off.
        std::memcpy(&w, k.data(), 8);
        w &= (std::uint64_t{1} << (8 * k.size())) - 1;
        return std::byteswap(w);
      }
    }
    for (std::size_t j = 0; j < 8; ++j)
      w = (w << 8) | (j < k.size() ? static_cast<unsigned char>(k[j]) : 0u);
    return w;
  }

  std::string_view key(const Entry& e) const {
    return {e.key_ptr ? e.key_ptr : side_.data() + e.key_at, e.key_len};
  }
  // Same order as key_less on the keys: prefixes that differ decide it.
  bool less(const Entry& a, const Entry& b) const {
    if (a.prefix != b.prefix) return a.prefix < b.prefix;
    return key_less(key(a), key(b));
  }

  // ---- token steps over a cursor held in a local of the caller (kept in a
  // register, not in the reader). The common case is done inline; anything
  // else goes back to where the step began and is left to the reader, so
  // that results, messages and positions stay exactly the reader's. On
  // failure a step stores the error in err_ and returns false.

  bool fail(Error e) {
    err_ = std::move(e);
    return false;
  }

  // Lets the reader take the step from `pos`; `pos` follows it.
  template <class Step>
  auto by_reader(std::size_t& pos, Step&& step) {
    i_ = pos;
    auto r = step();
    pos = i_;
    return r;
  }

  [[gnu::always_inline]] int peek_ws(std::size_t& pos) const {
    std::size_t i = pos;
    // Usually no whitespace at all; every whitespace byte is <= ' '.
    if (i < n_ && static_cast<unsigned char>(p_[i]) > ' ') return static_cast<unsigned char>(p_[i]);
    pos = i = scan::skip_ws(p_, i, n_);
    return i < n_ ? static_cast<unsigned char>(p_[i]) : -1;
  }

  bool peek_error(std::size_t pos, const char* message) {
    i_ = pos;
    return fail(r_.peek_error(message));
  }

  bool enter(std::size_t& pos) {
    if (depth_ > 1) {
      --depth_;
      return true;
    }
    auto r = by_reader(pos, [&] { return r_.enter(); });
    return r ? true : fail(r.error());
  }
  void leave() { ++depth_; }

  // 1 when an element follows, 0 at the end, -1 on failure.
  int has_next_element(bool& first, std::size_t& pos) {
    const std::size_t start = pos;
    int c = peek_ws(pos);
    if (c == ']') return 0;
    if (first) {
      if (c != -1) {
        first = false;
        return 1;
      }
    } else if (c == ',') {
      ++pos;
      c = peek_ws(pos);
      if (c != ']' && c != -1) return 1;
    }
    pos = start;
    auto r = by_reader(pos, [&] { return r_.has_next_element(first); });
    if (!r) {
      fail(r.error());
      return -1;
    }
    return *r ? 1 : 0;
  }

  // 1 when a key follows, 0 at the end, -1 on failure.
  int has_next_key(bool& first, std::size_t& pos) {
    const std::size_t start = pos;
    int c = peek_ws(pos);
    if (c == '}') return 0;
    if (first) {
      if (c == '"') {
        first = false;
        return 1;
      }
    } else if (c == ',') {
      ++pos;
      if (peek_ws(pos) == '"') return 1;
    }
    pos = start;
    auto r = by_reader(pos, [&] { return r_.has_next_key(first); });
    if (!r) {
      fail(r.error());
      return -1;
    }
    return *r ? 1 : 0;
  }

  // A string body after its opening quote.
  [[gnu::always_inline]] bool parse_string(std::string_view& out, std::size_t& pos) {
    const scan::StringStop stop = scan::find_string_stop(p_, pos, n_);
    if (stop.at < n_ && p_[stop.at] == '"') {
      out = std::string_view(p_ + pos, stop.at - pos);
      if (!stop.non_ascii || !check_utf8_ || is_valid_utf8(out)) {
        pos = stop.at + 1;
        return true;
      }
    }
    auto r = by_reader(pos, [&] { return r_.parse_string(); });
    if (!r) return fail(r.error());
    out = *r;
    return true;
  }

  bool parse_colon(std::size_t& pos) {
    if (peek_ws(pos) == ':') {
      ++pos;
      return true;
    }
    auto r = by_reader(pos, [&] { return r_.parse_colon(); });
    return r ? true : fail(r.error());
  }

  Result<void> end_seq(std::size_t& pos) {
    if (peek_ws(pos) == ']') {
      ++pos;
      return {};
    }
    return by_reader(pos, [&] { return r_.end_seq(); });
  }

  Result<void> end_map(std::size_t& pos) {
    if (peek_ws(pos) == '}') {
      ++pos;
      return {};
    }
    return by_reader(pos, [&] { return r_.end_map(); });
  }

  // A literal whose first byte is next.
  bool literal(std::string_view word, std::size_t& pos) {
    if (n_ - pos >= word.size() && std::memcmp(p_ + pos, word.data(), word.size()) == 0) {
      pos += word.size();
      return true;
    }
    ++pos;
    auto r = by_reader(pos, [&] { return r_.parse_ident(word.substr(1)); });
    return r ? true : fail(r.error());
  }

  // A number whose first byte ('-' or a digit) is next. Integers of up to
  // nineteen digits, and decimals of up to fifteen digits whose power of ten
  // is within 22 (exact in a double, so one correctly rounded multiply or
  // divide gives what the reader's conversion gives), are read here; the
  // rest by the reader.
  [[gnu::always_inline]] bool number(Item& item, std::size_t& pos) {
    static constexpr double kPow10[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                                        1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
    const bool negative = p_[pos] == '-';
    const std::size_t digits = pos + negative;
    std::size_t k = digits;
    std::uint64_t v = 0;
    auto digit_at = [&](std::size_t j) { return j < n_ && is_digit(static_cast<unsigned char>(p_[j])); };
    if (k < n_ && p_[k] >= '1' && p_[k] <= '9') {
      while (digit_at(k) && k - digits < 19) v = v * 10 + static_cast<unsigned>(p_[k++] - '0');
    } else if (k < n_ && p_[k] == '0') {
      ++k;
    }
    if (k > digits && !digit_at(k)) {
      const int next = k < n_ ? static_cast<unsigned char>(p_[k]) : -1;
      if (next != '.' && next != 'e' && next != 'E') {
        if (!negative) {
          item.kind = Kind::Unsigned;
          item.u = v;
          pos = k;
          return true;
        }
        if (v == 0) {  // "-0"
          item.kind = Kind::Double;
          item.d = -0.0;
          pos = k;
          return true;
        }
        if (v <= static_cast<std::uint64_t>(INT64_MAX) + 1) {
          item.kind = Kind::Negative;
          item.i = static_cast<std::int64_t>(0 - v);
          pos = k;
          return true;
        }
      } else if (k - digits <= 15) {
        std::size_t count = k - digits;
        std::size_t j = k;
        int exp10 = 0;
        bool ok = true;
        if (p_[j] == '.') {
          ++j;
          ok = digit_at(j);
          while (ok && digit_at(j) && count < 15) {
            v = v * 10 + static_cast<unsigned>(p_[j++] - '0');
            ++count;
            --exp10;
          }
          ok = ok && !digit_at(j);
        }
        if (ok && j < n_ && (p_[j] == 'e' || p_[j] == 'E')) {
          ++j;
          const bool minus = j < n_ && p_[j] == '-';
          if (j < n_ && (p_[j] == '-' || p_[j] == '+')) ++j;
          int e = 0;
          const std::size_t first = j;
          while (digit_at(j) && j - first < 3) e = e * 10 + (p_[j++] - '0');
          ok = j > first && !digit_at(j);
          exp10 += minus ? -e : e;
        }
        if (ok && exp10 >= -22 && exp10 <= 22) {
          const double m = static_cast<double>(v);
          double d = exp10 >= 0 ? m * kPow10[exp10] : m / kPow10[-exp10];
          item.kind = Kind::Double;
          item.d = negative ? -d : d;
          pos = j;
          return true;
        }
      }
    }
    if (negative) ++pos;
    auto num = by_reader(pos, [&] { return r_.parse_number(!negative); });
    if (!num) return fail(num.error());
    switch (num->type) {
      case Number::Type::Unsigned: item.kind = Kind::Unsigned; item.u = num->u; break;
      case Number::Type::Negative: item.kind = Kind::Negative; item.i = num->i; break;
      case Number::Type::Double: item.kind = Kind::Double; item.d = num->d; break;
    }
    return true;
  }

  // Passes the item to `put` as the argument of a Value constructor.
  template <class Put>
  void emit(Item& item, Put&& put) {
    switch (item.kind) {
      case Kind::Null: put(nullptr); return;
      case Kind::Bool: put(item.flag); return;
      case Kind::Unsigned: put(item.u); return;
      case Kind::Negative: put(Number{Number::Type::Negative, 0, item.i, 0.0}); return;
      case Kind::Double: put(item.d); return;
      case Kind::String:
        put(std::string_view(item.side ? side_.data() + item.at : item.ptr, item.len));
        return;
      case Kind::Array: put(std::move(arrays_[item.at])); return;
      case Kind::Object: put(std::move(objects_[item.at])); return;
    }
  }

  // One value into `item`: scalars here, arrays and objects through a call.
  [[gnu::always_inline]] bool read(Item& item, std::size_t& pos) {
    int c = peek_ws(pos);
    switch (c) {
      case -1: return peek_error(pos, msg::kEofValue);
      case 'n':
        if (!literal("null", pos)) return false;
        item.kind = Kind::Null;
        return true;
      case 't':
        if (!literal("true", pos)) return false;
        item.kind = Kind::Bool;
        item.flag = true;
        return true;
      case 'f':
        if (!literal("false", pos)) return false;
        item.kind = Kind::Bool;
        item.flag = false;
        return true;
      case '"': {
        ++pos;
        std::string_view s;
        if (!parse_string(s, pos)) return false;
        item.kind = Kind::String;
        item.len = s.size();
        if (in_scratch(s)) {
          item.side = true;
          item.at = side_.size();
          side_.append(s);
        } else {
          item.ptr = s.data();
        }
        return true;
      }
      case '[':
      case '{': {
        const std::size_t end = container(c, pos);
        if (end == kFailed) {
          pos = i_;
          return false;
        }
        pos = end;
        // The finished container is on top of its stack.
        item.kind = c == '[' ? Kind::Array : Kind::Object;
        item.at = (c == '[' ? arrays_.size() : objects_.size()) - 1;
        return true;
      }
      default:
        if (c == '-' || is_digit(c)) return number(item, pos);
        return peek_error(pos, msg::kExpectedValue);
    }
  }

  static constexpr std::size_t kFailed = SIZE_MAX;

  // An array or object from `pos`: where it ends, or kFailed with the reader
  // left where the read stopped.
  [[gnu::noinline]] std::size_t container(int c, std::size_t pos) {
    const bool ok = c == '[' ? array(pos) : object(pos);
    if (!ok) {
      i_ = pos;
      return kFailed;
    }
    return pos;
  }

  // On success the array is on top of arrays_.
  [[gnu::always_inline]] bool array(std::size_t& pos) {
    if (!enter(pos)) return false;
    ++pos;
    const Marks m = marks();
    bool ok = true;
    bool first = true;
    for (;;) {
      const int more = has_next_element(first, pos);
      if (more <= 0) {
        ok = more == 0;
        break;
      }
      Item element;
      if (!read(element, pos)) {
        ok = false;
        break;
      }
      items_.push_back(element);
    }
    leave();
    auto closing = end_seq(pos);
    if (!ok || !closing) {
      restore(m);
      i_ = pos;
      return fail(r_.fix_position(!ok ? std::move(err_) : closing.error()));
    }
    Array out = items_.size() > m.items ? Array(tree_alloc<Value>()) : Array();
    out.reserve(items_.size() - m.items);
    for (std::size_t k = m.items; k < items_.size(); ++k)
      emit(items_[k], [&](auto&& x) -> Value& { return out.emplace_back(std::forward<decltype(x)>(x)); });
    restore(m);
    arrays_.push_back(std::move(out));
    return true;
  }

  // On success the object is on top of objects_.
  [[gnu::always_inline]] bool object(std::size_t& pos) {
    if (!enter(pos)) return false;
    ++pos;
    const Marks m = marks();
    bool ok = true;
    bool first = true;
    for (;;) {
      const int more = has_next_key(first, pos);
      if (more <= 0) {
        ok = more == 0;
        break;
      }
      ++pos;  // the key's opening quote
      std::string_view k;
      if (!parse_string(k, pos)) {
        ok = false;
        break;
      }
      // Text outlives the next string read only in the input.
      Entry e{prefix_of(k), k.data(), 0, k.size(), Item()};
      if (in_scratch(k)) {
        e.key_ptr = nullptr;
        e.key_at = side_.size();
        side_.append(k);
      }
      if (!parse_colon(pos) || !read(e.value, pos)) {
        ok = false;
        break;
      }
      entries_.push_back(e);
    }
    leave();
    auto closing = end_map(pos);
    if (!ok || !closing) {
      restore(m);
      i_ = pos;
      return fail(r_.fix_position(!ok ? std::move(err_) : closing.error()));
    }
    Object out = ordered(m.entries);
    restore(m);
    objects_.push_back(std::move(out));
    return true;
  }

  // Objects of one shape, the same short keys in the same order, tend to
  // repeat; the members picked for one (in key order, of a repeated key the
  // last) serve the next ones without sorting again.
  static constexpr std::size_t kShapeKeys = 32;
  static constexpr std::size_t kShapeSlots = 64;
  struct Shape {
    std::size_t n = 0;  // 0: no shape here yet
    std::size_t kept = 0;
    std::uint64_t prefix[kShapeKeys];
    std::uint8_t len[kShapeKeys];
    std::uint8_t pick[kShapeKeys];
  };

  // Entries from `base` on as an object: key order, of a repeated key the last.
  Object ordered(std::size_t base) {
    Entry* e = entries_.data() + base;
    const std::size_t n = entries_.size() - base;
    Object::Members members = n > 0 ? Object::Members(tree_alloc<Object::Member>()) : Object::Members();
    auto put = [&](Entry& x) {
      emit(x.value, [&](auto&& v) {
        members.emplace_back(std::piecewise_construct, std::forward_as_tuple(key(x)),
                             std::forward_as_tuple(std::forward<decltype(v)>(v)));
      });
    };
    bool sorted = true;
    for (std::size_t i = 1; i < n && sorted; ++i) sorted = less(e[i - 1], e[i]);
    if (sorted) {
      members.reserve(n);
      for (std::size_t i = 0; i < n; ++i) put(e[i]);
      return Object::from_sorted(std::move(members));
    }

    // Keys of up to eight bytes are told apart by prefix and length alone.
    bool short_keys = n <= kShapeKeys;
    std::uint64_t hash = n;
    for (std::size_t i = 0; i < n && short_keys; ++i) {
      short_keys = e[i].key_len <= 8;
      hash = (hash ^ e[i].prefix ^ e[i].key_len) * 0x9e3779b97f4a7c15ull;
    }
    Shape* shape = nullptr;
    if (short_keys) {
      if (!shapes_) shapes_ = std::make_unique_for_overwrite<Shape[]>(kShapeSlots);
      shape = &shapes_[hash >> 58];  // the best mixed bits, one of 64
      bool same = shape->n == n;
      for (std::size_t i = 0; i < n && same; ++i)
        same = shape->prefix[i] == e[i].prefix && shape->len[i] == e[i].key_len;
      if (same) {
        members.reserve(shape->kept);
        for (std::size_t i = 0; i < shape->kept; ++i) put(e[shape->pick[i]]);
        return Object::from_sorted(std::move(members));
      }
    }

    order_.resize(n);
    for (std::size_t i = 0; i < n; ++i) order_[i] = i;
    auto before = [&](std::size_t a, std::size_t b) { return less(e[a], e[b]); };
    // Stable, so that of equal keys the later member stays last and wins.
    if (n <= 32) {
      for (std::size_t i = 1; i < n; ++i) {
        const std::size_t x = order_[i];
        std::size_t j = i;
        for (; j > 0 && before(x, order_[j - 1]); --j) order_[j] = order_[j - 1];
        order_[j] = x;
      }
    } else {
      std::stable_sort(order_.begin(), order_.end(), before);
    }
    // Sorted, so neighbours are equal when not in strict order.
    std::size_t kept = 0;
    for (std::size_t i = 0; i < n; ++i)
      if (i + 1 == n || before(order_[i], order_[i + 1])) order_[kept++] = order_[i];
    if (shape) {
      shape->n = n;
      shape->kept = kept;
      for (std::size_t i = 0; i < n; ++i) {
        shape->prefix[i] = e[i].prefix;
        shape->len[i] = static_cast<std::uint8_t>(e[i].key_len);
      }
      for (std::size_t i = 0; i < kept; ++i) shape->pick[i] = static_cast<std::uint8_t>(order_[i]);
    }
    members.reserve(kept);
    for (std::size_t i = 0; i < kept; ++i) put(e[order_[i]]);
    return Object::from_sorted(std::move(members));
  }

  Reader& r_;
  std::string_view input_;
  const char* p_;
  std::size_t n_;
  std::size_t& i_;  // the reader's position, current whenever the reader acts
  std::uint8_t& depth_;
  bool check_utf8_;
  const std::string& escaped_;  // where the reader puts text with escapes
  std::vector<Item> items_;
  std::vector<Entry> entries_;
  std::vector<Array> arrays_;
  std::vector<Object> objects_;
  std::string side_;  // texts with escapes, kept until their container ends
  std::vector<std::size_t> order_;
  std::unique_ptr<Shape[]> shapes_;
  Error err_;  // why a read failed
  TreeArena* arena_ = nullptr;  // made for the first array or object that has content
};

}  // namespace

Result<Value> Reader::read_value() {
  return TreeBuilder(*this, std::string_view(p_, n_), i_, depth_, check_utf8_, scratch_).value();
}

Result<std::string> Reader::read_string_value_exact(std::string_view expected) {
  int c = peek_ws();
  if (c == -1) return std::unexpected(peek_error(msg::kEofValue));
  if (c != '"') return std::unexpected(peek_invalid_type(expected));
  eat();
  auto s = parse_string();
  if (!s) return std::unexpected(s.error());
  return std::string(*s);
}

Result<bool> Reader::read_bool_exact(std::string_view expected) {
  int c = peek_ws();
  if (c == -1) return std::unexpected(peek_error(msg::kEofValue));
  if (c == 't') {
    eat();
    if (auto r = parse_ident("rue"); !r) return std::unexpected(r.error());
    return true;
  }
  if (c == 'f') {
    eat();
    if (auto r = parse_ident("alse"); !r) return std::unexpected(r.error());
    return false;
  }
  return std::unexpected(peek_invalid_type(expected));
}

Result<Number> Reader::read_number_exact(std::string_view expected) {
  int c = peek_ws();
  if (c == -1) return std::unexpected(peek_error(msg::kEofValue));
  if (c == '-') {
    eat();
    return parse_number(false);
  }
  if (is_digit(c)) return parse_number(true);
  return std::unexpected(peek_invalid_type(expected));
}

Result<Value> parse(std::string_view text) {
  Reader reader(text);
  auto v = reader.read_value();
  if (!v) return v;
  if (auto r = reader.end(); !r) return std::unexpected(r.error());
  return v;
}

}  // namespace json
