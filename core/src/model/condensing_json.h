#pragma once
// JSON forms of condensing changes, decondense objects and outcomes, and
// piano reductions. An outcome has no tag: its JSON shape tells which of the
// four it is, tried in declaration order, so an object holding both
// `ambiguous` and `omitted` reads as unresolved.

#include "model/condensing.h"
#include "model/events_json.h"
#include "records/enums.h"
#include "records/instantiate.h"
#include "records/record.h"

template <>
struct records::Describe<model::CondensingChange> {
  using T = model::CondensingChange;
  static constexpr std::string_view name = "CondensingChange";
  static constexpr auto fields = std::tuple{records::field("id", &T::id),
                                            records::field("layout_id", &T::layout_id),
                                            records::field("anchor", &T::anchor),
                                            records::field("players", &T::players),
                                            records::field("policy", &T::policy),
                                            records::field("selection_ids", &T::selection_ids).defaulted()};
};

template <>
struct records::Describe<model::DecondenseObject> {
  using T = model::DecondenseObject;
  static constexpr std::string_view name = "DecondenseObject";
  static constexpr auto fields =
      std::tuple{records::field("id", &T::id), records::field("kind", &T::kind),
                 records::field("voice_id", &T::voice_id).defaulted().omit_absent(),
                 records::field("geometry_aligns_with", &T::geometry_aligns_with).defaulted().omit_absent()};
};

template <>
struct records::Describe<model::UnresolvedAssignment> {
  using T = model::UnresolvedAssignment;
  static constexpr std::string_view name = "UnresolvedAssignment";
  static constexpr auto fields =
      std::tuple{records::field("ambiguous", &T::ambiguous), records::field("reason", &T::reason)};
};

template <>
struct records::Describe<model::OmittedAssignment> {
  using T = model::OmittedAssignment;
  static constexpr std::string_view name = "OmittedAssignment";
  static constexpr auto fields =
      std::tuple{records::field("omitted", &T::omitted), records::field("reason", &T::reason)};
};

template <>
struct records::UntaggedDescribe<model::DecondenseAssignment> {
  static constexpr std::string_view name = "DecondenseAssignment";
  static constexpr bool untagged = true;
};

template <>
struct records::Describe<model::PianoReduction> {
  using T = model::PianoReduction;
  static constexpr std::string_view name = "PianoReduction";
  static constexpr auto fields = std::tuple{records::field("id", &T::id),
                                            records::field("layout_id", &T::layout_id),
                                            records::field("staff_ids", &T::staff_ids),
                                            records::field("difficulty", &T::difficulty),
                                            records::field("melody_on_top", &T::melody_on_top)};
};

// Instantiated once, in condensing_json.cpp.
QM_RECORD_EXTERN(model::CondensingChange);
QM_RECORD_EXTERN(model::DecondenseObject);
QM_RECORD_EXTERN(model::UnresolvedAssignment);
QM_RECORD_EXTERN(model::OmittedAssignment);
QM_RECORD_EXTERN(model::PianoReduction);
