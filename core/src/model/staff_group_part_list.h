#pragma once
// Staff groups as MusicXML part-group elements: the texts of the group values,
// the start and stop elements written around the score-part elements, and the
// groups read back from a part-list.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <pugixml.hpp>

#include "model/staff_groups.h"

namespace model::staff_groups {

std::string_view musicxml_text(GroupSymbol symbol);
std::string_view musicxml_text(GroupBarline barline);  // "Mensurstrich" with a capital M
// Exact, case-sensitive matches of the texts above; anything else is none.
std::optional<GroupSymbol> symbol_from_musicxml(std::string_view text);
std::optional<GroupBarline> barline_from_musicxml(std::string_view text);

// Text to write before and after each score-part element, one entry per part.
struct PartListXml {
  std::vector<std::string> before;
  std::vector<std::string> after;

  friend bool operator==(const PartListXml&, const PartListXml&) = default;
};

// `part_ids` are the assignment ids of the parts in written order.
PartListXml part_list_xml(const std::vector<StaffGroup>& groups, const std::vector<std::string>& part_ids);

// Groups of a parsed part-list element. The k-th score-part is the assignment
// "assign_<k>", as the MusicXML reader names it.
std::vector<StaffGroup> from_part_list(const pugi::xml_node& part_list);

}  // namespace model::staff_groups
