#include "model/staff_group_part_list.h"

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <functional>

#include <fmt/format.h>

#include "model/staff_group_ops.h"

namespace model::staff_groups {
namespace {

struct Span {
  std::size_t group = 0;  // table index
  std::size_t first = 0;
  std::size_t last = 0;
};

std::string escaped(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (char c : text) {
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      default: out += c;
    }
  }
  return out;
}

std::string start_element(const StaffGroup& group, std::size_t number) {
  std::string out = fmt::format("    <part-group type=\"start\" number=\"{}\">\n", number);
  if (group.name) out += fmt::format("      <group-name>{}</group-name>\n", escaped(*group.name));
  if (group.name_hidden) out += "      <group-name-display print-object=\"no\"/>\n";
  if (group.abbreviation) {
    out += fmt::format("      <group-abbreviation>{}</group-abbreviation>\n", escaped(*group.abbreviation));
    if (group.abbreviation_hidden) out += "      <group-abbreviation-display print-object=\"no\"/>\n";
  }
  out += fmt::format("      <group-symbol>{}</group-symbol>\n", musicxml_text(group.symbol));
  out += fmt::format("      <group-barline>{}</group-barline>\n", musicxml_text(group.barline));
  out += "    </part-group>\n";
  return out;
}

std::string_view trimmed(std::string_view text) {
  constexpr std::string_view space = " \t\r\n";
  const auto from = text.find_first_not_of(space);
  if (from == std::string_view::npos) return {};
  return text.substr(from, text.find_last_not_of(space) - from + 1);
}

pugi::xml_node first_below(const pugi::xml_node& node, const char* name) {
  return node.find_node([name](const pugi::xml_node& n) { return std::strcmp(n.name(), name) == 0; });
}

bool display_hidden(const pugi::xml_node& part_group, const char* name) {
  return part_group.find_node([name](const pugi::xml_node& n) {
    return std::strcmp(n.name(), name) == 0 && std::strcmp(n.attribute("print-object").value(), "no") == 0;
  });
}

struct OpenGroup {
  std::string number;
  std::size_t start_order = 0;
  std::optional<StaffGroup> group;  // none for a placeholder
};

struct Finished {
  std::size_t start_order = 0;
  StaffGroup group;
};

}  // namespace

std::string_view musicxml_text(GroupSymbol symbol) {
  switch (symbol) {
    case GroupSymbol::None: return "none";
    case GroupSymbol::Brace: return "brace";
    case GroupSymbol::Line: return "line";
    case GroupSymbol::Bracket: return "bracket";
    case GroupSymbol::Square: return "square";
  }
  return "none";
}

std::string_view musicxml_text(GroupBarline barline) {
  switch (barline) {
    case GroupBarline::Yes: return "yes";
    case GroupBarline::No: return "no";
    case GroupBarline::Mensurstrich: return "Mensurstrich";
  }
  return "yes";
}

std::optional<GroupSymbol> symbol_from_musicxml(std::string_view text) {
  for (GroupSymbol s : {GroupSymbol::None, GroupSymbol::Brace, GroupSymbol::Line, GroupSymbol::Bracket,
                        GroupSymbol::Square})
    if (musicxml_text(s) == text) return s;
  return std::nullopt;
}

std::optional<GroupBarline> barline_from_musicxml(std::string_view text) {
  for (GroupBarline b : {GroupBarline::Yes, GroupBarline::No, GroupBarline::Mensurstrich})
    if (musicxml_text(b) == text) return b;
  return std::nullopt;
}

