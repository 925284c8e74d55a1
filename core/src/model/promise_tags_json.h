#pragma once
// JSON forms of promise owners and scopes: objects tagged by `kind`, read
// whole before the variant is chosen; members a variant does not take are
// ignored.

#include "model/promise_tags.h"
#include "records/enums.h"
#include "records/instantiate.h"
#include "records/record.h"

template <>
struct records::Describe<promises::owner::Proposal> {
  static constexpr std::string_view name = "Owner::Proposal";
  static constexpr bool variant = true;
  static constexpr auto fields = std::tuple{records::field("proposal_id", &promises::owner::Proposal::proposal_id)};
};

template <>
struct records::TaggedDescribe<promises::Owner> {
  static constexpr std::string_view name = "Owner";
  static constexpr std::string_view tag_key = "kind";
  static constexpr std::array<std::string_view, 2> tags{"document", "proposal"};
};

template <>
struct records::Describe<promises::scope::Measures> {
  static constexpr std::string_view name = "Scope::Measures";
  static constexpr bool variant = true;
  static constexpr auto fields = std::tuple{records::field("measure_ids", &promises::scope::Measures::measure_ids)};
};

template <>
struct records::Describe<promises::scope::Events> {
  static constexpr std::string_view name = "Scope::Events";
  static constexpr bool variant = true;
  static constexpr auto fields = std::tuple{records::field("event_ids", &promises::scope::Events::event_ids)};
};

template <>
struct records::TaggedDescribe<promises::Scope> {
  static constexpr std::string_view name = "Scope";
  static constexpr std::string_view tag_key = "kind";
  static constexpr std::array<std::string_view, 3> tags{"document", "measures", "events"};
};

// Instantiated once, in promise_tags_json.cpp.
QM_RECORD_EXTERN(promises::owner::Proposal);
QM_RECORD_EXTERN(promises::scope::Measures);
QM_RECORD_EXTERN(promises::scope::Events);
