#pragma once
// The core's JSON text reader. It works on bytes, one byte of look-ahead, and
// reproduces the system's exact syntax messages and positions: an error found
// at a byte is placed just after that byte, an error about a value just after
// the value (or at the bracket of an array or object), and an error raised by
// a record reader without a position takes the place where the reader stands
// when the error passes out of it.
//
// The token-level steps are inline for their common, valid case and leave
// everything else to an exact step out of line, which starts over from the
// same place; positions are only worked out (from the bytes before the
// offset) once an error is found. The reader's own errors are of kind Syntax,
// or Eof when the text ended early.

#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include "json/error.h"
#include "json/input_scan.h"
#include "json/utf8.h"
#include "json/value.h"

namespace json {

// Parses one whole JSON text into a value tree; only whitespace may follow.
Result<Value> parse(std::string_view text);

class Reader {
 public:
  static constexpr std::uint8_t kNestingBudget = 128;

  explicit Reader(std::string_view input, bool check_utf8 = true)
      : p_(input.data()), n_(input.size()), check_utf8_(check_utf8) {}

  // --- position and error helpers --------------------------------------
  std::size_t offset() const { return i_; }
  std::size_t size() const { return n_; }
  // An error placed at the current offset.
  Error error(std::string message) const;
  // An error placed just after the next byte (or at the end of input).
  Error peek_error(std::string message) const;
  // Gives a position to an error that has none yet.
  Error fix_position(Error e) const;

  // --- token level --------------------------------------------------------
  // Skips whitespace and returns the next byte without consuming it, or -1.
  [[gnu::always_inline]] int peek_ws() {
    // Usually no whitespace at all; every whitespace byte is <= ' '.
    if (i_ < n_ && static_cast<unsigned char>(p_[i_]) > ' ') return static_cast<unsigned char>(p_[i_]);
    return skip_ws_and_peek();
  }
  int peek() const { return i_ < n_ ? static_cast<unsigned char>(p_[i_]) : -1; }
  void eat() { ++i_; }
  // Reads the rest of a literal whose first byte was consumed.
  Result<void> parse_ident(std::string_view rest);
  // Reads a number; the leading '-' (if any) was consumed when !positive.
  Result<Number> parse_number(bool positive) {
    std::uint64_t v;
    if (const std::size_t end = scan::short_integer(p_, i_, n_, v)) {
      i_ = end;
      if (positive) return Number::of_unsigned(v);
      if (v == 0) return Number::of_double(-0.0);
      return Number{Number::Type::Negative, 0, -static_cast<std::int64_t>(v), 0.0};
    }
    return parse_integer(positive);
  }
  // Reads a string body after its opening quote; the text is valid for as
  // long as the reader and its input live and until the next string read.
  [[gnu::always_inline]] Result<std::string_view> parse_string() {
    const scan::StringStop stop = scan::find_string_stop(p_, i_, n_);
    if (stop.at < n_ && p_[stop.at] == '"') {
      const std::string_view out(p_ + i_, stop.at - i_);
      if (!stop.non_ascii || !check_utf8_ || is_valid_utf8(out)) {
        i_ = stop.at + 1;
        return out;
      }
    }
    return parse_string_exact();
  }
  // Verifies the syntax of one value and drops it; uses no nesting budget.
  Result<void> skip_value();
  // Consumes the found value and describes it for "invalid type" (arrays and
  // objects are not consumed); a malformed scalar gives its syntax error.
  Error peek_invalid_type(std::string_view expected);

  // --- nesting --------------------------------------------------------------
  // Takes one level before an array or object: fails at the bracket with
  // "recursion limit exceeded" when none is left.
  Result<void> enter() {
    if (depth_ > 1) {
      --depth_;
      return {};
    }
    return enter_exact();
  }
  void leave() { ++depth_; }
  // Inside the outermost array or object of the text: the rest of the input
  // is its own (only whitespace may follow it).
  bool in_outermost() const { return depth_ == kNestingBudget - 1; }

