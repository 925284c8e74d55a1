#include "model/staff_group_columns.h"

#include <gtest/gtest.h>

#include "fixture.h"

namespace {

using groups_fixture::group;
using model::staff_groups::ColumnWidths;
using model::staff_groups::GroupBarline;
using model::staff_groups::GroupColumn;
using model::staff_groups::GroupSymbol;
using model::staff_groups::StaffGroup;
using model::staff_groups::SystemStaff;
namespace sg = model::staff_groups;

constexpr std::int64_t kUnit = 1024;
constexpr std::int64_t kExtra = 2560;

// Piano (two staves), violin, viola.
const std::vector<SystemStaff> kStaves = {{"piano"}, {"piano"}, {"vn"}, {"va"}};

TEST(StaffGroupPlace, BraceOfOneInstrumentIsLeftToIt) {
  const std::vector<StaffGroup> groups = {group("g1", {"piano"}, GroupSymbol::Brace),
                                          group("g2", {"vn", "va"}, GroupSymbol::Brace),
                                          group("g3", {"va", "absent"}),  // one staff on this system
                                          group("g4", {"piano", "vn"}, GroupSymbol::Square)};
  const auto placed = sg::place(groups, kStaves);
  const std::vector<GroupColumn> expected = {
      {0, 1, 1, &groups[0], GroupSymbol::None, true},  // inside g4
      {2, 3, 0, &groups[1], GroupSymbol::Brace, false},
      {0, 2, 0, &groups[3], GroupSymbol::Square, true},
  };
  EXPECT_EQ(placed, expected);
}

TEST(StaffGroupPlace, WidthsPerNestingLevel) {
  const std::vector<StaffGroup> groups = {group("outer", {"piano", "vn", "va"}),
                                          group("inner", {"vn", "va"}, GroupSymbol::Square),
                                          group("keys", {"piano"}, GroupSymbol::Brace)};
  const auto placed = sg::place(groups, kStaves);
  ASSERT_EQ(placed.size(), 3u);
  EXPECT_EQ(placed[1].depth, 1u);
  // Level 0 holds the bracket (u) and the piano's own brace (none, 0 wide);
  // level 1 the square. The outer bracket spans the piano's two staves.
  EXPECT_EQ(sg::columns(placed, kUnit, kExtra), (ColumnWidths{{256, 256 + 1024}, 1024 + 2560 + 256}));
  EXPECT_EQ(sg::columns({}, kUnit, kExtra), ColumnWidths{});

  const std::vector<StaffGroup> line = {group("l", {"vn", "va"}, GroupSymbol::Line),
                                        group("b", {"vn", "va"}, GroupSymbol::Brace)};
  // Line u/2 at level 0; brace 2u at level 1 after it.
  EXPECT_EQ(sg::columns(sg::place(line, kStaves), kUnit, kExtra), (ColumnWidths{{256, 768}, 768 + 2048}));
  EXPECT_EQ(sg::columns(sg::place({group("s", {"vn", "va"}, GroupSymbol::Square)}, kStaves), 1023, 0),
            (ColumnWidths{{255}, 767 + 255}));
}

TEST(StaffGroupPlace, BarlineJoinsAndMensurstrich) {
  const std::vector<StaffGroup> groups = {group("keys", {"piano"}, GroupSymbol::Brace, GroupBarline::Yes),
                                          group("strings", {"vn", "va"}, GroupSymbol::Bracket,
                                                GroupBarline::Mensurstrich),
                                          group("all", {"piano", "vn", "va"}, GroupSymbol::Line, GroupBarline::No)};
  const auto placed = sg::place(groups, kStaves);
  struct Case {
    std::size_t from, to;
    bool joined;
  };
  for (const Case c : {Case{0, 1, true}, Case{1, 2, false}, Case{2, 3, true}, Case{0, 3, false}, Case{3, 3, true}})
    EXPECT_EQ(sg::joins(placed, c.from, c.to), c.joined) << c.from << "-" << c.to;
  EXPECT_FALSE(sg::mensurstrich(placed, 1));
  EXPECT_TRUE(sg::mensurstrich(placed, 2));
  EXPECT_TRUE(sg::mensurstrich(placed, 3));
}

}  // namespace
