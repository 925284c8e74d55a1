#pragma once
// Records: each record type declares its fields once (JSON key, member, read
// rule, write rule) in a specialisation of Describe<T>; every reader and
// writer below walks that one list.
//
//   template <> struct records::Describe<model::Tie> {
//     static constexpr std::string_view name = "Tie";
//     static constexpr auto fields = std::tuple{
//         records::field("id", &model::Tie::id),
//         records::field("flags", &model::Tie::flags).defaulted().omit_empty()};
//   };
//
// Optional hooks of a declaration: `deny_unknown` (a key no field takes fails
// the read), `check(T&)` (a record's own check, run before the reader leaves
// the record).

#include <array>
#include <bit>
#include <bitset>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

#include "records/codec.h"

namespace records {

template <class T>
struct Describe;  // specialised per record type

template <class T>
struct is_optional : std::false_type {};
template <class T>
struct is_optional<std::optional<T>> : std::true_type {};

enum class Presence : std::uint8_t {
  Required,  // absent: "missing field" (an optional member reads as none, in the object form only)
  Default,   // absent: the default, in the object and the array form
};

template <class Owner, class M, class C = Codec<M>, bool Flat = false>
struct Field {
  using owner_type = Owner;
  using member_type = M;
  using codec = C;
  // A flattened member: its own keys stand in the enclosing object.
  static constexpr bool is_flat = Flat;

  std::string_view key;
  M Owner::*member;
  Presence presence = Presence::Required;
  M (*make_default)() = nullptr;      // value-initialised when null
  bool (*skip)(const M&) = nullptr;   // write rule: omitted when it says so
  bool written = true;

  constexpr Field defaulted(M (*f)() = nullptr) const {
    Field c = *this;
    c.presence = Presence::Default;
    c.make_default = f;
    return c;
  }
  constexpr Field omit_if(bool (*f)(const M&)) const {
    Field c = *this;
    c.skip = f;
    return c;
  }
  constexpr Field omit_empty() const {
    return omit_if([](const M& m) { return m.empty(); });
  }
  constexpr Field omit_absent() const {
    return omit_if([](const M& m) { return !m.has_value(); });
  }
  constexpr Field omit_false() const {
    return omit_if([](const M& m) { return !m; });
  }
  constexpr Field omit_zero() const {
    return omit_if([](const M& m) { return m == M{}; });
  }
  constexpr Field omit_null() const {
    return omit_if([](const M& m) { return m.is_null(); });
  }
  constexpr Field never_written() const {
    Field c = *this;
    c.written = false;
    return c;
  }

  constexpr Field<Owner, M, C, true> flatten() const {
    return Field<Owner, M, C, true>{key, member, presence, make_default, skip, written};
  }

  M default_value() const { return make_default ? make_default() : M{}; }
  // Whether the array form may leave the key off the end.
  bool positional_default() const { return presence == Presence::Default; }
};

template <class Owner, class M>
constexpr Field<Owner, M> field(std::string_view key, M Owner::*member) {
  return Field<Owner, M>{key, member};
}
template <class C, class Owner, class M>
constexpr Field<Owner, M, C> field_with(std::string_view key, M Owner::*member) {
  return Field<Owner, M, C>{key, member};
}

namespace detail {

template <class T>
constexpr std::size_t field_count = std::tuple_size_v<std::remove_cvref_t<decltype(Describe<T>::fields)>>;

template <class T, std::size_t I>
using field_type = std::remove_cvref_t<std::tuple_element_t<I, std::remove_cvref_t<decltype(Describe<T>::fields)>>>;

template <class T>
constexpr bool has_flat_field() {
  return std::apply([](const auto&... fd) { return (std::remove_cvref_t<decltype(fd)>::is_flat || ...); },
                    Describe<T>::fields);
}

template <class T>
concept HasCheck = requires(T& t) {
  { Describe<T>::check(t) } -> std::same_as<Result<void>>;
};

template <class T>
constexpr bool denies_unknown() {
  if constexpr (requires { Describe<T>::deny_unknown; }) return Describe<T>::deny_unknown;
  else return false;
}

template <class T, class F>
constexpr void for_each_field(F&& f) {
  std::apply([&](const auto&... fd) {
    std::size_t i = 0;
    (f(fd, i++), ...);
  }, Describe<T>::fields);
}

// FNV-1a: cheap for short keys and usable at compile time.
constexpr std::uint32_t key_hash(std::string_view key) {
  std::uint32_t h = 2166136261u;
  for (char c : key) h = (h ^ static_cast<unsigned char>(c)) * 16777619u;
  return h;
}

// The keys of a record that a JSON object names (flattened members have none
// of their own), in an open-addressed table built at compile time, so that a
// key is found in constant time whatever the number of fields.
template <class T>
struct KeyTable {
  static constexpr std::size_t K = field_count<T>;
  static constexpr std::size_t kSlots = std::bit_ceil(2 * K + 1);
  static constexpr std::uint16_t kEmpty = 0xffff;
  static_assert(K < kEmpty, "too many fields in one record");

