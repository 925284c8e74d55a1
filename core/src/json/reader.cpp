#include "json/reader.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstring>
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

// Bytes a string body stops at: the quote, the backslash and control bytes.
constexpr auto kStringStop = [] {
  std::array<bool, 256> t{};
  for (int c = 0; c < 0x20; ++c) t[c] = true;
  t['"'] = true;
  t['\\'] = true;
  return t;
}();

constexpr int hex_val(unsigned char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

Error at_offset(const char* p, std::size_t offset, std::string message) {
  const char* nl = static_cast<const char*>(memrchr(p, '\n', offset));
  std::size_t start_of_line = nl ? static_cast<std::size_t>(nl - p) + 1 : 0;
  std::uint64_t line = 1;
  for (const char* q = p; (q = static_cast<const char*>(std::memchr(q, '\n', p + start_of_line - q))) != nullptr; ++q)
    ++line;
  return Error{std::move(message), line, offset - start_of_line};
}

}  // namespace

Error Reader::error(std::string message) const { return at_offset(p_, i_, std::move(message)); }

Error Reader::peek_error(std::string message) const {
  return at_offset(p_, std::min(n_, i_ + 1), std::move(message));
}

Error Reader::fix_position(Error e) const {
  if (e.line == 0) return error(std::move(e.message));
  return e;
}

int Reader::peek_ws() {
  while (i_ < n_) {
    char c = p_[i_];
    if (c == ' ' || c == '\n' || c == '\t' || c == '\r') ++i_;
    else return static_cast<unsigned char>(c);
  }
  return -1;
}

Result<void> Reader::parse_ident(std::string_view rest) {
  for (char expected : rest) {
    if (i_ >= n_) return std::unexpected(error(msg::kEofValue));
    if (p_[i_++] != expected) return std::unexpected(error(msg::kExpectedIdent));
  }
  return {};
}

// ---------------------------------------------------------------- numbers

Result<Number> Reader::parse_number(bool positive) { return parse_integer(positive); }

