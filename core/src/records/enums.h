#pragma once
// Enumerations in JSON.
//
// String enums (every variant without data) are written as their bare
// spelling and read from it, or from an object whose one member is the
// spelling with the value null:
//   template <> struct records::EnumDescribe<model::BarStyle> {
//     static constexpr std::string_view name = "BarStyle";
//     static constexpr std::array<std::string_view, 2> tags{"single", "double"};
//   };
// The enum's values are 0, 1, ... in the order of `tags`.
//
// Enumerations tagged by a key (`kind`) are a std::variant of one struct per
// variant, in declaration order; a struct with no fields is a unit variant,
// any other is a record variant declared with Describe (mark it `variant`):
//   template <> struct records::TaggedDescribe<model::BarNumberScheme> {
//     static constexpr std::string_view name = "BarNumberScheme";
//     static constexpr std::string_view tag_key = "kind";
//     static constexpr std::array<std::string_view, 4> tags{...};
//   };
// They are read by taking the whole value first, so no key inside them is
// ever reported by the tracking reader.

#include <array>
#include <string>
#include <string_view>
#include <variant>

#include "records/record.h"

namespace records {

namespace detail {
// The declaration of a form in Describe<E>, when it has one.
template <class E, bool Declared>
struct DescribedAs {};
template <class E>
struct DescribedAs<E, true> : Describe<E> {};
}  // namespace detail

// Each form may be declared under its own name (EnumDescribe, TaggedDescribe,
// UntaggedDescribe, ExternalDescribe) or, with the same members, in Describe<E>,
// the one customisation point of records: `tags` on an enum is a string enum,
// `tag_key` a variant tagged by a key, `untagged` and `external` the others.
template <class E>
struct EnumDescribe : detail::DescribedAs<E, (std::is_enum_v<E> && requires { Describe<E>::tags; })> {};

template <class E>
concept DescribedEnum = std::is_enum_v<E> && requires { EnumDescribe<E>::tags; };

namespace detail {
template <std::size_t N>
std::string unknown_variant_message(std::string_view tag, const std::array<std::string_view, N>& tags) {
  if constexpr (N == 0) return "unknown variant `" + std::string(tag) + "`, there are no variants";
  else return "unknown variant `" + std::string(tag) + "`, expected " + json::one_of(tags.data(), N);
}

template <std::size_t N>
std::optional<std::size_t> tag_index(std::string_view tag, const std::array<std::string_view, N>& tags) {
  for (std::size_t i = 0; i < N; ++i)
    if (tags[i] == tag) return i;
  return std::nullopt;
}

template <std::size_t N>
constexpr bool distinct_tags(const std::array<std::string_view, N>& tags) {
  for (std::size_t i = 0; i < N; ++i)
    for (std::size_t j = i + 1; j < N; ++j)
      if (tags[i] == tags[j]) return false;
  return true;
}

// Whether V is one of its enumeration's named values: the compiler spells a
// named value by its name and any other as a cast.
template <auto V>
constexpr bool is_named_value() {
  constexpr std::string_view f = __PRETTY_FUNCTION__;
  constexpr std::size_t at = f.rfind("V = ");
  return at != std::string_view::npos && f[at + 4] != '(';
}

// The values 0 .. N-1 are named and N is not: the tags cover the enumeration.
template <class E, std::size_t... I>
constexpr bool tags_cover_enum(std::index_sequence<I...>) {
  return (is_named_value<static_cast<E>(I)>() && ...) && !is_named_value<static_cast<E>(sizeof...(I))>();
}

// The key of a variant given as a one-member object: "{" was consumed.
inline Result<std::string_view> read_variant_key(json::Reader& r) {
  int c = r.peek_ws();
  if (c == -1) return std::unexpected(r.peek_error("EOF while parsing an object"));
  if (c == '}') return std::unexpected(r.peek_error("expected value"));
  if (c != '"') return std::unexpected(r.peek_error("key must be a string"));
  r.eat();
  return r.parse_string();
}

// The value `null` of a variant without data.
inline Result<void> read_unit_payload(json::Reader& r) {
  int c = r.peek_ws();
  if (c == -1) return std::unexpected(r.peek_error("EOF while parsing a value"));
  if (c == 'n') {
    r.eat();
    return r.parse_ident("ull");
  }
  return std::unexpected(r.peek_invalid_type("unit"));
}

// A variant given as an object in a parsed or buffered value: its one member.
template <class Node>
Result<std::pair<std::string_view, const Node*>> single_member(const Node& n) {
  const Node* payload = nullptr;
  std::string_view tag;
  std::size_t count = 0;
  (void)for_each_member(n, [&](std::string_view k, const Node& v) -> Result<void> {
    if (count++ == 0) {
      tag = k;
      payload = &v;
    }
    return {};
  });
  if (count != 1) return unpositioned(json::invalid_value("map", "map with a single key"));
  return std::pair{tag, payload};
}

// After the payload of a one-member object: only its "}" may follow.
inline Result<void> close_variant_object(json::Reader& r) {
  int c = r.peek_ws();
  if (c == '}') {
    r.eat();
    return {};
  }
  if (c == -1) return std::unexpected(r.error("EOF while parsing an object"));
  return std::unexpected(r.error("expected value"));
}
}  // namespace detail

template <DescribedEnum E>
struct Codec<E> {
  using D = EnumDescribe<E>;
  static_assert(detail::distinct_tags(D::tags), "two variants share a JSON spelling");
  static_assert(detail::tags_cover_enum<E>(std::make_index_sequence<D::tags.size()>{}),
                "the tags must name the enumeration's values 0, 1, ... in order, one each");
  static std::string expecting() { return "enum " + std::string(D::name); }

