#include "model/staff_group_columns.h"

#include <algorithm>

#include "model/staff_group_ops.h"

namespace model::staff_groups {
namespace {

std::int64_t symbol_width(GroupSymbol symbol, std::int64_t u) {
  switch (symbol) {
    case GroupSymbol::None: return 0;
    case GroupSymbol::Brace: return 2 * u;
    case GroupSymbol::Line: return u / 2;
    case GroupSymbol::Bracket: return u;
    case GroupSymbol::Square: return (3 * u) / 4;
  }
  return 0;
}

}  // namespace

std::vector<GroupColumn> place(const std::vector<StaffGroup>& groups, const std::vector<SystemStaff>& staves) {
  std::vector<GroupColumn> placed;
  for (std::size_t g = 0; g < groups.size(); ++g) {
    const StaffGroup& group = groups[g];
    std::vector<std::size_t> members;
    for (std::size_t s = 0; s < staves.size(); ++s)
      if (std::ranges::find(group.assignment_ids, staves[s].assignment_id) != group.assignment_ids.end())
        members.push_back(s);
    if (members.size() < 2) continue;
    bool one_assignment = true;
    bool multi_staff = false;
    for (std::size_t i = 1; i < members.size(); ++i) {
      const bool same = staves[members[i]].assignment_id == staves[members[i - 1]].assignment_id;
      multi_staff = multi_staff || same;
      one_assignment = one_assignment && staves[members[i]].assignment_id == staves[members.front()].assignment_id;
    }
    // A single instrument draws its own brace.
    const GroupSymbol symbol = group.symbol == GroupSymbol::Brace && one_assignment ? GroupSymbol::None : group.symbol;
    placed.push_back(GroupColumn{.first = members.front(),
                                 .last = members.back(),
                                 .depth = depth(groups, g),
                                 .group = &group,
                                 .symbol = symbol,
                                 .multi_staff = multi_staff});
  }
  return placed;
}

ColumnWidths columns(const std::vector<GroupColumn>& placed, std::int64_t unit, std::int64_t extra) {
  ColumnWidths out;
  if (placed.empty()) return out;
  std::size_t levels = 0;
  for (const GroupColumn& c : placed) levels = std::max(levels, c.depth + 1);
  std::vector<std::int64_t> widths(levels, 0);
  for (const GroupColumn& c : placed) widths[c.depth] = std::max(widths[c.depth], symbol_width(c.symbol, unit));
  std::int64_t offset = unit / 4;
  for (std::int64_t width : widths) {
    out.offsets.push_back(offset);
    offset += width;
  }
  for (const GroupColumn& c : placed) {
    if (c.symbol == GroupSymbol::None) continue;
    out.total = std::max(out.total, symbol_width(c.symbol, unit) + (c.multi_staff ? extra : 0) + out.offsets[c.depth]);
  }
  return out;
}

bool joins(const std::vector<GroupColumn>& placed, std::size_t from, std::size_t to) {
  return std::ranges::any_of(placed, [&](const GroupColumn& c) {
    return c.group && c.group->barline != GroupBarline::No && c.first <= from && c.last >= to;
  });
}

bool mensurstrich(const std::vector<GroupColumn>& placed, std::size_t staff) {
  return std::ranges::any_of(placed, [&](const GroupColumn& c) {
    return c.group && c.group->barline == GroupBarline::Mensurstrich && c.first <= staff && staff <= c.last;
  });
}

}  // namespace model::staff_groups