  // --- arrays and objects ---------------------------------------------------
  // Looking for a next element: true when one follows ('first' is updated).
  [[gnu::always_inline]] Result<bool> has_next_element(bool& first) {
    int c = peek_ws();
    if (c == ']') return false;
    const std::size_t start = i_;
    if (first) {
      if (c != -1) {
        first = false;
        return true;
      }
    } else if (c == ',') {
      eat();
      c = peek_ws();
      if (c != ']' && c != -1) return true;
    }
    i_ = start;
    return has_next_element_exact(first);
  }
  // Looking for a next member key: true when a key string follows.
  [[gnu::always_inline]] Result<bool> has_next_key(bool& first) {
    int c = peek_ws();
    if (c == '}') return false;
    const std::size_t start = i_;
    if (first) {
      if (c == '"') {
        first = false;
        return true;
      }
    } else if (c == ',') {
      eat();
      if (peek_ws() == '"') return true;
    }
    i_ = start;
    return has_next_key_exact(first);
  }
  // Consumes `bytes` when they come next exactly as given (no whitespace
  // skipped): lets a record reader take a key it expects, with its quotes,
  // separator and colon, in one comparison.
  [[gnu::always_inline]] bool take_exact(const char* bytes, std::size_t len) {
    if (n_ - i_ < len || std::memcmp(p_ + i_, bytes, len) != 0) return false;
    i_ += len;
    return true;
  }
  // Reads a member key (the next byte is its opening quote).
  [[gnu::always_inline]] Result<std::string_view> read_key() {
    eat();
    return parse_string();
  }
  [[gnu::always_inline]] Result<void> parse_colon() {
    if (peek_ws() == ':') {
      eat();
      return {};
    }
    return parse_colon_exact();
  }
  // Closing steps after a list or a record's keyed form.
  Result<void> end_seq() {
    if (peek_ws() == ']') {
      eat();
      return {};
    }
    return end_seq_exact();
  }
  Result<void> end_map() {
    if (peek_ws() == '}') {
      eat();
      return {};
    }
    return end_map_exact();
  }
  // After the whole value: only whitespace may follow.
  Result<void> end();

  // --- values -------------------------------------------------------------
  Result<Value> read_value();
  Result<std::string> read_string_value(std::string_view expected = "a string") {
    if (peek_ws() == '"') {
      eat();
      auto s = parse_string();
      if (!s) return std::unexpected(std::move(s.error()));
      return std::string(*s);
    }
    return read_string_value_exact(expected);
  }
  // The same, assigned to `out` (its buffer reused, no temporary string).
  Result<void> read_string_into(std::string& out, std::string_view expected = "a string") {
    if (peek_ws() == '"') {
      eat();
      auto s = parse_string();
      if (!s) return std::unexpected(std::move(s.error()));
      out.assign(s->data(), s->size());
      return {};
    }
    auto s = read_string_value_exact(expected);
    if (!s) return std::unexpected(std::move(s.error()));
    out = std::move(*s);
    return {};
  }
  Result<bool> read_bool(std::string_view expected = "a boolean") {
    const int c = peek_ws();
    if (c == 't' && literal_follows("true")) return true;
    if (c == 'f' && literal_follows("false")) return false;
    return read_bool_exact(expected);
  }
  // An integer or any number, as the field types read them: the expected
  // text names the width ("u8", "i32", "u64", "usize", "f64").
  Result<Number> read_number(std::string_view expected) {
    const int c = peek_ws();
    if (c == '-') {
      eat();
      return parse_number(false);
    }
    if (scan::is_digit(c)) return parse_number(true);
    return read_number_exact(expected);
  }
  // An integer of one to eighteen digits, after whitespace, taken whole into
  // `v`; false with no byte taken for anything else ("-0", a longer number,
  // a fraction or exponent, another value), which read_number then reads.
  [[gnu::always_inline]] bool take_short_integer(std::int64_t& v) {
    const int c = peek_ws();
    const bool negative = c == '-';
    if (!negative && !scan::is_digit(c)) return false;
    std::uint64_t u;
    const std::size_t end = scan::short_integer(p_, i_ + negative, n_, u);
    if (end == 0 || (negative && u == 0)) return false;
    i_ = end;
    v = negative ? -static_cast<std::int64_t>(u) : static_cast<std::int64_t>(u);
    return true;
  }
  // True (and consumed) when the next value is null.
  Result<bool> read_null_if_present() {
    if (peek_ws() != 'n') return false;
    if (literal_follows("null")) return true;
    eat();
    if (auto r = parse_ident("ull"); !r) return std::unexpected(std::move(r.error()));
    return true;
  }

 private:
  // Consumes `word` when it is next, whole.
  bool literal_follows(std::string_view word) {
    if (n_ - i_ < word.size() || std::string_view(p_ + i_, word.size()) != word) return false;
    i_ += word.size();
    return true;
  }
  int skip_ws_and_peek();
  // The exact steps: every case, every message.
  Result<std::string_view> parse_string_exact();
  Result<void> enter_exact();
  Result<bool> has_next_element_exact(bool& first);
  Result<bool> has_next_key_exact(bool& first);
  Result<void> parse_colon_exact();
  Result<void> end_seq_exact();
  Result<void> end_map_exact();
  Result<std::string> read_string_value_exact(std::string_view expected);
  Result<bool> read_bool_exact(std::string_view expected);
  Result<Number> read_number_exact(std::string_view expected);

  Result<Number> parse_integer(bool positive);
  Result<Number> parse_decimal_tail(bool positive, std::size_t start);
  Result<void> skip_number();
  Result<void> skip_string();
  Result<std::string_view> finish_string(std::size_t start, bool escaped);
  Result<void> parse_escape();
  Result<void> parse_unicode_escape();
  Result<std::uint16_t> decode_hex_escape();
  Result<Value> read_value_at_depth();

  const char* p_;
  std::size_t n_;
  std::size_t i_ = 0;
  std::uint8_t depth_ = kNestingBudget;
  bool check_utf8_;
  std::string scratch_;
};

}  // namespace json