  static constexpr std::array<std::string_view, K> keys =
      std::apply([](const auto&... fd) { return std::array<std::string_view, K>{fd.key...}; }, Describe<T>::fields);
  static constexpr std::array<bool, K> flat = std::apply(
      [](const auto&... fd) { return std::array<bool, K>{std::remove_cvref_t<decltype(fd)>::is_flat...}; },
      Describe<T>::fields);

  static constexpr bool distinct_keys() {
    for (std::size_t i = 0; i < K; ++i)
      for (std::size_t j = i + 1; j < K; ++j)
        if (!flat[i] && !flat[j] && keys[i] == keys[j]) return false;
    return true;
  }
  static_assert(distinct_keys(), "two fields of one record share a JSON key");

  static constexpr std::array<std::uint16_t, kSlots> slots = [] {
    std::array<std::uint16_t, kSlots> t{};
    for (auto& s : t) s = kEmpty;
    for (std::size_t i = 0; i < K; ++i) {
      if (flat[i]) continue;
      std::size_t at = key_hash(keys[i]) & (kSlots - 1);
      while (t[at] != kEmpty) at = (at + 1) & (kSlots - 1);
      t[at] = static_cast<std::uint16_t>(i);
    }
    return t;
  }();

  // The field named `key`, trying `hint` first: our own writers keep the
  // declaration order, so the field after the last one found usually matches.
  static std::optional<std::size_t> find(std::string_view key, std::size_t hint) {
    if (hint < K && !flat[hint] && keys[hint] == key) return hint;
    for (std::size_t at = key_hash(key) & (kSlots - 1);; at = (at + 1) & (kSlots - 1)) {
      const std::uint16_t i = slots[at];
      if (i == kEmpty) return std::nullopt;
      if (keys[i] == key) return i;
    }
  }
};

// Each key as it stands in compact text after an earlier member, `,"key":`;
// the first member's is the same without the comma. Keys with bytes that
// text would escape have none (`usable` is false).
template <class T>
struct KeyBytes {
  static constexpr std::size_t K = field_count<T>;
  using Keys = KeyTable<T>;

