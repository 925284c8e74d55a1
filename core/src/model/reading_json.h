#pragma once
// JSON forms of reading issues, their candidates and patches, and unresolved
// source regions. Absent optional strings and an absent patch duration are
// left out; a region's rectangle is exactly four numbers.

#include <array>
#include <cstddef>
#include <string>

#include "model/reading.h"
#include "pitch/pitch_json.h"
#include "rational/rational_json.h"
#include "records/record.h"

namespace model::json_forms {

// A JSON array of exactly N values: fewer fail with the invalid-length
// message naming "an array of length N", more fail as a record's array does.
template <class T, std::size_t N, class C = records::Codec<T>>
struct FixedArrayCodec {
  using Array = std::array<T, N>;
  static std::string expecting() { return "an array of length " + std::to_string(N); }

  static records::Result<Array> read(records::TextIn& in, const records::KeyPath* path) {
    json::Reader& r = in.r;
    int c = r.peek_ws();
    if (c == -1) return std::unexpected(r.peek_error("EOF while parsing a value"));
    if (c != '[') return std::unexpected(r.peek_invalid_type(expecting()));
    if (auto e = r.enter(); !e) return std::unexpected(e.error());
    r.eat();
    auto body = [&]() -> records::Result<Array> {
      Array out{};
      bool first = true;
      for (std::size_t i = 0; i < N; ++i) {
        auto more = r.has_next_element(first);
        if (!more) return std::unexpected(more.error());
        if (!*more) return records::unpositioned(json::invalid_length(i, expecting()));
        records::Result<T> v;
        if (path) {
          records::KeyPath p = path->child_index(i);
          v = C::read(in, &p);
        } else {
          v = C::read(in, nullptr);
        }
        if (!v) return std::unexpected(v.error());
        out[i] = std::move(*v);
      }
      return out;
    }();
    return records::finish_compound(r, std::move(body), true);
  }

  template <class Node>
  static records::Result<Array> read_tree(const Node& n) {
    if (n.kind() != json::Kind::Array) return records::unpositioned(json::invalid_type(records::describe(n), expecting()));
    const auto& items = n.as_array();
    Array out{};
    for (std::size_t i = 0; i < N; ++i) {
      if (i >= items.size()) return records::unpositioned(json::invalid_length(i, expecting()));
      auto v = C::read_tree(items[i]);
      if (!v) return std::unexpected(v.error());
      out[i] = std::move(*v);
    }
    if (items.size() > N) return records::unpositioned(records::detail::too_many_elements(n, items.size(), N));
    return out;
  }

  template <class S>
  static void write(S& s, const Array& v) {
    s.begin_seq();
    for (const auto& e : v) {
      s.element();
      C::write(s, e);
    }
    s.end_seq();
  }
};

}  // namespace model::json_forms

template <>
struct records::Describe<model::ReadingPatch> {
  using T = model::ReadingPatch;
  static constexpr std::string_view name = "ReadingPatch";
  static constexpr auto fields = std::tuple{records::field("type", &T::type),
                                            records::field("event_id", &T::event_id),
                                            records::field("pitches", &T::pitches),
                                            records::field("duration", &T::duration).defaulted().omit_absent()};
};

template <>
struct records::Describe<model::ReadingCandidate> {
  using T = model::ReadingCandidate;
  static constexpr std::string_view name = "ReadingCandidate";
  static constexpr auto fields = std::tuple{records::field("id", &T::id), records::field("patch", &T::patch)};
};

template <>
struct records::Describe<model::ReadingIssue> {
  using T = model::ReadingIssue;
  static constexpr std::string_view name = "ReadingIssue";
  static constexpr auto fields =
      std::tuple{records::field("id", &T::id),
                 records::field("source_digest", &T::source_digest),
                 records::field("class", &T::class_).defaulted().omit_absent(),
                 records::field("source_pattern_id", &T::source_pattern_id).defaulted().omit_absent(),
                 records::field("candidates", &T::candidates)};
};

template <>
struct records::Describe<model::UnresolvedSourceRegion> {
  using T = model::UnresolvedSourceRegion;
  static constexpr std::string_view name = "UnresolvedSourceRegion";
  static constexpr auto fields =
      std::tuple{records::field("region_id", &T::region_id),
                 records::field("page_index", &T::page_index),
                 records::field_with<model::json_forms::FixedArrayCodec<double, 4>>("rect", &T::rect),
                 records::field("reason", &T::reason)};
};