  static Result<E> match(std::string_view tag) {
    auto i = detail::tag_index(tag, D::tags);
    if (!i) return unpositioned(detail::unknown_variant_message(tag, D::tags));
    return static_cast<E>(*i);
  }

  static Result<E> read(TextIn& in, const KeyPath*) {
    json::Reader& r = in.r;
    int c = r.peek_ws();
    if (c == '"') {
      r.eat();
      auto s = r.parse_string();
      if (!s) return std::unexpected(s.error());
      auto v = match(*s);
      if (!v) return std::unexpected(r.fix_position(std::move(v.error())));
      return v;
    }
    if (c == '{') {
      if (auto e = r.enter(); !e) return std::unexpected(e.error());
      r.eat();
      auto key = detail::read_variant_key(r);
      if (!key) return std::unexpected(key.error());
      auto v = match(*key);
      if (!v) return std::unexpected(r.fix_position(std::move(v.error())));
      if (auto e = r.parse_colon(); !e) return std::unexpected(e.error());
      if (auto e = detail::read_unit_payload(r); !e) return std::unexpected(r.fix_position(std::move(e.error())));
      r.leave();
      if (auto e = detail::close_variant_object(r); !e) return std::unexpected(e.error());
      return v;
    }
    if (c == -1) return std::unexpected(r.peek_error("EOF while parsing a value"));
    return std::unexpected(r.peek_error("expected value"));
  }

  template <class Node>
  static Result<E> read_tree(const Node& n) {
    if (n.kind() == json::Kind::String) return match(n.as_string());
    if (n.kind() == json::Kind::Object) {
      auto member = detail::single_member(n);
      if (!member) return std::unexpected(member.error());
      auto [tag, payload] = *member;
      auto v = match(tag);
      if (!v) return v;
      if (!payload->is_null()) return unpositioned(json::invalid_type(describe(*payload), "unit"));
      return v;
    }
    return unpositioned(json::invalid_type(describe(n), "string or map"));
  }