  static constexpr bool plain(std::string_view key) {
    for (char c : key) {
      const auto u = static_cast<unsigned char>(c);
      if (u < 0x20 || u >= 0x80 || c == '"' || c == '\\') return false;
    }
    return true;
  }
  static constexpr std::array<bool, K> usable = [] {
    std::array<bool, K> u{};
    for (std::size_t i = 0; i < K; ++i) u[i] = !Keys::flat[i] && plain(Keys::keys[i]);
    return u;
  }();
  static constexpr std::size_t kTotal = [] {
    std::size_t t = 0;
    for (std::size_t i = 0; i < K; ++i) t += Keys::keys[i].size() + 4;
    return t;
  }();
  static constexpr std::array<std::size_t, K> at = [] {
    std::array<std::size_t, K> a{};
    std::size_t t = 0;
    for (std::size_t i = 0; i < K; ++i) {
      a[i] = t;
      t += Keys::keys[i].size() + 4;
    }
    return a;
  }();
  static constexpr std::array<char, kTotal == 0 ? 1 : kTotal> text = [] {
    std::array<char, kTotal == 0 ? 1 : kTotal> b{};
    std::size_t t = 0;
    for (std::size_t i = 0; i < K; ++i) {
      b[t++] = ',';
      b[t++] = '"';
      for (char c : Keys::keys[i]) b[t++] = c;
      b[t++] = '"';
      b[t++] = ':';
    }
    return b;
  }();
};

template <class T>
std::optional<std::size_t> field_index(std::string_view key) {
  return KeyTable<T>::find(key, KeyTable<T>::K);
}

inline std::string fmt_unknown_field_none(std::string_view key) {
  return "unknown field `" + std::string(key) + "`, there are no fields";
}

template <class T>
std::string unknown_field_message(std::string_view key) {
  const auto& names = KeyTable<T>::keys;
  if (names.empty()) return fmt_unknown_field_none(key);
  return "unknown field `" + std::string(key) + "`, expected " + json::one_of(names.data(), names.size());
}


inline std::string with_elements(std::string_view expecting, std::size_t k) {
  return std::string(expecting) + " with " + std::to_string(k) + (k == 1 ? " element" : " elements");
}

inline std::string too_many_elements(const json::Value&, std::size_t len, std::size_t) {
  return json::invalid_length(len, "fewer elements in array");
}
inline std::string too_many_elements(const Content&, std::size_t len, std::size_t k) {
  return json::invalid_length(len, std::to_string(k) + (k == 1 ? " element in sequence" : " elements in sequence"));
}

}  // namespace detail

// Reads and writes the fields of a record; `Name` texts give the messages.
//
// The member functions are defined below the class, not inline, so that a
// record family can instantiate them once in its own translation unit and
// declare them `extern template` for everyone else (records/instantiate.h).
template <class T>
struct RecordCodec {
  static constexpr std::size_t K = detail::field_count<T>;
  static constexpr bool kFlat = detail::has_flat_field<T>();
  using Keys = detail::KeyTable<T>;

  static std::string expecting() {
    if constexpr (requires { Describe<T>::variant; }) return "struct variant " + std::string(Describe<T>::name);
    else return "struct " + std::string(Describe<T>::name);
  }
  static std::string expecting_len() { return detail::with_elements(expecting(), K); }

  // ---- JSON text
  static Result<T> read(TextIn& in, const KeyPath* path);
  // Reads into `obj` where it stands; every field is overwritten or settled.
  static Result<void> read_into(T& obj, TextIn& in, const KeyPath* path);
  static Result<void> visit_map(T& obj, TextIn& in, const KeyPath* path);
  static Result<void> visit_seq(T& obj, TextIn& in, const KeyPath* path);

  // ---- parsed or buffered JSON values
  template <class Node>
  static Result<T> read_tree(const Node& n);
  template <class Node>
  static Result<T> tree_map(const Node& n);
  template <class Node>
  static Result<T> tree_seq(const Node& n);

  // ---- writing
  template <RecordSink S>
  static void write(S& s, const T& v);
  template <RecordSink S>
  static void write_fields(S& s, const T& v);
  // The fields alone, for the body of a variant that its enclosing writer opened.
  template <RecordSink S>
  static void write_fields_only(S& s, const T& v) {
    write_fields(s, v);
  }
  // The record's fields as entries of an enclosing map.
  template <RecordSink S>
  static void write_flat(S& s, const T& v);

  // Reads the record from the members an enclosing record did not take:
  // its keys are taken out of the list, the others stay.
  static Result<T> read_flat(ContentMap& slots);

