#pragma once
// JSON forms of chord symbols. `visible` and `marked_unparsed` are required
// and always written; `components` is always written but empty when absent;
// degrees, diagram and offset are left out when empty. A diagram starts at
// fret 1 when `first_fret` is absent.

#include "model/chords.h"
#include "model/events_json.h"
#include "rational/rational_json.h"
#include "records/instantiate.h"
#include "records/record.h"

template <>
struct records::Describe<model::ChordDegree> {
  using T = model::ChordDegree;
  static constexpr std::string_view name = "ChordDegree";
  static constexpr auto fields = std::tuple{records::field("value", &T::value), records::field("alter", &T::alter),
                                            records::field("kind", &T::kind), records::field("visible", &T::visible)};
};

template <>
struct records::Describe<model::ChordDiagram> {
  using T = model::ChordDiagram;
  static constexpr std::string_view name = "ChordDiagram";
  static constexpr auto fields =
      std::tuple{records::field("strings", &T::strings),
                 records::field("first_fret", &T::first_fret).defaulted(+[] { return std::uint8_t{1}; })};
};

template <>
struct records::Describe<model::ChordSymbol> {
  using T = model::ChordSymbol;
  static constexpr std::string_view name = "ChordSymbol";
  static constexpr auto fields = std::tuple{records::field("id", &T::id),
                                            records::field("anchor", &T::anchor),
                                            records::field("text", &T::text),
                                            records::field("visible", &T::visible),
                                            records::field("components", &T::components).defaulted(),
                                            records::field("marked_unparsed", &T::marked_unparsed),
                                            records::field("degrees", &T::degrees).defaulted().omit_empty(),
                                            records::field("diagram", &T::diagram).defaulted().omit_absent(),
                                            records::field("offset", &T::offset).defaulted().omit_absent()};
};

// Instantiated once, in chords_json.cpp.
QM_RECORD_EXTERN(model::ChordDegree);
QM_RECORD_EXTERN(model::ChordDiagram);
QM_RECORD_EXTERN(model::ChordSymbol);
