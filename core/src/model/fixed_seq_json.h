#pragma once
// Fixed-length JSON arrays: a std::array of N values ("an array of length N")
// or a std::pair of two values of fixed kinds ("a tuple of size 2"). Used as
// per-field codecs by the records that hold them. Fewer elements fail with
// the count found; in text, an element past the last fails at the closing
// step ("trailing characters"); in a parsed value, with "fewer elements in
// array".

#include <array>
#include <cstddef>
#include <string>
#include <tuple>
#include <utility>

#include "records/codec.h"
#include "records/record.h"

namespace records {

template <class T>
struct FixedSeqTraits;

template <class T, std::size_t N>
struct FixedSeqTraits<std::array<T, N>> {
  static std::string expecting() { return "an array of length " + std::to_string(N); }
};

template <class A, class B>
struct FixedSeqTraits<std::pair<A, B>> {
  static std::string expecting() { return "a tuple of size 2"; }
};

// Each element is read and written by its own type's codec.
template <class Seq>
struct FixedSeqCodec {
  static constexpr std::size_t N = std::tuple_size_v<Seq>;

  template <std::size_t I>
  using ElementCodec = Codec<std::tuple_element_t<I, Seq>>;

  static std::string expecting() { return FixedSeqTraits<Seq>::expecting(); }

  static Result<Seq> read(TextIn& in, const KeyPath* path) {
    json::Reader& r = in.r;
    int c = r.peek_ws();
    if (c == -1) return std::unexpected(r.peek_error("EOF while parsing a value"));
    if (c != '[') return std::unexpected(r.peek_invalid_type(expecting()));
    if (auto e = r.enter(); !e) return std::unexpected(e.error());
    r.eat();
    auto body = [&]() -> Result<Seq> {
      Seq out{};
      bool first = true;
      Result<void> got;
      text_elements(in, path, out, first, got, std::make_index_sequence<N>{});
      if (!got) return std::unexpected(got.error());
      return out;
    }();
    return finish_compound(r, std::move(body), true);
  }

  template <class Node>
  static Result<Seq> read_tree(const Node& n) {
    if (n.kind() != json::Kind::Array) return unpositioned(json::invalid_type(describe(n), expecting()));
    const auto& items = n.as_array();
    Seq out{};
    Result<void> got;
    tree_elements(items, out, got, std::make_index_sequence<N>{});
    if (!got) return std::unexpected(got.error());
    if (items.size() > N) return unpositioned(detail::too_many_elements(n, items.size(), N));
    return out;
  }

  template <class S>
  static void write(S& s, const Seq& v) {
    s.begin_seq();
    write_elements(s, v, std::make_index_sequence<N>{});
    s.end_seq();
  }

 private:
  template <std::size_t... I>
  static void text_elements(TextIn& in, const KeyPath* path, Seq& out, bool& first, Result<void>& got,
                            std::index_sequence<I...>) {
    (text_element<I>(in, path, out, first, got), ...);
  }
  template <std::size_t I>
  static void text_element(TextIn& in, const KeyPath* path, Seq& out, bool& first, Result<void>& got) {
    if (!got) return;
    auto more = in.r.has_next_element(first);
    if (!more) {
      got = std::unexpected(more.error());
      return;
    }
    if (!*more) {
      got = unpositioned(json::invalid_length(I, expecting()));
      return;
    }
    auto v = [&] {
      if (path) {
        KeyPath p = path->child_index(I);
        return ElementCodec<I>::read(in, &p);
      }
      return ElementCodec<I>::read(in, nullptr);
    }();
    if (!v) {
      got = std::unexpected(v.error());
      return;
    }
    std::get<I>(out) = std::move(*v);
  }

  template <class Items, std::size_t... I>
  static void tree_elements(const Items& items, Seq& out, Result<void>& got, std::index_sequence<I...>) {
    (tree_element<I>(items, out, got), ...);
  }
  template <std::size_t I, class Items>
  static void tree_element(const Items& items, Seq& out, Result<void>& got) {
    if (!got) return;
    if (I >= items.size()) {
      got = unpositioned(json::invalid_length(items.size(), expecting()));
      return;
    }
    auto v = ElementCodec<I>::read_tree(items[I]);
    if (!v) {
      got = std::unexpected(v.error());
      return;
    }
    std::get<I>(out) = std::move(*v);
  }

  template <class S, std::size_t... I>
  static void write_elements(S& s, const Seq& v, std::index_sequence<I...>) {
    ((s.element(), ElementCodec<I>::write(s, std::get<I>(v))), ...);
  }
};

}  // namespace records