Result<Number> Reader::parse_integer(bool positive) {
  const std::size_t start = positive ? i_ : i_ - 1;  // include the sign
  if (i_ >= n_) return std::unexpected(error(msg::kEofValue));
  unsigned char c = static_cast<unsigned char>(p_[i_++]);
  std::uint64_t significand = 0;
  if (c == '0') {
    if (is_digit(peek())) return std::unexpected(peek_error(msg::kInvalidNumber));
  } else if (c >= '1' && c <= '9') {
    significand = c - '0';
    for (;;) {
      int d = peek();
      if (!is_digit(d)) break;
      std::uint64_t digit = static_cast<std::uint64_t>(d - '0');
      if (significand > (UINT64_MAX - digit) / 10) {
        // Too long for 64 bits: the rest is read as a double.
        while (is_digit(peek())) eat();
        return parse_decimal_tail(positive, start);
      }
      eat();
      significand = significand * 10 + digit;
    }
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

Result<std::string_view> Reader::parse_string() {
  std::size_t run = i_;
  bool escaped = false;
  for (;;) {
    while (i_ < n_ && !kStringStop[static_cast<unsigned char>(p_[i_])]) ++i_;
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
      if (check_utf8_ && !is_valid_utf8(out)) return std::unexpected(error(msg::kInvalidUnicode));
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
    while (i_ < n_ && !kStringStop[static_cast<unsigned char>(p_[i_])]) ++i_;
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

Result<void> Reader::enter() {
  if (--depth_ == 0) return std::unexpected(peek_error(msg::kRecursion));
  return {};
}

Result<bool> Reader::has_next_element(bool& first) {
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

Result<bool> Reader::has_next_key(bool& first) {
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

Result<std::string_view> Reader::read_key() {
  eat();
  return parse_string();
}

Result<void> Reader::parse_colon() {
  int c = peek_ws();
  if (c == ':') {
    eat();
    return {};
  }
  if (c == -1) return std::unexpected(peek_error(msg::kEofObject));
  return std::unexpected(peek_error(msg::kExpectedColon));
}

Result<void> Reader::end_seq() {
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

Result<void> Reader::end_map() {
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

Result<Value> Reader::read_value() {
  int c = peek_ws();
  switch (c) {
    case -1: return std::unexpected(peek_error(msg::kEofValue));
    case 'n':
      eat();
      if (auto r = parse_ident("ull"); !r) return std::unexpected(r.error());
      return Value();
    case 't':
      eat();
      if (auto r = parse_ident("rue"); !r) return std::unexpected(r.error());
      return Value(true);
    case 'f':
      eat();
      if (auto r = parse_ident("alse"); !r) return std::unexpected(r.error());
      return Value(false);
    case '"': {
      eat();
      auto s = parse_string();
      if (!s) return std::unexpected(s.error());
      return Value(std::string(*s));
    }
    case '[': {
      if (auto r = enter(); !r) return std::unexpected(r.error());
      eat();
      Array items;
      Result<void> ret;
      bool first = true;
      for (;;) {
        auto more = has_next_element(first);
        if (!more) {
          ret = std::unexpected(more.error());
          break;
        }
        if (!*more) break;
        auto v = read_value();
        if (!v) {
          ret = std::unexpected(v.error());
          break;
        }
        items.push_back(std::move(*v));
      }
      leave();
      auto closing = end_seq();
      if (!ret) return std::unexpected(fix_position(ret.error()));
      if (!closing) return std::unexpected(fix_position(closing.error()));
      return Value(std::move(items));
    }
    case '{': {
      if (auto r = enter(); !r) return std::unexpected(r.error());
      eat();
      std::vector<Object::Member> members;
      Result<void> ret;
      bool first = true;
      for (;;) {
        auto more = has_next_key(first);
        if (!more) {
          ret = std::unexpected(more.error());
          break;
        }
        if (!*more) break;
        auto key = read_key();
        if (!key) {
          ret = std::unexpected(key.error());
          break;
        }
        std::string k(*key);
        if (auto r = parse_colon(); !r) {
          ret = r;
          break;
        }
        auto v = read_value();
        if (!v) {
          ret = std::unexpected(v.error());
          break;
        }
        members.emplace_back(std::move(k), std::move(*v));
      }
      leave();
      auto closing = end_map();
      if (!ret) return std::unexpected(fix_position(ret.error()));
      if (!closing) return std::unexpected(fix_position(closing.error()));
      return Value(Object::from_unsorted(std::move(members)));
    }
    default: {
      if (c == '-' || is_digit(c)) {
        bool positive = c != '-';
        if (!positive) eat();
        auto num = parse_number(positive);
        if (!num) return std::unexpected(num.error());
        return Value(*num);
      }
      return std::unexpected(peek_error(msg::kExpectedValue));
    }
  }
}

Result<std::string> Reader::read_string_value(std::string_view expected) {
  int c = peek_ws();
  if (c == -1) return std::unexpected(peek_error(msg::kEofValue));
  if (c != '"') return std::unexpected(peek_invalid_type(expected));
  eat();
  auto s = parse_string();
  if (!s) return std::unexpected(s.error());
  return std::string(*s);
}

Result<bool> Reader::read_bool(std::string_view expected) {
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

Result<Number> Reader::read_number(std::string_view expected) {
  int c = peek_ws();
  if (c == -1) return std::unexpected(peek_error(msg::kEofValue));
  if (c == '-') {
    eat();
    return parse_number(false);
  }
  if (is_digit(c)) return parse_number(true);
  return std::unexpected(peek_invalid_type(expected));
}

Result<bool> Reader::read_null_if_present() {
  if (peek_ws() != 'n') return false;
  eat();
  if (auto r = parse_ident("ull"); !r) return std::unexpected(r.error());
  return true;
}

Result<Value> parse(std::string_view text) {
  Reader reader(text);
  auto v = reader.read_value();
  if (!v) return v;
  if (auto r = reader.end(); !r) return std::unexpected(r.error());
  return v;
}

}  // namespace json
