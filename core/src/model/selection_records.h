#pragma once
// Passages of bars by staves, references to selected objects, and the
// selection filter that picks objects of the score: a scope saying where to
// look, predicates saying which objects count, combined with "all" or "any";
// and one match a filter returns.

#include <cstdint>
#include <string>
#include <variant>
#include <vector>

#include "rational/rational.h"

namespace passage {

struct PassagePoint {
  std::string measure_id;
  rational::Rational offset{};  // within the measure

  friend bool operator==(const PassagePoint&, const PassagePoint&) = default;
};

// Read as given: whether start lies before end, the staves are contiguous
// and the bounds lie in the score is for the holder to check.
struct PassageSelection {
  PassagePoint start;
  PassagePoint end;
  std::vector<std::string> staff_ids;

  friend bool operator==(const PassageSelection&, const PassageSelection&) = default;
};

}  // namespace passage

namespace selection {

enum class SelectionObjectKind : std::uint8_t { Note, Rest, Dynamic, Lyric, ChordSymbol, Text, Slur, Tie, Span, Articulation };

struct SelectionObjectRef {
  SelectionObjectKind kind = SelectionObjectKind::Note;
  std::string id;

  friend bool operator==(const SelectionObjectRef&, const SelectionObjectRef&) = default;
};

enum class FilterCombine : std::uint8_t { All, Any };

namespace scope {
struct Document {
  friend bool operator==(const Document&, const Document&) = default;
};
struct Objects {
  std::vector<SelectionObjectRef> objects;
  friend bool operator==(const Objects&, const Objects&) = default;
};
struct Passage {
  passage::PassageSelection passage;
  friend bool operator==(const Passage&, const Passage&) = default;
};
struct Voices {
  std::vector<std::string> voice_ids;
  friend bool operator==(const Voices&, const Voices&) = default;
};
struct Staffs {
  std::vector<std::string> staff_ids;
  friend bool operator==(const Staffs&, const Staffs&) = default;
};
struct Players {
  std::vector<std::string> player_ids;
  friend bool operator==(const Players&, const Players&) = default;
};
struct Movements {
  std::vector<std::string> movement_ids;
  friend bool operator==(const Movements&, const Movements&) = default;
};
struct Layout {
  std::string layout_id;
  friend bool operator==(const Layout&, const Layout&) = default;
};
}  // namespace scope

using FilterScope = std::variant<scope::Document, scope::Objects, scope::Passage, scope::Voices, scope::Staffs,
                                 scope::Players, scope::Movements, scope::Layout>;

namespace predicate {
struct ObjectKind {
  SelectionObjectKind value = SelectionObjectKind::Note;
  friend bool operator==(const ObjectKind&, const ObjectKind&) = default;
};
struct Voice {
  std::string value;
  friend bool operator==(const Voice&, const Voice&) = default;
};
struct Staff {
  std::string value;
  friend bool operator==(const Staff&, const Staff&) = default;
};
}  // namespace predicate

using FilterPredicate = std::variant<predicate::ObjectKind, predicate::Voice, predicate::Staff>;

struct SelectionFilter {
  FilterScope scope;
  FilterCombine combine = FilterCombine::All;
  std::vector<FilterPredicate> predicates;

  friend bool operator==(const SelectionFilter&, const SelectionFilter&) = default;
};

// One object a filter picked, with where it stands.
struct FilterMatch {
  SelectionObjectRef object;
  std::string anchor_event_id;
  std::string measure_id;
  rational::Rational offset{};
  std::string staff_id;
  std::string voice_id;

  friend bool operator==(const FilterMatch&, const FilterMatch&) = default;
};

}  // namespace selection
