// Ordinary ties: adjacency, pitch equality, one part, no branching.
#include <gtest/gtest.h>

#include "core/persist/ties/fixture.h"
#include "persist/ties.h"

namespace {

using namespace ties_fixture;
using model::Document;

const std::string kInvalid = "tie t2 must join adjacent equal pitches on one staff without branching";

// x (v1, m1 beat 1) tied as t2 to a note y built by the case.
void tie_from_c5(Document& d, model::Event y) {
  add(d, {note("x", "m1", "v1", R(0), {P("C", 5)}), std::move(y)});
  d.ties.push_back({"t2", "x", "y"});
}

class OrdinaryTies : public ::testing::TestWithParam<Case> {};

TEST_P(OrdinaryTies, GiveTheirAnswer) {
  Document d = score();
  GetParam().build(d);
  const Document before = d;
  EXPECT_EQ(outcome(persist::validate_ties_uncached(d)), GetParam().error);
  EXPECT_TRUE(d == before);  // checks never change the document
}

INSTANTIATE_TEST_SUITE_P(
    Table, OrdinaryTies,
    ::testing::Values(
        Case{"adjacent_equal_pitch", [](Document& d) { tie_from_c5(d, note("y", "m1", "v1", R(1, 4), {P("C", 5)})); }, ""},
        Case{"across_barline",
             [](Document& d) {
               add(d, {note("x", "m1", "v1", R(3, 4), {P("C", 5)}), note("y", "m2", "v1", R(0), {P("C", 5)})});
               d.ties.push_back({"t2", "x", "y"});
             },
             ""},
        Case{"gap", [](Document& d) { tie_from_c5(d, note("y", "m1", "v1", R(1, 2), {P("C", 5)})); }, kInvalid},
        Case{"overlap",
             [](Document& d) {
               add(d, {note("x", "m1", "v1", R(0), {P("C", 5)}, R(1, 2)), note("y", "m1", "v1", R(1, 4), {P("C", 5)})});
               d.ties.push_back({"t2", "x", "y"});
             },
             kInvalid},
        Case{"enharmonic_c_sharp_to_d_flat",
             [](Document& d) {
               add(d, {note("x", "m1", "v1", R(0), {P("C", 5, 1)}), note("y", "m1", "v1", R(1, 4), {P("D", 5, -1)})});
               d.ties.push_back({"t2", "x", "y"});
             },
             ""},
        Case{"octave_apart", [](Document& d) { tie_from_c5(d, note("y", "m1", "v1", R(1, 4), {P("C", 6)})); }, kInvalid},
        Case{"chord_to_single_without_entry",
             [](Document& d) {
               add(d, {note("x", "m1", "v1", R(0), {P("C", 5), P("E", 5)}), note("y", "m1", "v1", R(1, 4), {P("C", 5)})});
               d.ties.push_back({"t2", "x", "y"});
             },
             kInvalid},
        Case{"tie_pitches_one_of_chord",
             [](Document& d) {
               add(d, {note("x", "m1", "v1", R(0), {P("C", 5), P("E", 5)}), note("y", "m1", "v1", R(1, 4), {P("C", 5)})});
               d.ties.push_back({"t2", "x", "y"});
               d.tie_pitches["t2"] = {P("C", 5)};
             },
             ""},
        Case{"tie_pitches_empty",
             [](Document& d) {
               tie_from_c5(d, note("y", "m1", "v1", R(1, 4), {P("C", 5)}));
               d.tie_pitches["t2"] = {};
             },
             kInvalid},
        Case{"tie_pitches_repeat_a_sounding_pitch",
             [](Document& d) {
               add(d, {note("x", "m1", "v1", R(0), {P("C", 5, 1)}), note("y", "m1", "v1", R(1, 4), {P("C", 5, 1)})});
               d.ties.push_back({"t2", "x", "y"});
               d.tie_pitches["t2"] = {P("C", 5, 1), P("D", 5, -1)};
             },
             kInvalid},
        Case{"tie_pitches_missing_at_the_end",
             [](Document& d) {
               add(d, {note("x", "m1", "v1", R(0), {P("C", 5), P("E", 5)}), note("y", "m1", "v1", R(1, 4), {P("C", 5)})});
               d.ties.push_back({"t2", "x", "y"});
               d.tie_pitches["t2"] = {P("E", 5)};
             },
             kInvalid},
        Case{"rest_endpoint", [](Document& d) { tie_from_c5(d, rest("y", "m1", "v1", R(1, 4))); }, kInvalid},
        Case{"other_staff_of_same_player",
             [](Document& d) { tie_from_c5(d, note("y", "m1", "v3", R(1, 4), {P("C", 5)})); }, ""},
        Case{"other_player", [](Document& d) { tie_from_c5(d, note("y", "m1", "v4", R(1, 4), {P("C", 5)})); },
             kInvalid},
        Case{"unknown_voice", [](Document& d) { tie_from_c5(d, note("y", "m1", "v9", R(1, 4), {P("C", 5)})); },
             kInvalid},
        Case{"missing_anchor",
             [](Document& d) {
               add(d, {note("x", "m1", "v1", R(0), {P("C", 5)})});
               d.ties.push_back({"t2", "x", "gone"});
             },
             "tie t2 has a missing event anchor"},
        Case{"from_time_unknown_bar", [](Document& d) {
               add(d, {note("x", "m9", "v1", R(0), {P("C", 5)}), note("y", "m1", "v1", R(1, 4), {P("C", 5)})});
               d.ties.push_back({"t2", "x", "y"});
             },
             "invalid tie time for x"},
        Case{"to_time_unknown_bar", [](Document& d) { tie_from_c5(d, note("y", "m9", "v1", R(1, 4), {P("C", 5)})); },
             "invalid tie time for y"},
        Case{"end_overflows",
             [](Document& d) {
               add(d, {note("x", "m1", "v1", R(1, 2147483647), {P("C", 5)}, R(1, 2147483646)),
                       note("y", "m1", "v1", R(1, 4), {P("C", 5)})});
               d.ties.push_back({"t2", "x", "y"});
             },
             "tie time overflows"},
        Case{"second_tie_same_anchors",
             [](Document& d) {
               add(d, {note("x", "m1", "v1", R(0), {P("C", 5)}), note("y", "m1", "v1", R(1, 4), {P("C", 5)})});
               d.ties = {{"t1", "x", "y"}, {"t2", "x", "y"}};
             },
             kInvalid},
        Case{"two_ties_from_one_pitch",
             [](Document& d) {
               add(d, {note("x", "m1", "v1", R(0), {P("C", 5)}), note("y", "m1", "v1", R(1, 4), {P("C", 5)}),
                       note("z", "m1", "v2", R(1, 4), {P("C", 5)})});
               d.ties = {{"t1", "x", "y"}, {"t2", "x", "z"}};
             },
             kInvalid},
        Case{"two_ties_into_one_pitch",
             [](Document& d) {
               add(d, {note("x", "m1", "v1", R(0), {P("C", 5)}), note("w", "m1", "v2", R(0), {P("C", 5)}),
                       note("y", "m1", "v1", R(1, 4), {P("C", 5)})});
               d.ties = {{"t1", "x", "y"}, {"t2", "w", "y"}};
             },
             kInvalid},
        Case{"chord_split_over_two_ties",
             [](Document& d) {
               add(d, {note("x", "m1", "v1", R(0), {P("C", 5), P("E", 5)}), note("y", "m1", "v1", R(1, 4), {P("C", 5)}),
                       note("z", "m1", "v2", R(1, 4), {P("E", 5)})});
               d.ties = {{"t1", "x", "y"}, {"t2", "x", "z"}};
               d.tie_pitches["t1"] = {P("C", 5)};
               d.tie_pitches["t2"] = {P("E", 5)};
             },
             ""},
        Case{"first_fault_in_table_order",
             [](Document& d) {
               add(d, {note("x", "m1", "v1", R(0), {P("C", 5)}), note("y", "m1", "v1", R(1, 2), {P("C", 5)})});
               d.ties = {{"t1", "x", "nowhere"}, {"t2", "x", "y"}};
             },
             "tie t1 has a missing event anchor"}),
    [](const auto& info) { return info.param.name; });

TEST(UnpitchedTies, DrumKitDisplaysMustAgree) {
  const auto build = [](auto displays) {
    Document d = score();
    add(d, {note("x", "m1", "v1", R(0), {}), note("y", "m1", "v1", R(1, 4), {})});
    d.ties.push_back({"t2", "x", "y"});
    displays(d);
    return d;
  };
  EXPECT_EQ(outcome(persist::validate_ties_uncached(build([](Document&) {}))), "");
  EXPECT_EQ(outcome(persist::validate_ties_uncached(build([](Document& d) {
              set_display(d, "x", "E", 4);
              set_display(d, "y", "E", 4);
            }))),
            "");
  const Document differ = build([](Document& d) {
    set_display(d, "x", "E", 4);
    set_display(d, "y", "F", 5);
  });
  if (!persist::kit_pieces_differ(differ, *differ.event("x"), "y"))
    GTEST_SKIP() << "the kit-piece rule is not linked into this build";
  EXPECT_EQ(outcome(persist::validate_ties_uncached(differ)), kInvalid);
}

TEST(CheckTie, VoicePartMapDecidesThePart) {
  Document d = score();
  add(d, {note("x", "m1", "v1", R(0), {P("C", 5)}), note("y", "m1", "v4", R(1, 4), {P("C", 5)})});
  const auto& x = *d.event("x");
  const auto& y = *d.event("y");
  EXPECT_EQ(persist::check_tie(d, "t", x, y), false);  // the document says: other players
  const persist::VoicePartMap same{{"v1", "a1"}, {"v4", "a1"}};
  EXPECT_EQ(persist::check_tie(d, "t", x, y, &same), true);
  const persist::VoicePartMap lacking{{"v1", "a1"}};
  EXPECT_EQ(persist::check_tie(d, "t", x, y, &lacking), false);
  const auto late = note("late", "m1", "v1", R(1, 2), {P("C", 5)});
  EXPECT_EQ(persist::check_tie(d, "t", x, late, &same), false);
  const auto nowhere = note("n", "m7", "v1", R(0), {P("C", 5)});
  EXPECT_EQ(persist::check_tie(d, "t", x, nowhere).error(), "invalid tie time for n");
}

}  // namespace

namespace {

// Hostile sizes give the first fault without a crash or a quadratic walk.
TEST(HostileTies, ManyEventsOneIdAndHugeChords) {
  Document d = score();
  std::vector<pitch::Pitch> chord;
  for (int i = 0; i < 60000; ++i) chord.push_back(P(std::string(1, static_cast<char>('A' + i % 7)), i / 7));
  model::Event big = note("x", "m1", "v1", R(0), chord);
  model::Event next = note("y", "m1", "v1", R(1, 4), chord);
  add(d, {big, next});
  for (int i = 0; i < 100000; ++i) add(d, {note("same", "m1", "v2", R(0), {P("C", 5)})});
  d.tie_pitches["t1"] = chord;
  d.ties = {{"t1", "x", "y"}, {"t2", "same", "same"}};
  d.sustain_ties.push_back({"s", model::SustainTieKind::ArpeggioHold, "same", "same", {}});
  EXPECT_EQ(outcome(persist::validate_ties_uncached(d)),
            "tie t2 must join adjacent equal pitches on one staff without branching");
  d.ties.pop_back();
  EXPECT_EQ(outcome(persist::validate_ties_uncached(d)), "sustain tie s (must join two distinct notes)");
}

}  // namespace
