// Tie pitch lists after pitch-row changes: listed pitches follow their rows,
// the from-note first, repeats collapse, and untouched lists stay as they are.

#include "command/tie_pitch_lists.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <ostream>

#include "fixture.h"

namespace {

using command::PitchChangeMap;
using model::Document;
using namespace pitch_rows_fixture;

using TiePitches = std::map<std::string, std::vector<pitch::Pitch>>;

struct RetieCase {
  const char* name;
  std::function<void(Document&)> setup;
  PitchChangeMap changes;
  TiePitches expected;
};

void PrintTo(const RetieCase& c, std::ostream* os) { *os << c.name; }

// e13 and e20 hold C5, E5 and G#5; t1 ties them on G#5 only, t2 (e20 to e21,
// both whole chords) has no list.
void chords(Document& d) {
  for (const char* id : {"e13", "e20", "e21"}) set_pitches(d, id, {P("C", 5), P("E", 5), P("G", 5, 1)});
  tie_listing(d, "t1", "e13", "e20", {P("G", 5, 1)});
  tie(d, "t2", "e20", "e21");
}

class RetiePitchRows : public ::testing::TestWithParam<RetieCase> {};

TEST_P(RetiePitchRows, RewritesTheListsOfChangedRows) {
  const auto& c = GetParam();
  Document d = notation_fixture::score();
  c.setup(d);
  const auto events = d.events;
  command::retie_pitch_rows(d, c.changes);
  EXPECT_EQ(d.tie_pitches, c.expected);
  EXPECT_TRUE(d.events == events);  // only the lists change
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RetiePitchRows,
    ::testing::Values(RetieCase{"respelled_listed_row",
                                chords,
                                {{{"e13", 2}, P("A", 5, -1)}, {{"e20", 2}, P("A", 5, -1)}},
                                {{"t1", {P("A", 5, -1)}}}},
                      RetieCase{
                          "unlisted_row_leaves_the_list", chords, {{{"e13", 0}, P("D", 5)}}, {{"t1", {P("G", 5, 1)}}}},
                      RetieCase{"from_note_wins_over_to_note",
                                chords,
                                {{{"e13", 2}, P("A", 5)}, {{"e20", 2}, P("B", 5)}},
                                {{"t1", {P("A", 5)}}}},
                      RetieCase{"to_note_alone", chords, {{{"e20", 2}, P("B", 5)}}, {{"t1", {P("B", 5)}}}},
                      RetieCase{"empty_map", chords, {}, {{"t1", {P("G", 5, 1)}}}},
                      RetieCase{"two_listed_pitches_meet",
                                [](Document& d) {
                                  chords(d);
                                  d.tie_pitches["t1"] = {P("C", 5), P("E", 5), P("G", 5, 1)};
                                },
                                {{{"e13", 0}, P("D", 5)}, {{"e13", 1}, P("D", 5)}},
                                {{"t1", {P("D", 5), P("G", 5, 1)}}}},
                      RetieCase{"first_row_holding_the_listed_pitch_counts",
                                [](Document& d) {
                                  set_pitches(d, "e13", {P("C", 5), P("C", 5)});
                                  set_pitches(d, "e20", {P("C", 5)});
                                  tie_listing(d, "t1", "e13", "e20", {P("C", 5)});
                                },
                                {{{"e13", 1}, P("D", 5)}},
                                {{"t1", {P("C", 5)}}}},
                      RetieCase{"tie_to_a_missing_note_uses_the_other_end",
                                [](Document& d) {
                                  set_pitches(d, "e13", {P("C", 5)});
                                  tie_listing(d, "t1", "e13", "gone", {P("C", 5)});
                                },
                                {{{"e13", 0}, P("D", 5)}},
                                {{"t1", {P("D", 5)}}}},
                      RetieCase{"entry_without_tie_record_is_kept",
                                [](Document& d) {
                                  chords(d);
                                  d.tie_pitches["orphan"] = {P("G", 5, 1)};
                                },
                                {{{"e13", 2}, P("A", 5, -1)}},
                                {{"orphan", {P("G", 5, 1)}}, {"t1", {P("A", 5, -1)}}}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
