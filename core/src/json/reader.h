#pragma once
// The core's JSON text reader. It works on bytes, one byte of look-ahead, and
// reproduces the system's exact syntax messages and positions: an error found
// at a byte is placed just after that byte, an error about a value just after
// the value (or at the bracket of an array or object), and an error raised by
// a record reader without a position takes the place where the reader stands
// when the error passes out of it.

#include <cstdint>
#include <string>
#include <string_view>

#include "json/error.h"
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
  int peek_ws();
  int peek() const { return i_ < n_ ? static_cast<unsigned char>(p_[i_]) : -1; }
  void eat() { ++i_; }
  // Reads the rest of a literal whose first byte was consumed.
  Result<void> parse_ident(std::string_view rest);
  // Reads a number; the leading '-' (if any) was consumed when !positive.
  Result<Number> parse_number(bool positive);
  // Reads a string body after its opening quote; the text is valid for as
  // long as the reader and its input live and until the next string read.
  Result<std::string_view> parse_string();
  // Verifies the syntax of one value and drops it; uses no nesting budget.
  Result<void> skip_value();
  // Consumes the found value and describes it for "invalid type" (arrays and
  // objects are not consumed); a malformed scalar gives its syntax error.
  Error peek_invalid_type(std::string_view expected);

  // --- nesting --------------------------------------------------------------
  // Takes one level before an array or object: fails at the bracket with
  // "recursion limit exceeded" when none is left.
  Result<void> enter();
  void leave() { ++depth_; }

  // --- arrays and objects ---------------------------------------------------
  // Looking for a next element: true when one follows ('first' is updated).
  Result<bool> has_next_element(bool& first);
  // Looking for a next member key: true when a key string follows.
  Result<bool> has_next_key(bool& first);
  // Reads a member key (the next byte is its opening quote).
  Result<std::string_view> read_key();
  Result<void> parse_colon();
  // Closing steps after a list or a record's keyed form.
  Result<void> end_seq();
  Result<void> end_map();
  // After the whole value: only whitespace may follow.
  Result<void> end();

  // --- values -------------------------------------------------------------
  Result<Value> read_value();
  Result<std::string> read_string_value(std::string_view expected = "a string");
  Result<bool> read_bool(std::string_view expected = "a boolean");
  // An integer or any number, as the field types read them: the expected
  // text names the width ("u8", "i32", "u64", "usize", "f64").
  Result<Number> read_number(std::string_view expected);
  // True (and consumed) when the next value is null.
  Result<bool> read_null_if_present();

 private:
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