  template <class S>
  static void write(S& s, E v) {
    auto i = static_cast<std::size_t>(v);
    s.unit_variant(D::name, static_cast<std::uint32_t>(i), D::tags[i]);
  }
};

// ------------------------------------------------------------ tagged by a key

template <class E>
struct TaggedDescribe : detail::DescribedAs<E, requires { Describe<E>::tag_key; }> {};

template <class E>
concept DescribedTagged = requires { TaggedDescribe<E>::tag_key; };

template <class V>
constexpr bool is_unit_variant() {
  if constexpr (DescribedRecord<V>) return detail::field_count<V> == 0;
  else return std::is_empty_v<V>;
}

template <DescribedTagged E>
struct Codec<E> {
  using D = TaggedDescribe<E>;
  static constexpr std::size_t N = std::variant_size_v<E>;
  static_assert(N == D::tags.size(), "one tag per variant");
  static_assert(detail::distinct_tags(D::tags), "two variants share a JSON spelling");

  static std::string expecting() { return "internally tagged enum " + std::string(D::name); }

  static Result<std::size_t> match(std::string_view tag) {
    auto i = detail::tag_index(tag, D::tags);
    if (!i) return unpositioned(detail::unknown_variant_message(tag, D::tags));
    return *i;
  }

  // The tag's value in JSON text: a string naming a variant.
  static Result<std::size_t> read_tag(json::Reader& r) {
    int c = r.peek_ws();
    if (c == -1) return std::unexpected(r.peek_error("EOF while parsing a value"));
    if (c != '"') return std::unexpected(r.peek_invalid_type("variant identifier"));
    r.eat();
    auto s = r.parse_string();
    if (!s) return std::unexpected(s.error());
    auto i = match(*s);
    if (!i) return std::unexpected(r.fix_position(std::move(i.error())));
    return i;
  }

  struct Scan {
    std::size_t variant = 0;
    Content rest;
  };

  static Result<Scan> scan_text(json::Reader& r) {
    int c = r.peek_ws();
    if (c == -1) return std::unexpected(r.peek_error("EOF while parsing a value"));
    if (c == '{') {
      if (auto e = r.enter(); !e) return std::unexpected(e.error());
      r.eat();
      auto body = [&]() -> Result<Scan> {
        std::optional<std::size_t> tag;
        ContentMap rest;
        bool first = true;
        for (;;) {
          auto more = r.has_next_key(first);
          if (!more) return std::unexpected(more.error());
          if (!*more) break;
          auto key = r.read_key();
          if (!key) return std::unexpected(key.error());
          if (*key == D::tag_key) {
            if (tag) return unpositioned(json::duplicate_field(D::tag_key));
            if (auto e = r.parse_colon(); !e) return std::unexpected(e.error());
            auto t = read_tag(r);
            if (!t) return std::unexpected(t.error());
            tag = *t;
            continue;
          }
          std::string k(*key);
          if (auto e = r.parse_colon(); !e) return std::unexpected(e.error());
          auto v = read_content(r);
          if (!v) return std::unexpected(v.error());
          rest.emplace_back(std::move(k), std::move(*v));
        }
        if (!tag) return unpositioned(json::missing_field(D::tag_key));
        return Scan{*tag, Content(std::move(rest))};
      }();
      return finish_compound(r, std::move(body), false);
    }
    if (c == '[') {
      if (auto e = r.enter(); !e) return std::unexpected(e.error());
      r.eat();
      auto body = [&]() -> Result<Scan> {
        bool first = true;
        auto more = r.has_next_element(first);
        if (!more) return std::unexpected(more.error());
        if (!*more) return unpositioned(json::missing_field(D::tag_key));
        auto t = read_tag(r);
        if (!t) return std::unexpected(t.error());
        ContentSeq rest;
        for (;;) {
          auto next = r.has_next_element(first);
          if (!next) return std::unexpected(next.error());
          if (!*next) break;
          auto v = read_content(r);
          if (!v) return std::unexpected(v.error());
          rest.push_back(std::move(*v));
        }
        return Scan{*t, Content(std::move(rest))};
      }();
      return finish_compound(r, std::move(body), true);
    }
    return std::unexpected(r.peek_invalid_type(expecting()));
  }

