#pragma once
// JSON form of staff groups: the four leading keys always, then the name and
// abbreviation when present and the hidden flags when true.

#include "model/staff_groups.h"
#include "records/enums.h"
#include "records/instantiate.h"
#include "records/record.h"

template <>
struct records::EnumDescribe<model::staff_groups::GroupSymbol> {
  static constexpr std::string_view name = "GroupSymbol";
  static constexpr std::array<std::string_view, 5> tags{"none", "brace", "line", "bracket", "square"};
};

template <>
struct records::EnumDescribe<model::staff_groups::GroupBarline> {
  static constexpr std::string_view name = "GroupBarline";
  static constexpr std::array<std::string_view, 3> tags{"yes", "no", "mensurstrich"};
};

template <>
struct records::Describe<model::staff_groups::StaffGroup> {
  using T = model::staff_groups::StaffGroup;
  static constexpr std::string_view name = "StaffGroup";
  static constexpr auto fields =
      std::tuple{records::field("id", &T::id),
                 records::field("assignment_ids", &T::assignment_ids),
                 records::field("symbol", &T::symbol),
                 records::field("barline", &T::barline),
                 records::field("name", &T::name).defaulted().omit_absent(),
                 records::field("abbreviation", &T::abbreviation).defaulted().omit_absent(),
                 records::field("name_hidden", &T::name_hidden).defaulted().omit_false(),
                 records::field("abbreviation_hidden", &T::abbreviation_hidden).defaulted().omit_false()};
};

// Instantiated once, in staff_groups_json.cpp.
QM_RECORD_EXTERN(model::staff_groups::StaffGroup);
