#pragma once
// Where staff groups sit at the left of a system: one column per group that
// spans two or more of the system's staves, the widths of the nesting levels,
// and which barline gaps the groups join.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "model/staff_groups.h"

namespace model::staff_groups {

// A staff of a system as the engraver lists it, top to bottom.
struct SystemStaff {
  std::string assignment_id;
};

struct GroupColumn {
  std::size_t first = 0;  // index of the group's top staff in the system
  std::size_t last = 0;   // index of its bottom staff
  std::size_t depth = 0;  // 0 for an outermost group
  const StaffGroup* group = nullptr;  // into the table `place` was given
  GroupSymbol symbol = GroupSymbol::None;
  bool multi_staff = false;  // two adjacent staves of one instrument

  friend bool operator==(const GroupColumn&, const GroupColumn&) = default;
};

std::vector<GroupColumn> place(const std::vector<StaffGroup>& groups, const std::vector<SystemStaff>& staves);

struct ColumnWidths {
  std::vector<std::int64_t> offsets;  // per depth level, from level 0 outward
  std::int64_t total = 0;

  friend bool operator==(const ColumnWidths&, const ColumnWidths&) = default;
};

// `unit` is the bracket width u, `extra` the width w added beside a
// multi-staff instrument's own brace.
ColumnWidths columns(const std::vector<GroupColumn>& placed, std::int64_t unit, std::int64_t extra);

// Barlines run from staff `from` down to staff `to`.
bool joins(const std::vector<GroupColumn>& placed, std::size_t from, std::size_t to);

bool mensurstrich(const std::vector<GroupColumn>& placed, std::size_t staff);

}  // namespace model::staff_groups