  // A tag inside a parsed value is a string; inside a buffered value it may
  // also be the variant's position.
  template <class Node>
  static Result<std::size_t> tree_tag(const Node& v) {
    if (v.kind() == json::Kind::String) return match(v.as_string());
    if constexpr (std::is_same_v<Node, Content>) {
      if (v.kind() == json::Kind::Unsigned) {
        if (v.as_unsigned() < N) return static_cast<std::size_t>(v.as_unsigned());
        return unpositioned(json::invalid_value(json::found_unsigned(v.as_unsigned()),
                                                "variant index 0 <= i < " + std::to_string(N)));
      }
    }
    return unpositioned(json::invalid_type(describe(v), "variant identifier"));
  }

  template <class Node>
  static Result<Scan> scan_tree(const Node& n) {
    if (n.kind() == json::Kind::Object) {
      std::optional<std::size_t> tag;
      ContentMap rest;
      auto walked = for_each_member(n, [&](std::string_view k, const Node& v) -> Result<void> {
        if (k == D::tag_key) {
          if (tag) return unpositioned(json::duplicate_field(D::tag_key));
          auto t = tree_tag(v);
          if (!t) return std::unexpected(t.error());
          tag = *t;
          return {};
        }
        if constexpr (std::is_same_v<Node, Content>) rest.emplace_back(std::string(k), v);
        else rest.emplace_back(std::string(k), content_of(v));
        return {};
      });
      if (!walked) return std::unexpected(walked.error());
      if (!tag) return unpositioned(json::missing_field(D::tag_key));
      return Scan{*tag, Content(std::move(rest))};
    }
    if (n.kind() == json::Kind::Array) {
      const auto& items = n.as_array();
      if (items.empty()) return unpositioned(json::missing_field(D::tag_key));
      auto t = tree_tag(items[0]);
      if (!t) return std::unexpected(t.error());
      ContentSeq rest;
      for (std::size_t i = 1; i < items.size(); ++i) {
        if constexpr (std::is_same_v<Node, Content>) rest.push_back(items[i]);
        else rest.push_back(content_of(items[i]));
      }
      return Scan{*t, Content(std::move(rest))};
    }
    return unpositioned(json::invalid_type(describe(n), expecting()));
  }

  // Reads the chosen variant from what the scan left.
  static Result<E> body(const Scan& scan) {
    Result<E> out = unpositioned("variant index out of range");
    pick(scan, out, std::make_index_sequence<N>{});
    return out;
  }

  static Result<E> read(TextIn& in, const KeyPath*) {
    auto s = scan_text(in.r);
    if (!s) return std::unexpected(s.error());
    return body(*s);
  }

  template <class Node>
  static Result<E> read_tree(const Node& n) {
    auto s = scan_tree(n);
    if (!s) return std::unexpected(s.error());
    return body(*s);
  }

  template <class S>
  static void write(S& s, const E& v) {
    std::visit(
        [&](const auto& alt) {
          using V = std::remove_cvref_t<decltype(alt)>;
          s.begin_struct(D::name);
          s.field(D::tag_key);
          s.str(D::tags[v.index()]);
          if constexpr (!is_unit_variant<V>()) RecordCodec<V>::write_fields(s, alt);
          s.end_struct();
        },
        v);
  }

 private:
  template <std::size_t... I>
  static void pick(const Scan& scan, Result<E>& out, std::index_sequence<I...>) {
    (void)((scan.variant == I ? (out = variant_body<I>(scan.rest), true) : false) || ...);
  }

  template <std::size_t I>
  static Result<E> variant_body(const Content& rest) {
    using V = std::variant_alternative_t<I, E>;
    if constexpr (is_unit_variant<V>()) {
      if (rest.kind() == json::Kind::Array && !rest.as_array().empty())
        return unpositioned(json::invalid_length(rest.as_array().size(), "0 elements in sequence"));
      return E(std::in_place_index<I>);
    } else {
      auto v = RecordCodec<V>::read_tree(rest);
      if (!v) return std::unexpected(v.error());
      return E(std::in_place_index<I>, std::move(*v));
    }
  }
};

// ------------------------------------------------------------ untagged

// An untagged enumeration: a std::variant whose alternatives are tried in
// declaration order on a buffered copy of the value; the first that reads
// wins, and the errors of the others are dropped.
template <class E>
struct UntaggedDescribe : detail::DescribedAs<E, requires { Describe<E>::untagged; }> {};

template <class E>
concept DescribedUntagged = requires { UntaggedDescribe<E>::name; UntaggedDescribe<E>::untagged; };

template <DescribedUntagged E>
struct Codec<E> {
  static constexpr std::size_t N = std::variant_size_v<E>;