PartListXml part_list_xml(const std::vector<StaffGroup>& groups, const std::vector<std::string>& part_ids) {
  PartListXml out{std::vector<std::string>(part_ids.size()), std::vector<std::string>(part_ids.size())};
  std::vector<Span> spans;
  for (std::size_t g = 0; g < groups.size(); ++g) {
    std::vector<std::size_t> positions;
    for (std::size_t j = 0; j < part_ids.size(); ++j)
      if (std::ranges::find(groups[g].assignment_ids, part_ids[j]) != groups[g].assignment_ids.end())
        positions.push_back(j);
    const bool takes_part =
        positions.size() >= 2 || (positions.size() == 1 && groups[g].assignment_ids.size() == 1);
    if (takes_part) spans.push_back(Span{g, positions.front(), positions.back()});
  }

  std::vector<std::optional<std::size_t>> slots;  // span index held by each number slot
  for (std::size_t j = 0; j < part_ids.size(); ++j) {
    std::vector<std::size_t> starts;
    std::vector<std::size_t> stops;
    for (std::size_t s = 0; s < spans.size(); ++s) {
      if (spans[s].first == j) starts.push_back(s);
      if (spans[s].last == j) stops.push_back(s);
    }
    std::ranges::stable_sort(starts, [&](std::size_t a, std::size_t b) { return spans[a].last > spans[b].last; });
    for (std::size_t s : starts) {
      auto free_slot = std::ranges::find_if(slots, [](const auto& slot) { return !slot.has_value(); });
      if (free_slot == slots.end()) free_slot = slots.insert(slots.end(), std::nullopt);
      *free_slot = s;
      const auto number = static_cast<std::size_t>(free_slot - slots.begin()) + 1;
      out.before[j] += start_element(groups[spans[s].group], number);
    }
    // Inner groups close first; of equal ones, the later group.
    std::ranges::sort(stops, [&](std::size_t a, std::size_t b) {
      if (spans[a].first != spans[b].first) return spans[a].first > spans[b].first;
      return a > b;
    });
    for (std::size_t s : stops) {
      const auto slot = std::ranges::find(slots, std::optional<std::size_t>(s));
      const auto number = static_cast<std::size_t>(slot - slots.begin()) + 1;
      *slot = std::nullopt;
      out.after[j] += fmt::format("    <part-group type=\"stop\" number=\"{}\"/>\n", number);
    }
  }
  return out;
}

std::vector<StaffGroup> from_part_list(const pugi::xml_node& part_list) {
  std::vector<OpenGroup> open;
  std::vector<Finished> finished;
  std::size_t parts = 0;
  std::size_t starts = 0;

  struct Walker : pugi::xml_tree_walker {
    std::function<void(pugi::xml_node&)> visit;
    bool for_each(pugi::xml_node& node) override {
      if (node.type() == pugi::node_element) visit(node);
      return true;
    }
  } walker;
  walker.visit = [&](pugi::xml_node& node) {
    const std::string_view name = node.name();
    if (name == "score-part") {
      ++parts;
      for (OpenGroup& g : open)
        if (g.group) g.group->assignment_ids.push_back(fmt::format("assign_{}", parts));
      return;
    }
    if (name != "part-group") return;
    const pugi::xml_attribute number_attr = node.attribute("number");
    const std::string number = number_attr ? number_attr.value() : "1";
    const std::string_view type = node.attribute("type").value();
    if (type == "stop") {
      const auto it = std::find_if(open.rbegin(), open.rend(), [&](const OpenGroup& g) { return g.number == number; });
      if (it == open.rend()) return;
      if (it->group) finished.push_back(Finished{it->start_order, std::move(*it->group)});
      open.erase(std::next(it).base());
      return;
    }
    if (type != "start") return;
    OpenGroup opened{number, starts++, std::nullopt};
    const bool number_taken = std::ranges::any_of(open, [&](const OpenGroup& g) { return g.number == number; });
    if (!number_taken) {
      const pugi::xml_node symbol_node = first_below(node, "group-symbol");
      const pugi::xml_node barline_node = first_below(node, "group-barline");
      const auto symbol = symbol_node ? symbol_from_musicxml(trimmed(symbol_node.text().get())) : GroupSymbol::None;
      const auto barline = barline_node ? barline_from_musicxml(trimmed(barline_node.text().get())) : GroupBarline::Yes;
      if (symbol && barline) {
        StaffGroup group = unnamed_group({}, {}, *symbol, *barline);
        if (const auto n = first_below(node, "group-name")) {
          if (const auto text = trimmed(n.text().get()); !text.empty()) group.name = std::string(text);
        }
        if (const auto a = first_below(node, "group-abbreviation")) {
          if (const auto text = trimmed(a.text().get()); !text.empty()) group.abbreviation = std::string(text);
        }
        group.name_hidden = display_hidden(node, "group-name-display");
        group.abbreviation_hidden = display_hidden(node, "group-abbreviation-display");
        opened.group = std::move(group);
      }
    }
    open.push_back(std::move(opened));
  };
  pugi::xml_node root = part_list;
  root.traverse(walker);

  for (OpenGroup& g : open)
    if (g.group) finished.push_back(Finished{g.start_order, std::move(*g.group)});
  std::ranges::stable_sort(finished, {}, &Finished::start_order);
  std::vector<StaffGroup> groups;
  for (Finished& f : finished) {
    if (f.group.assignment_ids.empty()) continue;
    f.group.id = fmt::format("group_{}", groups.size() + 1);
    groups.push_back(std::move(f.group));
  }
  return groups;
}

}  // namespace model::staff_groups
