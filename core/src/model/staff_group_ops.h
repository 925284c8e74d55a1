#pragma once
// Operations over the staff-group table: the groups of a new score by
// instrument family, keeping groups whole when players are added or
// reordered, and setting one group on request. Nothing here keeps state.

#include <expected>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "model/ensemble.h"
#include "model/staff_groups.h"

namespace model::staff_groups {

// What the sound map answers about families. The sound map lives outside the
// document model; an unset answer counts as "no family".
struct SoundFamilies {
  // Family word of the instrument's typed sound identity, none when its sound
  // is not a typed sound.
  std::function<std::optional<std::string>(const Instrument&)> typed_identity;
  // Family word of a sound name.
  std::function<std::optional<std::string>(std::string_view)> name_family;
  // Family word of the instrument's sound carrier, none without a carrier.
  std::function<std::optional<std::string>(const Instrument&)> carrier;
};

// A group without name or abbreviation, both shown.
StaffGroup unnamed_group(std::string id, std::vector<std::string> assignment_ids, GroupSymbol symbol,
                         GroupBarline barline);

// One of "woodwind", "brass", "percussion", "strings", "voice", or none.
std::optional<std::string> family_labelled(const Assignment& assignment, std::string_view label,
                                           const SoundFamilies& sounds = {});

// Groups of a new score: a bracket per run of one family, a square bracket per
// run of one instrument inside it.
std::vector<StaffGroup> default_groups(const std::vector<Assignment>& assignments,
                                       const SoundFamilies& sounds = {});

// Adds a newly added assignment to the family and instrument groups it sits
// next to; answers the ids of the groups that changed.
std::vector<std::string> join_family_group(std::vector<StaffGroup>& groups, const std::vector<Assignment>& assignments,
                                           std::string_view new_id, const std::vector<std::string>& hidden_names,
                                           const std::vector<std::string>& hidden_abbreviations,
                                           const SoundFamilies& sounds = {});

// Follows a new score order: groups whose staves are no longer adjacent split,
// and parts of one staff fall away. Answers the ids of the changed groups.
std::vector<std::string> regroup(std::vector<StaffGroup>& groups, const std::vector<std::string>& order);

struct GroupRefusal {
  std::string code;  // "missing_target", "schema_invalid" or "unsupported_command"
  std::string message;

  friend bool operator==(const GroupRefusal&, const GroupRefusal&) = default;
};

struct GroupSet {
  std::string group_id;
  bool changed = false;

  friend bool operator==(const GroupSet&, const GroupSet&) = default;
};

// Sets one group over adjacent staves; nothing changes when it refuses.
std::expected<GroupSet, GroupRefusal> set_group(std::vector<StaffGroup>& groups,
                                                const std::vector<std::string>& order,
                                                const std::vector<std::string>& requested, GroupSymbol symbol,
                                                GroupBarline barline,
                                                std::optional<std::string_view> group_id = std::nullopt);

// Number of other groups that enclose group `index`.
std::size_t depth(const std::vector<StaffGroup>& groups, std::size_t index);

}  // namespace model::staff_groups