  static Result<E> from_content(const Content& c) {
    std::optional<E> out;
    try_each(c, out, std::make_index_sequence<N>{});
    if (!out)
      return unpositioned("data did not match any variant of untagged enum " + std::string(UntaggedDescribe<E>::name));
    return std::move(*out);
  }

  static Result<E> read(TextIn& in, const KeyPath*) {
    auto c = read_content(in.r);
    if (!c) return std::unexpected(c.error());
    return from_content(*c);
  }
  static Result<E> read_tree(const Content& n) { return from_content(n); }
  static Result<E> read_tree(const json::Value& n) { return from_content(content_of(n)); }

  template <class S>
  static void write(S& s, const E& v) {
    std::visit([&](const auto& alt) { Codec<std::remove_cvref_t<decltype(alt)>>::write(s, alt); }, v);
  }

 private:
  template <std::size_t... I>
  static void try_each(const Content& c, std::optional<E>& out, std::index_sequence<I...>) {
    (void)((try_one<I>(c, out)) || ...);
  }
  template <std::size_t I>
  static bool try_one(const Content& c, std::optional<E>& out) {
    using V = std::variant_alternative_t<I, E>;
    auto v = Codec<V>::read_tree(c);
    if (!v) return false;
    out.emplace(std::in_place_index<I>, std::move(*v));
    return true;
  }
};

// ------------------------------------------------------------ externally tagged

// An enumeration whose variants carry data, written {"Tag":{...}} (a variant
// without data as the bare "Tag"): a std::variant of one struct per variant,
// empty structs for variants without data, record variants declared with
// Describe (marked `variant`).
template <class E>
struct ExternalDescribe : detail::DescribedAs<E, requires { Describe<E>::external; }> {};

template <class E>
concept DescribedExternal = requires { ExternalDescribe<E>::external; };

template <DescribedExternal E>
struct Codec<E> {
  using D = ExternalDescribe<E>;
  static constexpr std::size_t N = std::variant_size_v<E>;
  static_assert(N == D::tags.size(), "one tag per variant");
  static_assert(detail::distinct_tags(D::tags), "two variants share a JSON spelling");

  static Result<std::size_t> match(std::string_view tag) {
    auto i = detail::tag_index(tag, D::tags);
    if (!i) return unpositioned(detail::unknown_variant_message(tag, D::tags));
    return *i;
  }

  static Result<E> read(TextIn& in, const KeyPath* path) {
    json::Reader& r = in.r;
    int c = r.peek_ws();
    if (c == '"') {
      r.eat();
      auto s = r.parse_string();
      if (!s) return std::unexpected(s.error());
      auto i = match(*s);
      if (!i) return std::unexpected(r.fix_position(std::move(i.error())));
      return bare(*i);
    }
    if (c == '{') {
      if (auto e = r.enter(); !e) return std::unexpected(e.error());
      r.eat();
      auto key = detail::read_variant_key(r);
      if (!key) return std::unexpected(key.error());
      auto i = match(*key);
      if (!i) return std::unexpected(r.fix_position(std::move(i.error())));
      if (auto e = r.parse_colon(); !e) return std::unexpected(e.error());
      auto v = payload_text(*i, in, path);
      if (!v) return v;
      r.leave();
      if (auto e = detail::close_variant_object(r); !e) return std::unexpected(e.error());
      return v;
    }
    if (c == -1) return std::unexpected(r.peek_error("EOF while parsing a value"));
    return std::unexpected(r.peek_error("expected value"));
  }

