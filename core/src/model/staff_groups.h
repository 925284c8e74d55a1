#pragma once
// Staff groups: the bracket, brace or line drawn at the left of a run of
// adjacent staves, and whether barlines run through the gaps between them.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace model::staff_groups {

enum class GroupSymbol : std::uint8_t { None, Brace, Line, Bracket, Square };

enum class GroupBarline : std::uint8_t {
  Yes,          // through the whole group
  No,           // each staff has its own
  Mensurstrich  // only in the gaps between the staves
};

struct StaffGroup {
  std::string id;  // "group_<n>"; a split group adds "_<n>"
  std::vector<std::string> assignment_ids;  // in score order
  GroupSymbol symbol = GroupSymbol::None;
  GroupBarline barline = GroupBarline::Yes;
  std::optional<std::string> name;
  std::optional<std::string> abbreviation;
  bool name_hidden = false;
  bool abbreviation_hidden = false;

  friend bool operator==(const StaffGroup&, const StaffGroup&) = default;
};

}  // namespace model::staff_groups
