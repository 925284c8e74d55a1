#pragma once
// Codecs: how one value type is read from JSON text (plain, or tracking the
// paths of keys no field takes), from a parsed or buffered JSON value, and
// written to any sink. Records, enumerations and containers compose them.

#include <algorithm>
#include <charconv>
#include <cmath>
#include <concepts>
#include <cstdint>
#include <limits>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "json/error.h"
#include "json/reader.h"
#include "json/value.h"
#include "records/content.h"
#include "records/path.h"
#include "records/sink_concept.h"

namespace records {

using json::Error;
using json::Result;

// The text being read and, in the tracking mode, where skipped keys go.
struct TextIn {
  json::Reader& r;
  IgnoredKeySet* ignored = nullptr;

  bool tracking() const { return ignored != nullptr; }
  void report(const KeyPath* path) const {
    if (ignored && path) ignored->insert(path->text());
  }
};

template <class T>
struct Codec;  // specialised per type

inline std::unexpected<Error> unpositioned(std::string message) { return json::fail(std::move(message)); }

// Runs the closing step of a list or keyed form after its body, and gives the
// body's error (positioned where the reader then stands) before the closing's.
template <class T>
Result<T> finish_compound(json::Reader& r, Result<T> body, bool seq) {
  r.leave();
  auto closing = seq ? r.end_seq() : r.end_map();
  if (!body) return std::unexpected(r.fix_position(std::move(body.error())));
  if (!closing) return std::unexpected(closing.error());
  return body;
}

// Reads a value straight into `out`. Codecs that can fill an object where it
// stands (records, lists, texts, options) have read_into, which overwrites
// whatever `out` held; any other value is read and moved in. On failure
// `out` is left partly read, and the caller drops it.
template <class C, class M>
[[gnu::always_inline]] inline Result<void> read_in_place(M& out, TextIn& in, const KeyPath* path) {
  if constexpr (requires { C::read_into(out, in, path); }) {
    return C::read_into(out, in, path);
  } else {
    auto v = C::read(in, path);
    if (!v) return std::unexpected(std::move(v.error()));
    out = std::move(*v);
    return {};
  }
}

// ------------------------------------------------------------------ scalars

template <>
struct Codec<bool> {
  static constexpr std::string_view expecting = "a boolean";
  static Result<bool> read(TextIn& in, const KeyPath*) { return in.r.read_bool(expecting); }
  template <class Node>
  static Result<bool> read_tree(const Node& n) {
    if (n.kind() == json::Kind::Bool) return n.as_bool();
    return unpositioned(json::invalid_type(describe(n), expecting));
  }
  template <class S>
  static void write(S& s, bool v) { s.boolean(v); }
};

template <>
struct Codec<std::string> {
  static constexpr std::string_view expecting = "a string";
  static Result<std::string> read(TextIn& in, const KeyPath*) { return in.r.read_string_value(expecting); }
  static Result<void> read_into(std::string& out, TextIn& in, const KeyPath*) {
    return in.r.read_string_into(out, expecting);
  }
  template <class Node>
  static Result<std::string> read_tree(const Node& n) {
    if (n.kind() == json::Kind::String) return n.as_string();
    return unpositioned(json::invalid_type(describe(n), expecting));
  }
  template <class S>
  static void write(S& s, const std::string& v) { s.str(v); }
};

// Checks a number against an integer type; the message names the width.
template <class I>
Result<I> integer_from(const json::Number& n, std::string_view width) {
  switch (n.type) {
    case json::Number::Type::Unsigned:
      if (n.u <= static_cast<std::uint64_t>(std::numeric_limits<I>::max())) return static_cast<I>(n.u);
      return unpositioned(json::invalid_value(json::found_unsigned(n.u), width));
    case json::Number::Type::Negative:
      if constexpr (std::is_signed_v<I>) {
        if (n.i >= static_cast<std::int64_t>(std::numeric_limits<I>::min())) return static_cast<I>(n.i);
      }
      return unpositioned(json::invalid_value(json::found_signed(n.i), width));
    case json::Number::Type::Double:
      return unpositioned(json::invalid_type(json::found_float(n.d), width));
  }
  return unpositioned("invalid number");
}

template <class Node>
std::optional<json::Number> number_of(const Node& n) {
  switch (n.kind()) {
    case json::Kind::Unsigned: return json::Number::of_unsigned(n.as_unsigned());
    case json::Kind::Negative: return json::Number{json::Number::Type::Negative, 0, n.as_negative(), 0.0};
    case json::Kind::Double: return json::Number::of_double(n.as_double_value());
    default: return std::nullopt;
  }
}

template <class I, const char* Width>
struct IntegerCodec {
  static constexpr std::string_view expecting = Width;
  static Result<I> read(TextIn& in, const KeyPath*) {
    // Most integers are short and in range: no number record on the way.
    std::int64_t small;
    if (in.r.take_short_integer(small)) {
      if (small >= static_cast<std::int64_t>(std::numeric_limits<I>::min()) &&
          (small < 0 || static_cast<std::uint64_t>(small) <= static_cast<std::uint64_t>(std::numeric_limits<I>::max())))
        return static_cast<I>(small);
      auto v = integer_from<I>(small < 0 ? json::Number{json::Number::Type::Negative, 0, small, 0.0}
                                         : json::Number::of_unsigned(static_cast<std::uint64_t>(small)),
                               expecting);
      return std::unexpected(in.r.fix_position(std::move(v.error())));
    }
    auto n = in.r.read_number(expecting);
    if (!n) return std::unexpected(n.error());
    auto v = integer_from<I>(*n, expecting);
    if (!v) return std::unexpected(in.r.fix_position(std::move(v.error())));
    return v;
  }
  template <class Node>
  static Result<I> read_tree(const Node& n) {
    auto num = number_of(n);
    if (!num) return unpositioned(json::invalid_type(describe(n), expecting));
    return integer_from<I>(*num, expecting);
  }
  template <class S>
  static void write(S& s, I v) {
    if constexpr (std::is_same_v<I, std::uint8_t>) s.u8(v);
    else if constexpr (std::is_same_v<I, std::uint16_t>) s.u16(v);
    else if constexpr (std::is_same_v<I, std::uint32_t>) s.u32(v);
    else if constexpr (std::is_same_v<I, std::uint64_t>) s.u64(v);
    else if constexpr (std::is_same_v<I, std::int8_t>) s.i8(v);
    else if constexpr (std::is_same_v<I, std::int16_t>) s.i16(v);
    else if constexpr (std::is_same_v<I, std::int32_t>) s.i32(v);
    else s.i64(v);
  }
};

namespace width {
inline constexpr char u8[] = "u8";
inline constexpr char u16[] = "u16";
inline constexpr char u32[] = "u32";
inline constexpr char u64[] = "u64";
inline constexpr char usize[] = "usize";
inline constexpr char i8[] = "i8";
inline constexpr char i16[] = "i16";
inline constexpr char i32[] = "i32";
inline constexpr char i64[] = "i64";
}  // namespace width

template <> struct Codec<std::uint8_t> : IntegerCodec<std::uint8_t, width::u8> {};
template <> struct Codec<std::uint16_t> : IntegerCodec<std::uint16_t, width::u16> {};
template <> struct Codec<std::uint32_t> : IntegerCodec<std::uint32_t, width::u32> {};
template <> struct Codec<std::uint64_t> : IntegerCodec<std::uint64_t, width::u64> {};
template <> struct Codec<std::int8_t> : IntegerCodec<std::int8_t, width::i8> {};
template <> struct Codec<std::int16_t> : IntegerCodec<std::int16_t, width::i16> {};
template <> struct Codec<std::int32_t> : IntegerCodec<std::int32_t, width::i32> {};
template <> struct Codec<std::int64_t> : IntegerCodec<std::int64_t, width::i64> {};
// Counts and indexes of machine-word size are named "usize" in messages.
using UsizeCodec = IntegerCodec<std::uint64_t, width::usize>;

template <>
struct Codec<double> {
  static constexpr std::string_view expecting = "f64";
  static Result<double> read(TextIn& in, const KeyPath*) {
    auto n = in.r.read_number(expecting);
    if (!n) return std::unexpected(n.error());
    return n->as_double();
  }
  template <class Node>
  static Result<double> read_tree(const Node& n) {
    auto num = number_of(n);
    if (!num) return unpositioned(json::invalid_type(describe(n), expecting));
    return num->as_double();
  }
  template <class S>
  static void write(S& s, double v) { s.f64(v); }
};

// Any JSON value, held parsed; written back with its members in key order.
template <>
struct Codec<json::Value> {
  static Result<json::Value> read(TextIn& in, const KeyPath*) { return in.r.read_value(); }
  static Result<json::Value> read_tree(const json::Value& n) { return n; }
  static Result<json::Value> read_tree(const Content& n) { return value_of(n); }
  template <class S>
  static void write(S& s, const json::Value& v) { s.value(v); }
};

// ------------------------------------------------------------------ optional

template <class T, class C = Codec<T>>
struct OptionCodec {
  static Result<std::optional<T>> read(TextIn& in, const KeyPath* path) {
    auto is_null = in.r.read_null_if_present();
    if (!is_null) return std::unexpected(is_null.error());
    if (*is_null) return std::optional<T>();
    if (path) {
      KeyPath inner = path->child_optional();
      auto v = C::read(in, &inner);
      if (!v) return std::unexpected(v.error());
      return std::optional<T>(std::move(*v));
    }
    auto v = C::read(in, nullptr);
    if (!v) return std::unexpected(v.error());
    return std::optional<T>(std::move(*v));
  }
  static Result<void> read_into(std::optional<T>& out, TextIn& in, const KeyPath* path)
    requires std::is_default_constructible_v<T>
  {
    auto is_null = in.r.read_null_if_present();
    if (!is_null) return std::unexpected(std::move(is_null.error()));
    if (*is_null) {
      out.reset();
      return {};
    }
    T& v = out.emplace();
    if (path) {
      KeyPath inner = path->child_optional();
      return read_in_place<C>(v, in, &inner);
    }
    return read_in_place<C>(v, in, nullptr);
  }
  template <class Node>
  static Result<std::optional<T>> read_tree(const Node& n) {
    if (n.is_null()) return std::optional<T>();
    auto v = C::read_tree(n);
    if (!v) return std::unexpected(v.error());
    return std::optional<T>(std::move(*v));
  }
  template <class S>
  static void write(S& s, const std::optional<T>& v) {
    if (!v) {
      s.none();
      return;
    }
    s.some();
    C::write(s, *v);
  }
};

template <class T>
struct Codec<std::optional<T>> : OptionCodec<T> {};

// ------------------------------------------------------------------ lists

template <class T, class C = Codec<T>>
struct ListCodec {
  static constexpr std::string_view expecting = "a sequence";
  static Result<std::vector<T>> read(TextIn& in, const KeyPath* path) {
    std::vector<T> out;
    if (auto e = read_into(out, in, path); !e) return std::unexpected(std::move(e.error()));
    return out;
  }
  static Result<void> read_into(std::vector<T>& out, TextIn& in, const KeyPath* path) {
    json::Reader& r = in.r;
    int c = r.peek_ws();
    if (c == -1) return std::unexpected(r.peek_error("EOF while parsing a value"));
    if (c != '[') return std::unexpected(r.peek_invalid_type(expecting));
    if (auto e = r.enter(); !e) return std::unexpected(e.error());
    r.eat();
    out.clear();
    const std::size_t start = r.offset();
    const bool outermost = r.in_outermost();
    auto body = [&]() -> Result<void> {
      bool first = true;
      for (std::uint64_t i = 0;; ++i) {
        auto more = r.has_next_element(first);
        if (!more) return std::unexpected(more.error());
        if (!*more) return {};
        if (i == kSample && outermost) reserve_for_rest(out, r.offset() - start, r.size() - r.offset());
        Result<void> got;
        if (path) {
          KeyPath p = path->child_index(i);
          got = read_element(out, in, &p);
        } else {
          got = read_element(out, in, nullptr);
        }
        if (!got) return got;
      }
    }();
    return finish_compound(r, std::move(body), true);
  }
  // A list that makes up the whole text (a table of records) is sized once
  // from its first elements, not grown step by step, each step moving every
  // element read so far. The guess is held to a few times the text's size.
  static constexpr std::uint64_t kSample = 16;
  static void reserve_for_rest(std::vector<T>& out, std::size_t sampled_bytes, std::size_t rest_bytes) {
    const std::size_t per = std::max<std::size_t>(sampled_bytes / kSample, 2);
    std::size_t guess = kSample + rest_bytes / per + rest_bytes / per / 16;
    guess = std::min(guess, kSample + 4 * (sampled_bytes + rest_bytes) / sizeof(T));
    if (guess > out.capacity()) out.reserve(guess);
  }
  // Elements are made where they stay and read there, not moved in whole.
  [[gnu::always_inline]] static Result<void> read_element(std::vector<T>& out, TextIn& in, const KeyPath* path) {
    if constexpr (std::is_default_constructible_v<T> && requires(T& t) { C::read_into(t, in, path); }) {
      return C::read_into(out.emplace_back(), in, path);
    } else {
      auto v = C::read(in, path);
      if (!v) return std::unexpected(std::move(v.error()));
      out.push_back(std::move(*v));
      return {};
    }
  }
  template <class Node>
  static Result<std::vector<T>> read_tree(const Node& n) {
    if (n.kind() != json::Kind::Array) return unpositioned(json::invalid_type(describe(n), expecting));
    std::vector<T> out;
    out.reserve(n.as_array().size());
    for (const auto& e : n.as_array()) {
      auto v = C::read_tree(e);
      if (!v) return std::unexpected(v.error());
      out.push_back(std::move(*v));
    }
    return out;
  }
  template <class S>
  static void write(S& s, const std::vector<T>& v) {
    s.begin_seq();
    for (const auto& e : v) {
      s.element();
      C::write(s, e);
    }
    s.end_seq();
  }
};

template <class T>
struct Codec<std::vector<T>> : ListCodec<T> {};

// ------------------------------------------------------------------ maps

// Visits the members of an object node in its own order.
template <class F>
Result<void> for_each_member(const json::Value& n, F&& f) {
  for (const auto& [k, v] : n.as_object())
    if (auto r = f(std::string_view(k), v); !r) return r;
  return {};
}
template <class F>
Result<void> for_each_member(const Content& n, F&& f) {
  for (const auto& [k, v] : n.as_map())
    if (auto r = f(std::string_view(k), v); !r) return r;
  return {};
}

// A map keyed by text, read from an object; of a repeated key the last wins.
template <class M, class C = Codec<typename M::mapped_type>>
struct StringMapCodec {
  using V = typename M::mapped_type;
  static constexpr std::string_view expecting = "a map";
  static Result<M> read(TextIn& in, const KeyPath* path) {
    json::Reader& r = in.r;
    int c = r.peek_ws();
    if (c == -1) return std::unexpected(r.peek_error("EOF while parsing a value"));
    if (c != '{') return std::unexpected(r.peek_invalid_type(expecting));
    if (auto e = r.enter(); !e) return std::unexpected(e.error());
    r.eat();
    auto body = [&]() -> Result<M> {
      M out;
      bool first = true;
      for (;;) {
        auto more = r.has_next_key(first);
        if (!more) return std::unexpected(more.error());
        if (!*more) return out;
        auto key = r.read_key();
        if (!key) return std::unexpected(key.error());
        std::string k(*key);
        if (auto e = r.parse_colon(); !e) return std::unexpected(e.error());
        Result<V> v;
        if (path) {
          KeyPath p = path->child_key(k);
          v = C::read(in, &p);
        } else {
          v = C::read(in, nullptr);
        }
        if (!v) return std::unexpected(v.error());
        out.insert_or_assign(std::move(k), std::move(*v));
      }
    }();
    return finish_compound(r, std::move(body), false);
  }
  template <class Node>
  static Result<M> read_tree(const Node& n) {
    if (n.kind() != json::Kind::Object) return unpositioned(json::invalid_type(describe(n), expecting));
    M out;
    auto r = for_each_member(n, [&](std::string_view k, const Node& v) -> Result<void> {
      auto val = C::read_tree(v);
      if (!val) return std::unexpected(val.error());
      out.insert_or_assign(std::string(k), std::move(*val));
      return {};
    });
    if (!r) return std::unexpected(r.error());
    return out;
  }
  // As a flattened member: takes every member left over, the last of a
  // repeated key winning.
  static Result<M> read_flat(ContentMap& slots) {
    M out;
    for (auto& [k, v] : slots) {
      auto val = C::read_tree(v);
      if (!val) return std::unexpected(val.error());
      out.insert_or_assign(k, std::move(*val));
    }
    slots.clear();
    return out;
  }
  template <class S>
  static void write_flat(S& s, const M& m) {
    for_each_sorted(m, [&](const std::string& k, const V& v) { write_entry(s, k, v); });
  }

