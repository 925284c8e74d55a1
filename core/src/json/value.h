#pragma once
// The core's in-memory JSON value: null, booleans, three kinds of number,
// strings, arrays and objects whose members stay in ascending byte order of
// their keys (a key is held once; setting it again replaces the value).
// The arrays and objects of a parsed tree share the parse's arena; those
// built in code, and copies, use the heap.

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "json/tree_arena.h"

namespace json {

class Value;

// Byte order of object keys, as std::string_view compares them; written out
// because keys are short and mostly differ early.
inline bool key_less(std::string_view a, std::string_view b) {
  const std::size_t n = a.size() < b.size() ? a.size() : b.size();
  for (std::size_t k = 0; k < n; ++k) {
    const auto x = static_cast<unsigned char>(a[k]);
    const auto y = static_cast<unsigned char>(b[k]);
    if (x != y) return x < y;
  }
  return a.size() < b.size();
}

enum class Kind : std::uint8_t { Null, Bool, Unsigned, Negative, Double, String, Array, Object };

using Array = std::vector<Value, TreeAlloc<Value>>;

// A number as the reader classifies it: text without fraction or exponent is
// an integer (non-negative as unsigned, negative as signed) when it fits in
// 64 bits; everything else is a double.
struct Number {
  enum class Type : std::uint8_t { Unsigned, Negative, Double };
  Type type = Type::Unsigned;
  std::uint64_t u = 0;
  std::int64_t i = 0;
  double d = 0.0;

  static Number of_unsigned(std::uint64_t v) { return {Type::Unsigned, v, 0, 0.0}; }
  static Number of_signed(std::int64_t v) {
    return v < 0 ? Number{Type::Negative, 0, v, 0.0} : of_unsigned(static_cast<std::uint64_t>(v));
  }
  static Number of_double(double v) { return {Type::Double, 0, 0, v}; }
  double as_double() const;
  friend bool operator==(const Number& a, const Number& b);
};

class Object {
 public:
  using Member = std::pair<std::string, Value>;
  using Members = std::vector<Member, TreeAlloc<Member>>;
  using const_iterator = Members::const_iterator;
  using iterator = Members::iterator;

  Object() = default;
  Object(std::initializer_list<Member> members);

  std::size_t size() const;
  bool empty() const;
  const_iterator begin() const;
  const_iterator end() const;
  iterator begin();
  iterator end();

  const Value* find(std::string_view key) const;
  Value* find(std::string_view key);
  bool contains(std::string_view key) const { return find(key) != nullptr; }
  // Sets the member, replacing an earlier value of the same key.
  Value& insert_or_assign(std::string key, Value value);
  Value& operator[](std::string_view key);
  bool erase(std::string_view key);
  void reserve(std::size_t n);

  // Builds an object from members in any order; of a repeated key the last wins.
  static Object from_unsorted(std::vector<Member> members);
  static Object from_unsorted(Members members);
  // Members already in ascending key order, each key once: taken as they are.
  static Object from_sorted(Members members);

  friend bool operator==(const Object& a, const Object& b);

 private:
  Members members_;
};

class Value {
 public:
  Value() = default;
  Value(std::nullptr_t) {}
  Value(bool b) : v_(b) {}
  Value(int v) { set_signed(v); }
  Value(long v) { set_signed(v); }
  Value(long long v) { set_signed(v); }
  Value(unsigned v) : v_(static_cast<std::uint64_t>(v)) {}
  Value(unsigned long v) : v_(static_cast<std::uint64_t>(v)) {}
  Value(unsigned long long v) : v_(static_cast<std::uint64_t>(v)) {}
  Value(double d) : v_(d) {}
  Value(Number n);
  Value(const char* s) : v_(std::string(s)) {}
  Value(std::string s) : v_(std::move(s)) {}
  Value(std::string_view s) : v_(std::in_place_type<std::string>, s) {}
  Value(Array a) : v_(std::move(a)) {}
  Value(Object o) : v_(std::move(o)) {}

  Kind kind() const { return static_cast<Kind>(v_.index()); }
  bool is_null() const { return kind() == Kind::Null; }
  bool is_bool() const { return kind() == Kind::Bool; }
  bool is_number() const { return kind() == Kind::Unsigned || kind() == Kind::Negative || kind() == Kind::Double; }
  bool is_integer() const { return kind() == Kind::Unsigned || kind() == Kind::Negative; }
  bool is_string() const { return kind() == Kind::String; }
  bool is_array() const { return kind() == Kind::Array; }
  bool is_object() const { return kind() == Kind::Object; }

  bool as_bool() const { return std::get<bool>(v_); }
  std::uint64_t as_unsigned() const { return std::get<std::uint64_t>(v_); }
  std::int64_t as_negative() const { return std::get<std::int64_t>(v_); }
  double as_double_value() const { return std::get<double>(v_); }
  Number as_number() const;  // requires is_number()
  const std::string& as_string() const { return std::get<std::string>(v_); }
  std::string& as_string() { return std::get<std::string>(v_); }
  const Array& as_array() const { return std::get<Array>(v_); }
  Array& as_array() { return std::get<Array>(v_); }
  const Object& as_object() const { return std::get<Object>(v_); }
  Object& as_object() { return std::get<Object>(v_); }

  // Member lookup on an object; null for any other kind or a missing key.
  const Value* get(std::string_view key) const;

  friend bool operator==(const Value& a, const Value& b) { return a.v_ == b.v_; }

 private:
  void set_signed(long long v) {
    if (v < 0) v_ = static_cast<std::int64_t>(v);
    else v_ = static_cast<std::uint64_t>(v);
  }
  std::variant<std::monostate, bool, std::uint64_t, std::int64_t, double, std::string, Array, Object> v_;
};

// Defined once Value is complete.
inline std::size_t Object::size() const { return members_.size(); }
inline bool Object::empty() const { return members_.empty(); }
inline Object::const_iterator Object::begin() const { return members_.begin(); }
inline Object::const_iterator Object::end() const { return members_.end(); }
inline Object::iterator Object::begin() { return members_.begin(); }
inline Object::iterator Object::end() { return members_.end(); }
inline void Object::reserve(std::size_t n) { members_.reserve(n); }

}  // namespace json
