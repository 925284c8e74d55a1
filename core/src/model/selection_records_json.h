#pragma once
// JSON forms of passages, selection object references, selection filters and
// filter matches. Passages skip keys they do not know; references, filters
// and the variants of their scopes and predicates refuse them (a document
// scope drops its other members). Object kinds and combination rules are
// plain strings converted by name, with their own messages. The passage of a
// passage scope is read through strict records of its own, and its offsets
// are checked and reduced only after the whole passage was read.

#include <array>
#include <string>
#include <string_view>

#include "model/selection_records.h"
#include "rational/rational_json.h"
#include "records/enums.h"
#include "records/instantiate.h"
#include "records/record.h"

template <>
struct records::Describe<passage::PassagePoint> {
  using T = passage::PassagePoint;
  static constexpr std::string_view name = "PassagePoint";
  static constexpr auto fields = std::tuple{records::field("measure_id", &T::measure_id), records::field("offset", &T::offset)};
};

template <>
struct records::Describe<passage::PassageSelection> {
  using T = passage::PassageSelection;
  static constexpr std::string_view name = "PassageSelection";
  static constexpr auto fields = std::tuple{records::field("start", &T::start), records::field("end", &T::end),
                                            records::field("staff_ids", &T::staff_ids)};
};

namespace selection {

inline constexpr std::array<std::string_view, 10> kObjectKindNames{
    "note", "rest", "dynamic", "lyric", "chord_symbol", "text", "slur", "tie", "span", "articulation"};
inline constexpr std::array<std::string_view, 2> kCombineNames{"all", "any"};

// A name converted to its value; `prefix` starts the message for a name
// that is none of them.
template <class E, std::size_t N, const std::array<std::string_view, N>& Names, const char* Prefix>
struct NamedCodec {
  static json::Result<E> from(std::string&& name) {
    for (std::size_t i = 0; i < N; ++i)
      if (Names[i] == name) return static_cast<E>(i);
    return json::fail(std::string(Prefix) + name);
  }
  static std::string to(const E& v) { return std::string(Names[static_cast<std::size_t>(v)]); }
  using Codec = records::ConvertCodec<E, std::string, &from, &to>;
};

inline constexpr char kUnknownKind[] = "unknown selection object kind ";
inline constexpr char kUnknownCombine[] = "unknown selection combine ";
using ObjectKindCodec = NamedCodec<SelectionObjectKind, 10, kObjectKindNames, kUnknownKind>::Codec;
using CombineCodec = NamedCodec<FilterCombine, 2, kCombineNames, kUnknownCombine>::Codec;

// The shapes the passage of a passage scope is read in; exist only while
// reading.
namespace filter_passage {
struct Fraction {
  std::int32_t n = 0;
  std::int32_t d = 0;
};
struct Point {
  std::string measure_id;
  Fraction offset;
};
struct Passage {
  Point start;
  Point end;
  std::vector<std::string> staff_ids;
};

inline constexpr std::string_view kDenominatorMessage = "selection point denominator must be positive";

// The start's offset is checked before the end's; both are reduced.
inline json::Result<passage::PassageSelection> from(Passage&& p) {
  for (const Point* pt : {&p.start, &p.end})
    if (pt->offset.d < 1) return json::fail(std::string(kDenominatorMessage));
  auto point = [](Point& pt) {
    return passage::PassagePoint{std::move(pt.measure_id), *rational::Rational::make(pt.offset.n, pt.offset.d)};
  };
  return passage::PassageSelection{point(p.start), point(p.end), std::move(p.staff_ids)};
}
inline Passage to(const passage::PassageSelection& s) {
  auto point = [](const passage::PassagePoint& pt) { return Point{pt.measure_id, Fraction{pt.offset.n, pt.offset.d}}; };
  return Passage{point(s.start), point(s.end), s.staff_ids};
}
}  // namespace filter_passage

}  // namespace selection

template <>
struct records::Describe<selection::filter_passage::Fraction> {
  using T = selection::filter_passage::Fraction;
  static constexpr std::string_view name = "Fraction";
  static constexpr bool deny_unknown = true;
  static constexpr auto fields = std::tuple{records::field("n", &T::n), records::field("d", &T::d)};
};

template <>
struct records::Describe<selection::filter_passage::Point> {
  using T = selection::filter_passage::Point;
  static constexpr std::string_view name = "Point";
  static constexpr bool deny_unknown = true;
  static constexpr auto fields = std::tuple{records::field("measure_id", &T::measure_id), records::field("offset", &T::offset)};
};

template <>
struct records::Describe<selection::filter_passage::Passage> {
  using T = selection::filter_passage::Passage;
  static constexpr std::string_view name = "Passage";
  static constexpr bool deny_unknown = true;
  static constexpr auto fields = std::tuple{records::field("start", &T::start), records::field("end", &T::end),
                                            records::field("staff_ids", &T::staff_ids)};
};

namespace selection {
using FilterPassageCodec = records::ConvertCodec<passage::PassageSelection, filter_passage::Passage,
                                                 &filter_passage::from, &filter_passage::to>;
}  // namespace selection

template <>
struct records::Describe<selection::SelectionObjectRef> {
  using T = selection::SelectionObjectRef;
  static constexpr std::string_view name = "SelectionObjectRef";
  static constexpr bool deny_unknown = true;
  static constexpr auto fields = std::tuple{records::field_with<selection::ObjectKindCodec>("kind", &T::kind),
                                            records::field("id", &T::id)};
};

template <>
struct records::Describe<selection::scope::Objects> {
  static constexpr std::string_view name = "FilterScope::Objects";
  static constexpr bool variant = true;
  static constexpr bool deny_unknown = true;
  static constexpr auto fields = std::tuple{records::field("objects", &selection::scope::Objects::objects)};
};