  template <class Node>
  static Result<E> read_tree(const Node& n) {
    if (n.kind() == json::Kind::String) {
      auto i = match(n.as_string());
      if (!i) return std::unexpected(i.error());
      return bare(*i);
    }
    if (n.kind() == json::Kind::Object) {
      auto member = detail::single_member(n);
      if (!member) return std::unexpected(member.error());
      auto [tag, payload] = *member;
      auto i = match(tag);
      if (!i) return std::unexpected(i.error());
      Result<E> out = unpositioned("variant index out of range");
      pick_tree(*i, *payload, out, std::make_index_sequence<N>{});
      return out;
    }
    return unpositioned(json::invalid_type(describe(n), "string or map"));
  }

  template <class S>
  static void write(S& s, const E& v) {
    std::visit(
        [&](const auto& alt) {
          using V = std::remove_cvref_t<decltype(alt)>;
          auto i = static_cast<std::uint32_t>(v.index());
          if constexpr (is_unit_variant<V>()) {
            s.unit_variant(D::name, i, D::tags[i]);
          } else {
            s.begin_struct_variant(D::name, i, D::tags[i]);
            RecordCodec<V>::write_fields_only(s, alt);
            s.end_struct_variant();
          }
        },
        v);
  }

 private:
  // A variant named by a bare string: only one without data.
  static Result<E> bare(std::size_t i) {
    Result<E> out = unpositioned("invalid type: unit variant, expected struct variant");
    pick_bare(i, out, std::make_index_sequence<N>{});
    return out;
  }
  template <std::size_t... I>
  static void pick_bare(std::size_t i, Result<E>& out, std::index_sequence<I...>) {
    ((i == I ? (bare_one<I>(out), true) : false), ...);
  }
  template <std::size_t I>
  static void bare_one(Result<E>& out) {
    if constexpr (is_unit_variant<std::variant_alternative_t<I, E>>()) out = E(std::in_place_index<I>);
  }

  static Result<E> payload_text(std::size_t i, TextIn& in, const KeyPath* path) {
    Result<E> out = unpositioned("variant index out of range");
    pick_text(i, in, path, out, std::make_index_sequence<N>{});
    return out;
  }
  template <std::size_t... I>
  static void pick_text(std::size_t i, TextIn& in, const KeyPath* path, Result<E>& out, std::index_sequence<I...>) {
    ((i == I ? (out = text_one<I>(in, path), true) : false), ...);
  }
  template <std::size_t I>
  static Result<E> text_one(TextIn& in, const KeyPath* path) {
    using V = std::variant_alternative_t<I, E>;
    if constexpr (is_unit_variant<V>()) {
      if (auto e = detail::read_unit_payload(in.r); !e) return std::unexpected(in.r.fix_position(std::move(e.error())));
      return E(std::in_place_index<I>);
    } else {
      Result<V> v;
      if (path) {
        KeyPath p = path->child_key(D::tags[I]);
        v = RecordCodec<V>::read(in, &p);
      } else {
        v = RecordCodec<V>::read(in, nullptr);
      }
      if (!v) return std::unexpected(v.error());
      return E(std::in_place_index<I>, std::move(*v));
    }
  }

  template <class Node, std::size_t... I>
  static void pick_tree(std::size_t i, const Node& payload, Result<E>& out, std::index_sequence<I...>) {
    ((i == I ? (out = tree_one<I>(payload), true) : false), ...);
  }
  template <std::size_t I, class Node>
  static Result<E> tree_one(const Node& payload) {
    using V = std::variant_alternative_t<I, E>;
    if constexpr (is_unit_variant<V>()) {
      if (!payload.is_null()) return unpositioned(json::invalid_type(describe(payload), "unit"));
      return E(std::in_place_index<I>);
    } else {
      // A parsed value gives a variant's fields as an object only; a
      // buffered one also as an array.
      bool accepted = payload.kind() == json::Kind::Object ||
                      (std::is_same_v<Node, Content> && payload.kind() == json::Kind::Array);
      if (!accepted) return unpositioned(json::invalid_type(describe(payload), "struct variant"));
      auto v = RecordCodec<V>::read_tree(payload);
      if (!v) return std::unexpected(v.error());
      return E(std::in_place_index<I>, std::move(*v));
    }
  }
};

}  // namespace records