  template <class S>
  static void write(S& s, const M& m) {
    s.begin_map();
    for_each_sorted(m, [&](const std::string& k, const V& v) { write_entry(s, k, v); });
    s.end_map();
  }

 private:
  template <class F>
  static void for_each_sorted(const M& m, F&& f) {
    if constexpr (requires { typename M::key_compare; }) {
      for (const auto& [k, v] : m) f(k, v);
    } else {
      // Hash maps are written in ascending key order like ordered ones.
      std::vector<const typename M::value_type*> order;
      order.reserve(m.size());
      for (const auto& e : m) order.push_back(&e);
      std::sort(order.begin(), order.end(), [](auto* a, auto* b) { return a->first < b->first; });
      for (auto* e : order) f(e->first, e->second);
    }
  }

  template <class S>
  static void write_entry(S& s, const std::string& k, const V& v) {
    s.map_key();
    s.str(k);
    s.map_value();
    C::write(s, v);
  }
};

template <class V>
struct Codec<std::map<std::string, V>> : StringMapCodec<std::map<std::string, V>> {};

// A map keyed by unsigned 64-bit integers written as quoted decimal digits.
template <class M, class C = Codec<typename M::mapped_type>>
struct U64MapCodec {
  using V = typename M::mapped_type;
  static constexpr std::string_view expecting = "a map";
  static constexpr const char* kNumericKey = "invalid value: expected key to be a number in quotes";