 private:
  using Seen = std::bitset<K == 0 ? 1 : K>;

  // One reader per field, chosen through a table by the field's number.
  template <std::size_t I>
  static Result<void> text_field(T& obj, TextIn& in, const KeyPath* path);
  template <class Node, std::size_t I>
  static Result<void> tree_field(T& obj, const Node& v);

  // The keys in declaration order and compact, as our writers put them: each
  // is taken by its exact bytes while they match.
  struct Run {
    Seen& seen;
    bool& first;
    std::size_t& hint;
  };
  template <std::size_t I>
  static bool ordered_field(T& obj, TextIn& in, const KeyPath* path, Run run,
                            Result<void>& got);
  template <std::size_t... I>
  static Result<void> ordered_fields(T& obj, TextIn& in, const KeyPath* path, Run run, std::index_sequence<I...>);

  template <std::size_t... I>
  static constexpr auto text_table(std::index_sequence<I...>) {
    return std::array<Result<void> (*)(T&, TextIn&, const KeyPath*), K>{&text_field<I>...};
  }
  template <class Node, std::size_t... I>
  static constexpr auto tree_table(std::index_sequence<I...>) {
    return std::array<Result<void> (*)(T&, const Node&), K>{&tree_field<Node, I>...};
  }

  template <class Node>
  static Result<void> take_tree_field(T& obj, Seen& seen, std::size_t idx, const Node& v);
  static Result<void> settle_absent(T& obj, const Seen& seen);
  static Result<void> read_flat_members(T& obj, ContentMap& leftovers);
  static Result<T> run_check(T obj);
  static Result<void> check_in_place(T& obj);
};

template <class T>
Result<T> RecordCodec<T>::read(TextIn& in, const KeyPath* path) {
  T obj{};
  if (auto e = read_into(obj, in, path); !e) return std::unexpected(std::move(e.error()));
  return obj;
}

template <class T>
Result<void> RecordCodec<T>::read_into(T& obj, TextIn& in, const KeyPath* path) {
  json::Reader& r = in.r;
  int c = r.peek_ws();
  if (c == -1) return std::unexpected(r.peek_error("EOF while parsing a value"));
  if (c == '{') {
    if (auto e = r.enter(); !e) return std::unexpected(e.error());
    r.eat();
    return finish_compound(r, visit_map(obj, in, path), false);
  }
  if (c == '[' && !kFlat) {
    if (auto e = r.enter(); !e) return std::unexpected(e.error());
    r.eat();
    return finish_compound(r, visit_seq(obj, in, path), true);
  }
  return std::unexpected(r.peek_invalid_type(expecting()));
}

template <class T>
template <std::size_t I>
Result<void> RecordCodec<T>::text_field(T& obj, TextIn& in, const KeyPath* path) {
  const auto& fd = std::get<I>(Describe<T>::fields);
  using C = typename detail::field_type<T, I>::codec;
  if (path) {
    KeyPath p = path->child_key(fd.key);
    return read_in_place<C>(obj.*(fd.member), in, &p);
  }
  return read_in_place<C>(obj.*(fd.member), in, nullptr);
}

template <class T>
template <std::size_t I>
bool RecordCodec<T>::ordered_field(T& obj, TextIn& in, const KeyPath* path, Run run, Result<void>& got) {
  using Bytes = detail::KeyBytes<T>;
  if constexpr (!Bytes::usable[I]) {
    return true;
  } else {
    constexpr std::size_t len = Keys::keys[I].size() + 4;
    const char* bytes = Bytes::text.data() + Bytes::at[I];
    // Only the first member goes without the comma.
    if (!(run.first ? in.r.take_exact(bytes + 1, len - 1) : in.r.take_exact(bytes, len))) return true;
    run.first = false;
    run.seen[I] = true;
    run.hint = I + 1;
    got = text_field<I>(obj, in, path);
    return static_cast<bool>(got);
  }
}

template <class T>
template <std::size_t... I>
Result<void> RecordCodec<T>::ordered_fields(T& obj, TextIn& in, const KeyPath* path, Run run,
                                            std::index_sequence<I...>) {
  Result<void> got;
  (ordered_field<I>(obj, in, path, run, got) && ...);
  return got;
}

template <class T>
template <class Node, std::size_t I>
Result<void> RecordCodec<T>::tree_field(T& obj, const Node& n) {
  const auto& fd = std::get<I>(Describe<T>::fields);
  using C = typename detail::field_type<T, I>::codec;
  auto v = C::read_tree(n);
  if (!v) return std::unexpected(std::move(v.error()));
  obj.*(fd.member) = std::move(*v);
  return {};
}

template <class T>
Result<void> RecordCodec<T>::visit_map(T& obj, TextIn& in, const KeyPath* path) {
  static constexpr auto readers = text_table(std::make_index_sequence<K>{});
  json::Reader& r = in.r;
  Seen seen;
  ContentMap leftovers;  // keys for the flattened member, kept until the end
  bool first = true;
  std::size_t hint = 0;
  if (auto e = ordered_fields(obj, in, path, Run{seen, first, hint}, std::make_index_sequence<K>{}); !e) return e;
  // Whatever the run left: keys in any order, spaced, escaped or unknown.
  for (;;) {
    auto more = r.has_next_key(first);
    if (!more) return std::unexpected(more.error());
    if (!*more) break;
    auto key = r.read_key();
    if (!key) return std::unexpected(key.error());
    auto idx = Keys::find(*key, hint);
    if (!idx) {
      if constexpr (detail::denies_unknown<T>()) {
        return unpositioned(detail::unknown_field_message<T>(*key));
      }
      if constexpr (kFlat) {
        std::string k(*key);
        if (auto e = r.parse_colon(); !e) return std::unexpected(e.error());
        auto v = read_content(r);
        if (!v) return std::unexpected(v.error());
        leftovers.emplace_back(std::move(k), std::move(*v));
        continue;
      }
      if (path) {
        std::string k(*key);
        KeyPath p = path->child_key(k);
        in.report(&p);
      }
      if (auto e = r.parse_colon(); !e) return std::unexpected(e.error());
      if (auto e = r.skip_value(); !e) return std::unexpected(e.error());
      continue;
    }
    if constexpr (K > 0) {
      if (seen[*idx]) return unpositioned(json::duplicate_field(Keys::keys[*idx]));
      seen[*idx] = true;
      hint = *idx + 1;
      if (auto e = r.parse_colon(); !e) return std::unexpected(e.error());
      if (auto e = readers[*idx](obj, in, path); !e) return std::unexpected(std::move(e.error()));
    }
  }
  if (auto e = settle_absent(obj, seen); !e) return std::unexpected(e.error());
  if constexpr (kFlat) {
    if (auto e = read_flat_members(obj, leftovers); !e) return std::unexpected(e.error());
  }
  return check_in_place(obj);
}

template <class T>
Result<void> RecordCodec<T>::visit_seq(T& obj, TextIn& in, const KeyPath* path) {
  json::Reader& r = in.r;
  bool first = true;
  bool ended = false;
  Result<void> got;
  detail::for_each_field<T>([&](const auto& fd, std::size_t i) {
    if (!got) return;
    if (!ended) {
      auto more = r.has_next_element(first);
      if (!more) {
        got = std::unexpected(more.error());
        return;
      }
      ended = !*more;
    }
    if (ended) {
      if (fd.positional_default()) obj.*(fd.member) = fd.default_value();
      else got = unpositioned(json::invalid_length(i, expecting_len()));
      return;
    }
    using C = typename std::remove_cvref_t<decltype(fd)>::codec;
    if (path) {
      KeyPath p = path->child_index(i);
      got = read_in_place<C>(obj.*(fd.member), in, &p);
    } else {
      got = read_in_place<C>(obj.*(fd.member), in, nullptr);
    }
  });
  if (!got) return got;
  return check_in_place(obj);
}

template <class T>
template <class Node>
Result<T> RecordCodec<T>::read_tree(const Node& n) {
  if (n.kind() == json::Kind::Object) return tree_map(n);
  if (n.kind() == json::Kind::Array && !kFlat) return tree_seq(n);
  return unpositioned(json::invalid_type(describe(n), expecting()));
}

template <class T>
template <class Node>
Result<T> RecordCodec<T>::tree_map(const Node& n) {
  T obj{};
  Seen seen;
  ContentMap leftovers;
  std::size_t hint = 0;
  auto walked = for_each_member(n, [&](std::string_view key, const Node& v) -> Result<void> {
    auto idx = Keys::find(key, hint);
    if (!idx) {
      if constexpr (detail::denies_unknown<T>()) return unpositioned(detail::unknown_field_message<T>(key));
      if constexpr (kFlat) {
        if constexpr (std::is_same_v<Node, Content>) leftovers.emplace_back(std::string(key), v);
        else leftovers.emplace_back(std::string(key), content_of(v));
      }
      return {};
    }
    hint = *idx + 1;
    return take_tree_field(obj, seen, *idx, v);
  });
  if (!walked) return std::unexpected(walked.error());
  if (auto e = settle_absent(obj, seen); !e) return std::unexpected(e.error());
  if constexpr (kFlat) {
    if (auto e = read_flat_members(obj, leftovers); !e) return std::unexpected(e.error());
  }
  return run_check(std::move(obj));
}

template <class T>
template <class Node>
Result<T> RecordCodec<T>::tree_seq(const Node& n) {
  const auto& items = n.as_array();
  T obj{};
  Result<void> got;
  detail::for_each_field<T>([&](const auto& fd, std::size_t i) {
    if (!got) return;
    if (i >= items.size()) {
      if (fd.positional_default()) obj.*(fd.member) = fd.default_value();
      else got = unpositioned(json::invalid_length(i, expecting_len()));
      return;
    }
    using C = typename std::remove_cvref_t<decltype(fd)>::codec;
    auto val = C::read_tree(items[i]);
    if (!val) {
      got = std::unexpected(val.error());
      return;
    }
    obj.*(fd.member) = std::move(*val);
  });
  if (!got) return std::unexpected(got.error());
  if (items.size() > K) return unpositioned(detail::too_many_elements(n, items.size(), K));
  return run_check(std::move(obj));
}

template <class T>
template <RecordSink S>
void RecordCodec<T>::write(S& s, const T& v) {
  if constexpr (kFlat) {
    // With a flattened member the record is written as a map of entries.
    s.begin_map();
    write_flat(s, v);
    s.end_map();
  } else {
    s.begin_struct(Describe<T>::name);
    write_fields(s, v);
    s.end_struct();
  }
}

template <class T>
template <RecordSink S>
void RecordCodec<T>::write_fields(S& s, const T& v) {
  detail::for_each_field<T>([&](const auto& fd, std::size_t) {
    if (!fd.written) return;
    const auto& m = v.*(fd.member);
    if (fd.skip && fd.skip(m)) return;
    s.field(fd.key);
    using C = typename std::remove_cvref_t<decltype(fd)>::codec;
    C::write(s, m);
  });
}

template <class T>
template <RecordSink S>
void RecordCodec<T>::write_flat(S& s, const T& v) {
  detail::for_each_field<T>([&](const auto& fd, std::size_t) {
    using F = std::remove_cvref_t<decltype(fd)>;
    if (!fd.written) return;
    const auto& m = v.*(fd.member);
    if (fd.skip && fd.skip(m)) return;
    if constexpr (F::is_flat) {
      F::codec::write_flat(s, m);
    } else {
      s.map_key();
      s.str(fd.key);
      s.map_value();
      F::codec::write(s, m);
    }
  });
}

template <class T>
Result<T> RecordCodec<T>::read_flat(ContentMap& slots) {
  T obj{};
  Seen seen;
  std::size_t hint = 0;
  for (auto it = slots.begin(); it != slots.end();) {
    auto idx = Keys::find(it->first, hint);
    if (!idx) {
      ++it;
      continue;
    }
    hint = *idx + 1;
    if (auto got = take_tree_field(obj, seen, *idx, it->second); !got) return std::unexpected(got.error());
    it = slots.erase(it);
  }
  if (auto e = settle_absent(obj, seen); !e) return std::unexpected(e.error());
  return run_check(std::move(obj));
}

// Reads field number idx from a parsed or buffered value; a field given
// twice fails.
template <class T>
template <class Node>
Result<void> RecordCodec<T>::take_tree_field(T& obj, Seen& seen, std::size_t idx, const Node& v) {
  if constexpr (K == 0) {
    return {};
  } else {
    static constexpr auto readers = tree_table<Node>(std::make_index_sequence<K>{});
    if (seen[idx]) return unpositioned(json::duplicate_field(Keys::keys[idx]));
    seen[idx] = true;
    return readers[idx](obj, v);
  }
}

template <class T>
Result<void> RecordCodec<T>::settle_absent(T& obj, const Seen& seen) {
  Result<void> got;
  detail::for_each_field<T>([&](const auto& fd, std::size_t i) {
    if (!got || seen[i] || std::remove_cvref_t<decltype(fd)>::is_flat) return;
    using M = typename std::remove_cvref_t<decltype(fd)>::member_type;
    if (fd.presence == Presence::Default) obj.*(fd.member) = fd.default_value();
    else if constexpr (is_optional<M>::value) obj.*(fd.member) = std::nullopt;
    else got = unpositioned(json::missing_field(fd.key));
  });
  return got;
}

template <class T>
Result<void> RecordCodec<T>::read_flat_members(T& obj, ContentMap& leftovers) {
  Result<void> got;
  detail::for_each_field<T>([&](const auto& fd, std::size_t) {
    using F = std::remove_cvref_t<decltype(fd)>;
    if constexpr (F::is_flat) {
      if (!got) return;
      auto v = F::codec::read_flat(leftovers);
      if (!v) got = std::unexpected(v.error());
      else obj.*(fd.member) = std::move(*v);
    }
  });
  return got;
}

template <class T>
Result<void> RecordCodec<T>::check_in_place(T& obj) {
  if constexpr (detail::HasCheck<T>) return Describe<T>::check(obj);
  else return {};
}

template <class T>
Result<T> RecordCodec<T>::run_check(T obj) {
  if constexpr (detail::HasCheck<T>) {
    if (auto e = Describe<T>::check(obj); !e) return std::unexpected(e.error());
  }
  return obj;
}

template <class T>
concept DescribedRecord = requires { Describe<T>::name; Describe<T>::fields; };

template <DescribedRecord T>
struct Codec<T> : RecordCodec<T> {};

// A type read through another shape and converted (the conversion's error
// has no position of its own: the enclosing reader places it).
template <class T, class Via, Result<T> (*From)(Via&&), Via (*To)(const T&), class C = Codec<Via>>
struct ConvertCodec {
  static Result<T> read(TextIn& in, const KeyPath* path) {
    auto v = C::read(in, path);
    if (!v) return std::unexpected(v.error());
    return From(std::move(*v));
  }
  template <class Node>
  static Result<T> read_tree(const Node& n) {
    auto v = C::read_tree(n);
    if (!v) return std::unexpected(v.error());
    return From(std::move(*v));
  }
  template <class S>
  static void write(S& s, const T& v) { C::write(s, To(v)); }
};

}  // namespace records
