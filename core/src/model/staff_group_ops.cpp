#include "model/staff_group_ops.h"

#include <algorithm>
#include <array>
#include <cstddef>

#include <fmt/format.h>

#include "model/ensemble_lookups.h"

namespace model::staff_groups {
namespace {

constexpr std::array<std::string_view, 5> kFamilies = {"woodwind", "brass", "percussion", "strings", "voice"};

constexpr std::array<std::string_view, 24> kPercussionWords = {
    "tom",      "tam",       "drum",       "drums",     "toms",    "gong",   "whip",     "snare",
    "guiro",    "anvil",     "cymbal",     "cymbals",   "chimes",  "claves", "bongos",   "congas",
    "cowbell",  "maracas",   "triangle",   "crotales",  "woodblock", "castanets", "tambourine", "percussion"};

std::optional<std::string> as_family(const std::optional<std::string>& word) {
  if (word && std::ranges::find(kFamilies, std::string_view(*word)) != kFamilies.end()) return word;
  return std::nullopt;
}

bool contains(const std::vector<std::string>& ids, std::string_view id) { return std::ranges::find(ids, id) != ids.end(); }

// Only ASCII letters change case; other bytes of UTF-8 text stay parts of words.
bool word_byte(unsigned char c) { return (c >= 'a' && c <= 'z') || c >= 0x80; }

std::string lower_ascii(std::string_view text) {
  std::string out(text);
  for (char& c : out)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return out;
}

std::vector<std::string_view> words_of(std::string_view lowered) {
  std::vector<std::string_view> words;
  std::size_t start = 0;
  for (std::size_t i = 0; i <= lowered.size(); ++i) {
    if (i < lowered.size() && word_byte(static_cast<unsigned char>(lowered[i]))) continue;
    if (i > start) words.push_back(lowered.substr(start, i - start));
    start = i + 1;
  }
  return words;
}

std::string numbered_id(std::size_t n) { return fmt::format("group_{}", n); }

std::optional<std::size_t> position_of(const std::vector<std::string>& order, std::string_view id) {
  const auto it = std::ranges::find(order, id);
  if (it == order.end()) return std::nullopt;
  return static_cast<std::size_t>(it - order.begin());
}

}  // namespace

StaffGroup unnamed_group(std::string id, std::vector<std::string> assignment_ids, GroupSymbol symbol,
                         GroupBarline barline) {
  StaffGroup group;
  group.id = std::move(id);
  group.assignment_ids = std::move(assignment_ids);
  group.symbol = symbol;
  group.barline = barline;
  return group;
}

std::optional<std::string> family_labelled(const Assignment& assignment, std::string_view label,
                                           const SoundFamilies& sounds) {
  if (sounds.typed_identity) {
    if (auto word = sounds.typed_identity(assignment.instrument)) return as_family(word);
  }
  if (assignment.instrument.definition_id == "instrument_drum_set") return "percussion";
  const std::string lowered = lower_ascii(label);
  if (lowered.find("english horn") != std::string::npos || lowered.find("cor anglais") != std::string::npos)
    return "woodwind";
  const auto words = words_of(lowered);
  if (std::ranges::find(words, "contrabassoon") != words.end()) return "woodwind";
  for (std::string_view w : words)
    if (std::ranges::find(kPercussionWords, w) != kPercussionWords.end()) return "percussion";
  if (sounds.name_family) {
    if (auto family = as_family(sounds.name_family(label))) return family;
  }
  if (sounds.carrier) return as_family(sounds.carrier(assignment.instrument));
  return std::nullopt;
}

std::vector<StaffGroup> default_groups(const std::vector<Assignment>& assignments, const SoundFamilies& sounds) {
  std::vector<std::optional<std::string>> families;
  families.reserve(assignments.size());
  for (const Assignment& a : assignments) families.push_back(family_labelled(a, a.instrument.display_name, sounds));

  std::vector<StaffGroup> groups;
  const auto ids_of = [&](std::size_t from, std::size_t to) {
    std::vector<std::string> ids;
    for (std::size_t i = from; i < to; ++i) ids.push_back(assignments[i].id);
    return ids;
  };
  for (std::size_t start = 0; start < assignments.size();) {
    std::size_t end = start + 1;
    while (end < assignments.size() && families[end] == families[start]) ++end;
    if (end - start >= 2 && families[start]) {
      const GroupBarline barline = *families[start] == "voice" ? GroupBarline::No : GroupBarline::Yes;
      groups.push_back(unnamed_group(numbered_id(groups.size() + 1), ids_of(start, end), GroupSymbol::Bracket, barline));
      for (std::size_t sub = start; sub < end;) {
        std::size_t sub_end = sub + 1;
        while (sub_end < end &&
               assignments[sub_end].instrument.definition_id == assignments[sub].instrument.definition_id)
          ++sub_end;
        if (sub_end - sub >= 2 && sub_end - sub < end - start)
          groups.push_back(
              unnamed_group(numbered_id(groups.size() + 1), ids_of(sub, sub_end), GroupSymbol::Square, barline));
        sub = sub_end;
      }
    }
    start = end;
  }
  return groups;
}

std::vector<std::string> join_family_group(std::vector<StaffGroup>& groups, const std::vector<Assignment>& assignments,
                                           std::string_view new_id, const std::vector<std::string>& hidden_names,
                                           const std::vector<std::string>& hidden_abbreviations,
                                           const SoundFamilies& sounds) {
  std::vector<std::string> changed;
  const auto found = std::ranges::find(assignments, new_id, &Assignment::id);
  if (found == assignments.end()) return changed;
  const std::size_t p = static_cast<std::size_t>(found - assignments.begin());
  const auto family_of = [&](const Assignment& a) {
    return family_labelled(a, family_label(a, hidden_names, hidden_abbreviations), sounds);
  };
  const auto family = family_of(*found);
  if (!family) return changed;
  const std::string& definition = found->instrument.definition_id;

  const auto position = [&](std::string_view id) -> std::optional<std::size_t> {
    const auto it = std::ranges::find(assignments, id, &Assignment::id);
    if (it == assignments.end()) return std::nullopt;
    return static_cast<std::size_t>(it - assignments.begin());
  };
  for (StaffGroup& group : groups) {
    if (group.symbol != GroupSymbol::Bracket && group.symbol != GroupSymbol::Square) continue;
    bool qualifies = true;
    bool has_member = false;
    bool adjacent = false;
    for (const std::string& id : group.assignment_ids) {
      const auto pos = position(id);
      if (!pos) continue;
      has_member = true;
      if (*pos + 1 == p || *pos == p + 1) adjacent = true;
      const Assignment& member = assignments[*pos];
      qualifies = qualifies && (group.symbol == GroupSymbol::Bracket ? family_of(member) == family
                                                                      : member.instrument.definition_id == definition);
    }
    if (!qualifies || !has_member || !adjacent || contains(group.assignment_ids, new_id)) continue;
    group.assignment_ids.emplace_back(new_id);
    // Ids that name nothing go first, in their old order.
    std::ranges::stable_sort(group.assignment_ids, [&](const std::string& a, const std::string& b) {
      const auto pa = position(a);
      const auto pb = position(b);
      if (!pa || !pb) return !pa && pb;
      return *pa < *pb;
    });
    changed.push_back(group.id);
  }
  return changed;
}

std::vector<std::string> regroup(std::vector<StaffGroup>& groups, const std::vector<std::string>& order) {
  std::vector<std::string> changed;
  std::vector<StaffGroup> rebuilt;
  rebuilt.reserve(groups.size());
  for (StaffGroup& group : groups) {
    std::vector<std::size_t> positions;
    for (const std::string& id : group.assignment_ids)
      if (auto pos = position_of(order, id)) positions.push_back(*pos);
    std::ranges::sort(positions);
    std::vector<std::vector<std::size_t>> runs;
    for (std::size_t pos : positions) {
      if (runs.empty() || runs.back().back() + 1 != pos) runs.emplace_back();
      runs.back().push_back(pos);
    }
    const auto ids_at = [&](const std::vector<std::size_t>& run) {
      std::vector<std::string> ids;
      for (std::size_t pos : run) ids.push_back(order[pos]);
      return ids;
    };
    if (runs.size() > 1) {
      changed.push_back(group.id);
      std::size_t made = 0;
      for (const auto& run : runs) {
        if (run.size() < 2) continue;
        ++made;
        StaffGroup part = group;
        part.assignment_ids = ids_at(run);
        if (made > 1) part.id = fmt::format("{}_{}", group.id, made);
        rebuilt.push_back(std::move(part));
      }
      continue;
    }
    if (runs.size() == 1) {
      auto ids = ids_at(runs.front());
      if (ids != group.assignment_ids) {
        changed.push_back(group.id);
        group.assignment_ids = std::move(ids);
      }
    }
    rebuilt.push_back(std::move(group));
  }
  groups = std::move(rebuilt);
  return changed;
}

std::expected<GroupSet, GroupRefusal> set_group(std::vector<StaffGroup>& groups, const std::vector<std::string>& order,
                                                const std::vector<std::string>& requested, GroupSymbol symbol,
                                                GroupBarline barline, std::optional<std::string_view> group_id) {
  std::vector<std::size_t> positions;
  for (const std::string& id : requested) {
    const auto pos = position_of(order, id);
    if (!pos) return std::unexpected(GroupRefusal{"missing_target", fmt::format("assignment {} does not exist", id)});
    positions.push_back(*pos);
  }
  std::ranges::sort(positions);
  positions.erase(std::unique(positions.begin(), positions.end()), positions.end());
  if (positions.size() < 2)
    return std::unexpected(GroupRefusal{"schema_invalid", "a staff group needs two or more staves"});
  for (std::size_t i = 1; i < positions.size(); ++i)
    if (positions[i] - positions[i - 1] > 1)
      return std::unexpected(
          GroupRefusal{"unsupported_command", "a staff group's staves must be adjacent in score order"});
  std::vector<std::string> ids;
  for (std::size_t pos : positions) ids.push_back(order[pos]);

  std::optional<std::size_t> target;
  if (group_id) {
    const auto it = std::ranges::find(groups, *group_id, &StaffGroup::id);
    if (it == groups.end())
      return std::unexpected(GroupRefusal{"missing_target", fmt::format("staff group {} does not exist", *group_id)});
    target = static_cast<std::size_t>(it - groups.begin());
  } else {
    for (std::size_t i = 0; i < groups.size() && !target; ++i) {
      const auto& held = groups[i].assignment_ids;
      if (held.size() == ids.size() && std::ranges::all_of(ids, [&](const std::string& id) { return contains(held, id); }))
        target = i;
    }
  }

  for (std::size_t i = 0; i < groups.size(); ++i) {
    if (target && i == *target) continue;
    const auto& held = groups[i].assignment_ids;
    const auto shared = static_cast<std::size_t>(
        std::ranges::count_if(held, [&](const std::string& id) { return contains(ids, id); }));
    if (shared > 0 && shared != held.size() && shared != ids.size())
      return std::unexpected(GroupRefusal{
          "unsupported_command", fmt::format("the staves overlap staff group {} without nesting in it", groups[i].id)});
  }

  if (target) {
    StaffGroup& group = groups[*target];
    const StaffGroup before = group;
    group.assignment_ids = std::move(ids);
    group.symbol = symbol;
    group.barline = barline;
    return GroupSet{group.id, group != before};
  }
  std::size_t n = 1;
  while (std::ranges::find(groups, numbered_id(n), &StaffGroup::id) != groups.end()) ++n;
  groups.push_back(unnamed_group(numbered_id(n), std::move(ids), symbol, barline));
  return GroupSet{groups.back().id, true};
}

std::size_t depth(const std::vector<StaffGroup>& groups, std::size_t index) {
  if (index >= groups.size()) return 0;
  const auto& inner = groups[index].assignment_ids;
  std::size_t enclosing = 0;
  for (std::size_t i = 0; i < groups.size(); ++i) {
    if (i == index) continue;
    const auto& outer = groups[i].assignment_ids;
    if (outer.empty()) continue;
    if (!std::ranges::all_of(inner, [&](const std::string& id) { return contains(outer, id); })) continue;
    if (outer.size() > inner.size() || (outer.size() == inner.size() && i < index)) ++enclosing;
  }
  return enclosing;
}

}  // namespace model::staff_groups