  static Result<M> read(TextIn& in, const KeyPath* path) {
    json::Reader& r = in.r;
    int c = r.peek_ws();
    if (c == -1) return std::unexpected(r.peek_error("EOF while parsing a value"));
    if (c != '{') return std::unexpected(r.peek_invalid_type(expecting));
    if (auto e = r.enter(); !e) return std::unexpected(e.error());
    r.eat();
    auto body = [&]() -> Result<M> {
      M out;
      bool first = true;
      for (;;) {
        auto more = r.has_next_key(first);
        if (!more) return std::unexpected(more.error());
        if (!*more) return out;
        r.eat();  // the key's opening quote
        int d = r.peek();
        if (!(d == '-' || (d >= '0' && d <= '9'))) return std::unexpected(r.error(kNumericKey));
        const std::size_t start = r.offset();
        auto num = r.read_number("u64");
        if (!num) return std::unexpected(num.error());
        auto key = integer_from<std::uint64_t>(*num, "u64");
        if (!key) return std::unexpected(r.fix_position(std::move(key.error())));
        const std::size_t end = r.offset();
        if (r.peek() != '"') return std::unexpected(r.peek_error("invalid number"));
        r.eat();
        if (auto e = r.parse_colon(); !e) return std::unexpected(e.error());
        (void)start;
        (void)end;
        Result<V> v;
        if (path) {
          std::string text = std::to_string(*key);
          KeyPath p = path->child_key(text);
          v = C::read(in, &p);
        } else {
          v = C::read(in, nullptr);
        }
        if (!v) return std::unexpected(v.error());
        out.insert_or_assign(*key, std::move(*v));
      }
    }();
    return finish_compound(r, std::move(body), false);
  }
  template <class Node>
  static Result<M> read_tree(const Node& n) {
    if (n.kind() != json::Kind::Object) return unpositioned(json::invalid_type(describe(n), expecting));
    M out;
    auto r = for_each_member(n, [&](std::string_view k, const Node& v) -> Result<void> {
      std::uint64_t key = 0;
      auto [p, ec] = std::from_chars(k.data(), k.data() + k.size(), key);
      if (ec != std::errc() || p != k.data() + k.size() || k.empty())
        return unpositioned(json::invalid_value(json::found_string(k), "u64"));
      auto val = C::read_tree(v);
      if (!val) return std::unexpected(val.error());
      out.insert_or_assign(key, std::move(*val));
      return {};
    });
    if (!r) return std::unexpected(r.error());
    return out;
  }
  template <class S>
  static void write(S& s, const M& m) {
    s.begin_map();
    std::vector<const typename M::value_type*> order;
    order.reserve(m.size());
    for (const auto& e : m) order.push_back(&e);
    if constexpr (!requires { typename M::key_compare; })
      std::sort(order.begin(), order.end(), [](auto* a, auto* b) { return a->first < b->first; });
    for (auto* e : order) {
      s.map_key();
      s.u64(e->first);
      s.map_value();
      C::write(s, e->second);
    }
    s.end_map();
  }
};

template <class V>
struct Codec<std::map<std::uint64_t, V>> : U64MapCodec<std::map<std::uint64_t, V>> {};

}  // namespace records
