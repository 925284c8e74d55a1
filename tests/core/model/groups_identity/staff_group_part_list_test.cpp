#include "model/staff_group_part_list.h"

#include <gtest/gtest.h>

#include "fixture.h"

namespace {

using groups_fixture::group;
using model::staff_groups::GroupBarline;
using model::staff_groups::GroupSymbol;
using model::staff_groups::StaffGroup;
namespace sg = model::staff_groups;

using Texts = std::vector<std::string>;

std::string start(int n, std::string_view symbol = "bracket", std::string_view barline = "yes") {
  return fmt::format(
      "    <part-group type=\"start\" number=\"{}\">\n      <group-symbol>{}</group-symbol>\n"
      "      <group-barline>{}</group-barline>\n    </part-group>\n",
      n, symbol, barline);
}
std::string stop(int n) { return fmt::format("    <part-group type=\"stop\" number=\"{}\"/>\n", n); }

const Texts kParts = {"p1", "p2", "p3", "p4", "p5"};

TEST(PartListWrite, NestedGroupsTakeTheLowestFreeNumber) {
  const std::vector<StaffGroup> groups = {group("outer", {"p1", "p2", "p3"}),
                                          group("inner", {"p2", "p3"}, GroupSymbol::Square),
                                          group("later", {"p4", "p5"}, GroupSymbol::Brace, GroupBarline::Mensurstrich)};
  const auto xml = sg::part_list_xml(groups, kParts);
  EXPECT_EQ(xml.before, (Texts{start(1), start(2, "square"), "", start(1, "brace", "Mensurstrich"), ""}));
  EXPECT_EQ(xml.after, (Texts{"", "", stop(2) + stop(1), "", stop(1)}));
}

TEST(PartListWrite, EqualSpansOpenInTableOrderAndCloseInReverse) {
  const std::vector<StaffGroup> groups = {group("a", {"p1", "p2"}), group("b", {"p2", "p1"}, GroupSymbol::Line)};
  const auto xml = sg::part_list_xml(groups, {"p1", "p2"});
  EXPECT_EQ(xml.before, (Texts{start(1) + start(2, "line"), ""}));
  EXPECT_EQ(xml.after, (Texts{"", stop(2) + stop(1)}));
}

TEST(PartListWrite, WhichGroupsAreWritten) {
  const std::vector<StaffGroup> groups = {group("single", {"p2"}), group("half", {"p3", "elsewhere"}),
                                          group("none", {"x", "y"})};
  const auto xml = sg::part_list_xml(groups, {"p1", "p2", "p3"});
  EXPECT_EQ(xml.before, (Texts{"", start(1), ""}));
  EXPECT_EQ(xml.after, (Texts{"", stop(1), ""}));
  EXPECT_EQ(sg::part_list_xml({}, {}), sg::PartListXml{});
}

TEST(PartListWrite, NamesAbbreviationsAndHiddenFlags) {
  struct Case {
    std::optional<std::string> name, abbreviation;
    bool name_hidden, abbreviation_hidden;
    std::string lines;
  };
  const Case cases[] = {
      {"Winds & <Brass> \"1\" 'a'", "W&amp;", false, false,
       "      <group-name>Winds &amp; &lt;Brass&gt; \"1\" 'a'</group-name>\n"
       "      <group-abbreviation>W&amp;amp;</group-abbreviation>\n"},
      {std::nullopt, std::nullopt, true, true, "      <group-name-display print-object=\"no\"/>\n"},
      {"Str.", "S.", true, true,
       "      <group-name>Str.</group-name>\n      <group-name-display print-object=\"no\"/>\n"
       "      <group-abbreviation>S.</group-abbreviation>\n"
       "      <group-abbreviation-display print-object=\"no\"/>\n"},
  };
  for (const Case& c : cases) {
    StaffGroup g = group("g", {"p1", "p2"}, GroupSymbol::None, GroupBarline::No);
    g.name = c.name;
    g.abbreviation = c.abbreviation;
    g.name_hidden = c.name_hidden;
    g.abbreviation_hidden = c.abbreviation_hidden;
    const auto xml = sg::part_list_xml({g}, {"p1", "p2"});
    EXPECT_EQ(xml.before[0], "    <part-group type=\"start\" number=\"1\">\n" + c.lines +
                                 "      <group-symbol>none</group-symbol>\n      <group-barline>no</group-barline>\n"
                                 "    </part-group>\n");
  }
}

TEST(PartListTexts, ExactMusicXmlTexts) {
  EXPECT_EQ(sg::symbol_from_musicxml("square"), GroupSymbol::Square);
  EXPECT_EQ(sg::symbol_from_musicxml("none"), GroupSymbol::None);
  EXPECT_EQ(sg::symbol_from_musicxml("Bracket"), std::nullopt);
  EXPECT_EQ(sg::barline_from_musicxml("Mensurstrich"), GroupBarline::Mensurstrich);
  EXPECT_EQ(sg::barline_from_musicxml("mensurstrich"), std::nullopt);
  EXPECT_EQ(sg::barline_from_musicxml(" yes"), std::nullopt);
}

std::vector<StaffGroup> read(std::string_view part_list) {
  pugi::xml_document doc;
  const std::string text(part_list);
  EXPECT_TRUE(doc.load_string(text.c_str()));
  return sg::from_part_list(doc.child("part-list"));
}

TEST(PartListRead, GroupsAroundScoreParts) {
  const auto groups = read(R"(<part-list>
    <part-group type="start" number="1">
      <group-name>  Strings </group-name><group-name-display print-object="no"/>
      <group-abbreviation> </group-abbreviation>
      <group-symbol> bracket </group-symbol><group-barline>Mensurstrich</group-barline>
    </part-group>
    <score-part id="P1"/>
    <part-group type="start" number="2"><group-symbol>brace</group-symbol><group-barline>no</group-barline>
      <group-abbreviation-display print-object="no"/><group-abbreviation>Vc.</group-abbreviation></part-group>
    <score-part id="P2"/><score-part id="P3"/>
    <part-group type="stop" number="2"/>
    <part-group type="stop" number="1"/>
    <score-part id="P4"/>
  </part-list>)");
  StaffGroup strings = group("group_1", {"assign_1", "assign_2", "assign_3"}, GroupSymbol::Bracket,
                             GroupBarline::Mensurstrich);
  strings.name = "Strings";
  strings.name_hidden = true;
  StaffGroup low = group("group_2", {"assign_2", "assign_3"}, GroupSymbol::Brace, GroupBarline::No);
  low.abbreviation = "Vc.";
  low.abbreviation_hidden = true;
  EXPECT_EQ(groups, (std::vector<StaffGroup>{strings, low}));
}

TEST(PartListRead, PlaceholdersEmptyAndUnclosedGroups) {
  struct Case {
    std::string name;
    std::string xml;
    std::vector<StaffGroup> groups;
  };
  const Case cases[] = {
      {"second start of a number is a placeholder its stop closes",
       R"(<part-list><part-group type="start"><group-symbol>line</group-symbol></part-group><score-part/>
          <part-group type="start" number="1"><group-symbol>brace</group-symbol></part-group><score-part/>
          <part-group type="stop" number="1"/><score-part/></part-list>)",
       {group("group_1", {"assign_1", "assign_2", "assign_3"}, GroupSymbol::Line)}},
      {"unknown symbol makes no group; missing symbol and barline are none and yes",
       R"(<part-list><part-group type="start" number="1"><group-symbol>Bracket</group-symbol></part-group>
          <part-group type="start" number="2"/><score-part/><score-part/>
          <part-group type="stop" number="1"/><part-group type="stop" number="2"/></part-list>)",
       {group("group_1", {"assign_1", "assign_2"}, GroupSymbol::None)}},
      {"unknown barline makes no group",
       R"(<part-list><part-group type="start"><group-barline>dashed</group-barline></part-group>
          <score-part/><part-group type="stop"/></part-list>)",
       {}},
      {"a group without parts is dropped and skipped in the numbering",
       R"(<part-list><part-group type="start" number="3"/><part-group type="stop" number="3"/>
          <part-group type="start" number="3"><group-symbol>square</group-symbol></part-group>
          <score-part/><part-group type="continue" number="3"/><score-part/></part-list>)",
       {group("group_1", {"assign_1", "assign_2"}, GroupSymbol::Square)}},
      {"a stop without a start is ignored",
       R"(<part-list><part-group type="stop" number="5"/><score-part/></part-list>)", {}},
  };
  for (const Case& c : cases) EXPECT_EQ(read(c.xml), c.groups) << c.name;
}

TEST(PartListRoundTrip, WrittenGroupsReadBack) {
  std::vector<StaffGroup> groups = {group("group_1", {"assign_1", "assign_2", "assign_3"}),
                                    group("group_2", {"assign_2", "assign_3"}, GroupSymbol::Square,
                                          GroupBarline::Mensurstrich)};
  groups[0].name = "A & B";
  groups[0].abbreviation = "<AB>";
  groups[0].abbreviation_hidden = true;
  const Texts parts = {"assign_1", "assign_2", "assign_3"};
  const auto xml = sg::part_list_xml(groups, parts);
  std::string text = "<part-list>\n";
  for (std::size_t j = 0; j < parts.size(); ++j)
    text += xml.before[j] + "    <score-part id=\"P" + std::to_string(j + 1) + "\"/>\n" + xml.after[j];
  text += "</part-list>\n";
  EXPECT_EQ(read(text), groups);
}

}  // namespace
