#include "model/staff_group_ops.h"

#include <gtest/gtest.h>

#include "fixture.h"

namespace {

using groups_fixture::ensemble;
using groups_fixture::group;
using groups_fixture::sound_map;
using model::staff_groups::GroupBarline;
using model::staff_groups::GroupRefusal;
using model::staff_groups::GroupSet;
using model::staff_groups::GroupSymbol;
using model::staff_groups::StaffGroup;
namespace sg = model::staff_groups;

using Ids = std::vector<std::string>;

TEST(StaffGroupFamilies, ByIdentityWordsAndSoundMap) {
  struct Case {
    std::string definition;
    std::string label;
    std::optional<std::string> family;
  };
  const Case cases[] = {
      {"instrument_unknown", "English Horn 2", "woodwind"},
      {"instrument_unknown", "Cor Anglais", "woodwind"},
      {"instrument_unknown", "CONTRABASSOON", "woodwind"},
      {"instrument_unknown", "Snare Drum", "percussion"},
      {"instrument_unknown", "Bass-Drum", "percussion"},
      {"instrument_unknown", "Tom2", "percussion"},  // digits split words
      {"instrument_unknown", "Drummer", std::nullopt},  // whole words only
      {"instrument_drum_set", "Kit", "percussion"},
      {"instrument_unknown", "Timpani", "percussion"},  // sound map by name
      {"instrument_violin", "Solo", "strings"},  // sound map by carrier
      {"instrument_piano", "Piano", std::nullopt},  // keyboard is no grouping family
  };
  const auto sounds = sound_map();
  for (const Case& c : cases) {
    const auto a = groups_fixture::assignment({"a", c.definition, c.label});
    EXPECT_EQ(sg::family_labelled(a, c.label, sounds), c.family) << c.label;
  }
}

TEST(StaffGroupFamilies, TypedIdentityDecidesAlone) {
  auto sounds = sound_map();
  sounds.typed_identity = [](const model::Instrument&) -> std::optional<std::string> { return "keyboard"; };
  const auto a = groups_fixture::assignment({"a", "instrument_drum_set", "Snare Drum"});
  EXPECT_EQ(sg::family_labelled(a, "Snare Drum", sounds), std::nullopt);
  sounds.typed_identity = [](const model::Instrument&) -> std::optional<std::string> { return "brass"; };
  EXPECT_EQ(sg::family_labelled(a, "Snare Drum", sounds), "brass");
}

TEST(StaffGroupDefaults, FamilyBracketsAndInstrumentSquares) {
  const auto groups = sg::default_groups(groups_fixture::winds(), sound_map());
  const std::vector<StaffGroup> expected = {
      group("group_1", {"a_fl", "a_ob"}),
      group("group_2", {"a_hn1", "a_hn2", "a_tpt"}),
      group("group_3", {"a_hn1", "a_hn2"}, GroupSymbol::Square),
  };
  EXPECT_EQ(groups, expected);
}

TEST(StaffGroupDefaults, NoGroupsWithoutNeighboursOfOneFamily) {
  EXPECT_TRUE(sg::default_groups(ensemble({{"a1", "instrument_flute", "Flute"}}), sound_map()).empty());
  EXPECT_TRUE(sg::default_groups(ensemble({{"a1", "instrument_flute", "Flute"},
                                           {"a2", "instrument_horn", "Horn"},
                                           {"a3", "instrument_violin", "Violin"},
                                           {"a4", "instrument_piano", "Piano"},
                                           {"a5", "instrument_organ", "Organ"}}),
                                 sound_map())
                  .empty());
  // A run of one instrument only is not squared inside its own bracket.
  const auto violins = sg::default_groups(
      ensemble({{"a1", "instrument_violin", "Violin 1"}, {"a2", "instrument_violin", "Violin 2"}}), sound_map());
  EXPECT_EQ(violins, (std::vector<StaffGroup>{group("group_1", {"a1", "a2"})}));
}

TEST(StaffGroupDefaults, ChoirHasNoBarlinesThrough) {
  const auto groups = sg::default_groups(ensemble({{"s", "instrument_soprano", "Soprano"},
                                                   {"a", "instrument_alto", "Alto"},
                                                   {"t", "instrument_tenor", "Tenor"},
                                                   {"b", "instrument_bass_voice", "Bass"}}),
                                         sound_map());
  EXPECT_EQ(groups, (std::vector<StaffGroup>{group("group_1", {"s", "a", "t", "b"}, GroupSymbol::Bracket,
                                                   GroupBarline::No)}));
}

TEST(StaffGroupJoin, NewHornJoinsBracketAndSquare) {
  auto assignments = groups_fixture::winds();
  assignments.insert(assignments.begin() + 4, groups_fixture::assignment({"a_hn3", "instrument_horn", "Horn 3"}));
  auto groups = sg::default_groups(groups_fixture::winds(), sound_map());
  const auto changed = sg::join_family_group(groups, assignments, "a_hn3", {}, {}, sound_map());
  EXPECT_EQ(changed, (Ids{"group_2", "group_3"}));
  EXPECT_EQ(groups[1].assignment_ids, (Ids{"a_hn1", "a_hn2", "a_hn3", "a_tpt"}));
  EXPECT_EQ(groups[2].assignment_ids, (Ids{"a_hn1", "a_hn2", "a_hn3"}));
  // Joining again changes nothing.
  EXPECT_TRUE(sg::join_family_group(groups, assignments, "a_hn3", {}, {}, sound_map()).empty());
}

TEST(StaffGroupJoin, FamilyLabelFollowsHiddenNames) {
  // The new player's name is hidden; its abbreviation "Sn. Dr." is percussion
  // by its words, the neighbours' names are too.
  auto assignments = ensemble({{"p1", "instrument_x", "Snare Drum"},
                               {"p2", "instrument_y", "Bass Drum"},
                               {"p3", "instrument_z", "Mystery"}});
  assignments[2].instrument.short_name = "  Sn. Drum ";
  std::vector<StaffGroup> groups = {group("group_1", {"p1", "p2"}), group("group_2", {"gone", "p1"})};
  EXPECT_TRUE(sg::join_family_group(groups, assignments, "p3", {}, {}, sound_map()).empty());
  const auto changed = sg::join_family_group(groups, assignments, "p3", {"p3"}, {}, sound_map());
  EXPECT_EQ(changed, (Ids{"group_1"}));
  EXPECT_EQ(groups[0].assignment_ids, (Ids{"p1", "p2", "p3"}));
  // Both hidden: no label, no family.
  groups = {group("group_1", {"p1", "p2"})};
  EXPECT_TRUE(sg::join_family_group(groups, assignments, "p3", {"p3"}, {"p3"}, sound_map()).empty());
  EXPECT_TRUE(sg::join_family_group(groups, assignments, "nobody", {}, {}, sound_map()).empty());
}

TEST(StaffGroupJoin, UnknownIdsSortFirst) {
  const auto assignments =
      ensemble({{"v1", "instrument_violin", "Violin"}, {"v2", "instrument_violin", "Violin"},
                {"v3", "instrument_violin", "Violin"}});
  std::vector<StaffGroup> groups = {group("group_1", {"v2", "ghost", "v1"}, GroupSymbol::Square)};
  EXPECT_EQ(sg::join_family_group(groups, assignments, "v3", {}, {}, sound_map()), (Ids{"group_1"}));
  EXPECT_EQ(groups[0].assignment_ids, (Ids{"ghost", "v1", "v2", "v3"}));
}

TEST(StaffGroupRegroup, SplitKeepsIdOnUpperRunAndDropsSingles) {
  std::vector<StaffGroup> groups = {group("group_1", {"a", "b", "c", "d"}), group("group_2", {"x", "y"})};
  EXPECT_EQ(sg::regroup(groups, {"a", "b", "p", "c", "d", "x", "y"}), (Ids{"group_1"}));
  EXPECT_EQ(groups, (std::vector<StaffGroup>{group("group_1", {"a", "b"}), group("group_1_2", {"c", "d"}),
                                             group("group_2", {"x", "y"})}));

  groups = {group("group_1", {"a", "b", "c", "d"})};
  EXPECT_EQ(sg::regroup(groups, {"a", "p", "b", "c", "d"}), (Ids{"group_1"}));
  EXPECT_EQ(groups, (std::vector<StaffGroup>{group("group_1", {"b", "c", "d"})}));
}

TEST(StaffGroupRegroup, ReorderWithinAndUnknownGroups) {
  std::vector<StaffGroup> groups = {group("group_1", {"a", "b", "c"}), group("group_2", {"q", "r"}),
                                    group("group_3", {"a", "gone", "b"})};
  const auto changed = sg::regroup(groups, {"c", "a", "b"});
  EXPECT_EQ(changed, (Ids{"group_1", "group_3"}));
  EXPECT_EQ(groups[0].assignment_ids, (Ids{"c", "a", "b"}));
  EXPECT_EQ(groups[1].assignment_ids, (Ids{"q", "r"}));  // none in the order: left as it was
  EXPECT_EQ(groups[2].assignment_ids, (Ids{"a", "b"}));
}

TEST(StaffGroupSet, Refusals) {
  const Ids order = {"s1", "s2", "s3", "s4", "s5"};
  const std::vector<StaffGroup> table = {group("group_1", {"s1", "s2", "s3"})};
  struct Case {
    Ids requested;
    std::optional<std::string> group_id;
    GroupRefusal refusal;
  };
  const Case cases[] = {
      {{"s1", "nope", "zz"}, {}, {"missing_target", "assignment nope does not exist"}},
      {{"s2", "s2"}, {}, {"schema_invalid", "a staff group needs two or more staves"}},
      {{}, {}, {"schema_invalid", "a staff group needs two or more staves"}},
      {{"s1", "s3"}, {}, {"unsupported_command", "a staff group's staves must be adjacent in score order"}},
      {{"s4", "s5"}, "group_9", {"missing_target", "staff group group_9 does not exist"}},
      // Refusals are tried in order: the request before the target.
      {{"nope"}, "group_9", {"missing_target", "assignment nope does not exist"}},
      {{"s1", "s3"}, "group_9", {"unsupported_command", "a staff group's staves must be adjacent in score order"}},
      {{"s2", "s3", "s4"}, {}, {"unsupported_command", "the staves overlap staff group group_1 without nesting in it"}},
  };
  for (const Case& c : cases) {
    auto groups = table;
    const auto got = sg::set_group(groups, order, c.requested, GroupSymbol::Brace, GroupBarline::No, c.group_id);
    ASSERT_FALSE(got.has_value()) << c.refusal.message;
    EXPECT_EQ(got.error(), c.refusal);
    EXPECT_EQ(groups, table);
  }
}

TEST(StaffGroupSet, NestedGroupsAndUpdates) {
  const Ids order = {"s1", "s2", "s3", "s4", "s5", "s6"};
  std::vector<StaffGroup> groups = {group("group_1", {"s1", "s2", "s3"}), group("group_3", {"s5", "s6"})};
  // Around the existing group, then inside it: both nest.
  EXPECT_EQ(sg::set_group(groups, order, {"s4", "s1", "s3", "s2"}, GroupSymbol::Line, GroupBarline::Yes),
            (GroupSet{"group_2", true}));
  EXPECT_EQ(groups.back(), group("group_2", {"s1", "s2", "s3", "s4"}, GroupSymbol::Line));
  EXPECT_EQ(sg::set_group(groups, order, {"s2", "s3"}, GroupSymbol::Square, GroupBarline::Yes),
            (GroupSet{"group_4", true}));

  // Exactly the staves of an existing group: that group, changed or not.
  groups[0].name = "Winds";
  EXPECT_EQ(sg::set_group(groups, order, {"s3", "s1", "s2"}, GroupSymbol::Bracket, GroupBarline::Yes),
            (GroupSet{"group_1", false}));
  EXPECT_EQ(sg::set_group(groups, order, {"s1", "s2", "s3"}, GroupSymbol::Brace, GroupBarline::Mensurstrich),
            (GroupSet{"group_1", true}));
  EXPECT_EQ(groups[0].symbol, GroupSymbol::Brace);
  EXPECT_EQ(groups[0].barline, GroupBarline::Mensurstrich);
  EXPECT_EQ(groups[0].name, "Winds");

  // A named target is changed even when another group has the same staves.
  groups.push_back(group("group_5", {"s5", "s6"}));
  EXPECT_EQ(sg::set_group(groups, order, {"s6", "s5"}, GroupSymbol::Brace, GroupBarline::No, "group_5"),
            (GroupSet{"group_5", true}));
  EXPECT_EQ(groups[1], group("group_3", {"s5", "s6"}));
  EXPECT_EQ(groups.back(), group("group_5", {"s5", "s6"}, GroupSymbol::Brace, GroupBarline::No));
}

TEST(StaffGroupDepth, EnclosingGroupsCount) {
  const std::vector<StaffGroup> groups = {group("outer", {"a", "b", "c", "d"}), group("inner", {"b", "c"}),
                                          group("twin", {"b", "c"}), group("empty", {}), group("apart", {"x", "y"})};
  EXPECT_EQ(sg::depth(groups, 0), 0u);
  EXPECT_EQ(sg::depth(groups, 1), 1u);
  EXPECT_EQ(sg::depth(groups, 2), 2u);  // the later of two identical groups is deeper
  EXPECT_EQ(sg::depth(groups, 3), 4u);  // every group with ids encloses an empty one
  EXPECT_EQ(sg::depth(groups, 4), 0u);
  EXPECT_EQ(sg::depth(groups, 9), 0u);
}

}  // namespace