template <>
struct records::Describe<selection::scope::Passage> {
  static constexpr std::string_view name = "FilterScope::Passage";
  static constexpr bool variant = true;
  static constexpr bool deny_unknown = true;
  static constexpr auto fields =
      std::tuple{records::field_with<selection::FilterPassageCodec>("passage", &selection::scope::Passage::passage)};
};

template <>
struct records::Describe<selection::scope::Voices> {
  static constexpr std::string_view name = "FilterScope::Voices";
  static constexpr bool variant = true;
  static constexpr bool deny_unknown = true;
  static constexpr auto fields = std::tuple{records::field("voice_ids", &selection::scope::Voices::voice_ids)};
};

template <>
struct records::Describe<selection::scope::Staffs> {
  static constexpr std::string_view name = "FilterScope::Staffs";
  static constexpr bool variant = true;
  static constexpr bool deny_unknown = true;
  static constexpr auto fields = std::tuple{records::field("staff_ids", &selection::scope::Staffs::staff_ids)};
};

template <>
struct records::Describe<selection::scope::Players> {
  static constexpr std::string_view name = "FilterScope::Players";
  static constexpr bool variant = true;
  static constexpr bool deny_unknown = true;
  static constexpr auto fields = std::tuple{records::field("player_ids", &selection::scope::Players::player_ids)};
};

template <>
struct records::Describe<selection::scope::Movements> {
  static constexpr std::string_view name = "FilterScope::Movements";
  static constexpr bool variant = true;
  static constexpr bool deny_unknown = true;
  static constexpr auto fields = std::tuple{records::field("movement_ids", &selection::scope::Movements::movement_ids)};
};

template <>
struct records::Describe<selection::scope::Layout> {
  static constexpr std::string_view name = "FilterScope::Layout";
  static constexpr bool variant = true;
  static constexpr bool deny_unknown = true;
  static constexpr auto fields = std::tuple{records::field("layout_id", &selection::scope::Layout::layout_id)};
};

template <>
struct records::TaggedDescribe<selection::FilterScope> {
  static constexpr std::string_view name = "FilterScope";
  static constexpr std::string_view tag_key = "kind";
  static constexpr std::array<std::string_view, 8> tags{"document", "objects", "passage", "voices",
                                                        "staffs",   "players", "movements", "layout"};
};

template <>
struct records::Describe<selection::predicate::ObjectKind> {
  static constexpr std::string_view name = "FilterPredicate::ObjectKind";
  static constexpr bool variant = true;
  static constexpr bool deny_unknown = true;
  static constexpr auto fields =
      std::tuple{records::field_with<selection::ObjectKindCodec>("value", &selection::predicate::ObjectKind::value)};
};

template <>
struct records::Describe<selection::predicate::Voice> {
  static constexpr std::string_view name = "FilterPredicate::Voice";
  static constexpr bool variant = true;
  static constexpr bool deny_unknown = true;
  static constexpr auto fields = std::tuple{records::field("value", &selection::predicate::Voice::value)};
};

template <>
struct records::Describe<selection::predicate::Staff> {
  static constexpr std::string_view name = "FilterPredicate::Staff";
  static constexpr bool variant = true;
  static constexpr bool deny_unknown = true;
  static constexpr auto fields = std::tuple{records::field("value", &selection::predicate::Staff::value)};
};

template <>
struct records::TaggedDescribe<selection::FilterPredicate> {
  static constexpr std::string_view name = "FilterPredicate";
  static constexpr std::string_view tag_key = "kind";
  static constexpr std::array<std::string_view, 3> tags{"object_kind", "voice", "staff"};
};

template <>
struct records::Describe<selection::SelectionFilter> {
  using T = selection::SelectionFilter;
  static constexpr std::string_view name = "SelectionFilter";
  static constexpr bool deny_unknown = true;
  static constexpr auto fields =
      std::tuple{records::field("scope", &T::scope), records::field_with<selection::CombineCodec>("combine", &T::combine),
                 records::field("predicates", &T::predicates)};
};

template <>
struct records::Describe<selection::FilterMatch> {
  using T = selection::FilterMatch;
  static constexpr std::string_view name = "FilterMatch";
  static constexpr auto fields = std::tuple{records::field("object", &T::object),
                                            records::field("anchor_event_id", &T::anchor_event_id),
                                            records::field("measure_id", &T::measure_id),
                                            records::field("offset", &T::offset),
                                            records::field("staff_id", &T::staff_id),
                                            records::field("voice_id", &T::voice_id)};
};

// Instantiated once, in selection_records_json.cpp.
QM_RECORD_EXTERN(passage::PassagePoint);
QM_RECORD_EXTERN(passage::PassageSelection);
QM_RECORD_EXTERN(selection::filter_passage::Fraction);
QM_RECORD_EXTERN(selection::filter_passage::Point);
QM_RECORD_EXTERN(selection::filter_passage::Passage);
QM_RECORD_EXTERN(selection::SelectionObjectRef);
QM_RECORD_EXTERN(selection::scope::Objects);
QM_RECORD_EXTERN(selection::scope::Passage);
QM_RECORD_EXTERN(selection::scope::Voices);
QM_RECORD_EXTERN(selection::scope::Staffs);
QM_RECORD_EXTERN(selection::scope::Players);
QM_RECORD_EXTERN(selection::scope::Movements);
QM_RECORD_EXTERN(selection::scope::Layout);
QM_RECORD_EXTERN(selection::predicate::ObjectKind);
QM_RECORD_EXTERN(selection::predicate::Voice);
QM_RECORD_EXTERN(selection::predicate::Staff);
QM_RECORD_EXTERN(selection::SelectionFilter);
QM_RECORD_EXTERN(selection::FilterMatch);
