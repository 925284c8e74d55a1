// Tie chains of one pitch row: which rows are followed, in what order, and
// the refusals for broken, ambiguous and instrument-changing chains.

#include "command/tab_pitch_chain.h"

#include <gtest/gtest.h>

#include <functional>
#include <ostream>

#include "core/model/lookups_pitch/fixture.h"
#include "fixture.h"

namespace {

using command::PitchRow;
using command::TieChain;
using model::Document;
using namespace pitch_rows_fixture;

struct ChainCase {
  const char* name;
  std::function<void(Document&)> setup;
  std::string event_id;
  std::uint64_t index;
  TieChain chain;  // empty: refused with code and message
  std::string code;
  std::string message;
};

void PrintTo(const ChainCase& c, std::ostream* os) { *os << c.name; }

// e10, e11, e12 all on C5.
void three_c5(Document& d) {
  set_pitches(d, "e11", {P("C", 5)});
  set_pitches(d, "e12", {P("C", 5)});
}

class TabPitchChain : public ::testing::TestWithParam<ChainCase> {};

TEST_P(TabPitchChain, ChainOrRefusal) {
  const auto& c = GetParam();
  Document d = notation_fixture::score();
  c.setup(d);
  const Document before = d;
  const auto got = command::tab_pitch_chain(d, c.event_id, c.index);
  if (c.chain.empty()) {
    ASSERT_FALSE(got.has_value());
    EXPECT_EQ(got.error().code, c.code);
    EXPECT_EQ(got.error().message, c.message);
  } else {
    ASSERT_TRUE(got.has_value()) << got.error().message;
    EXPECT_EQ(*got, c.chain);
  }
  EXPECT_TRUE(d == before);
}

const char* kOutside = "tie chain at e10 is outside the supported relation contract";

INSTANTIATE_TEST_SUITE_P(
    Cases, TabPitchChain,
    ::testing::Values(
        ChainCase{"no_ties", [](Document&) {}, "e10", 0, {{"e10", 0}}},
        ChainCase{"from_the_middle_in_discovery_order",
                  [](Document& d) {
                    three_c5(d);
                    tie(d, "t1", "e10", "e11");
                    tie(d, "t2", "e11", "e12");
                  },
                  "e11",
                  0,
                  {{"e11", 0}, {"e10", 0}, {"e12", 0}}},
        ChainCase{"walks_on_through_the_last_found_note",
                  [](Document& d) {
                    three_c5(d);
                    set_pitches(d, "e13", {P("C", 5)});
                    tie(d, "t1", "e10", "e11");
                    tie(d, "t2", "e10", "e12");
                    tie(d, "t3", "e11", "e13");
                  },
                  "e10",
                  0,
                  {{"e10", 0}, {"e11", 0}, {"e12", 0}, {"e13", 0}}},
        ChainCase{"chord_row_found_by_sound",
                  [](Document& d) {
                    set_pitches(d, "e10", {P("C", 5), P("E", 5, 1)});
                    set_pitches(d, "e11", {P("F", 5), P("C", 5)});
                    tie(d, "t1", "e10", "e11");
                  },
                  "e10",
                  1,
                  {{"e10", 1}, {"e11", 0}}},
        ChainCase{"list_without_the_pitch_is_not_followed",
                  [](Document& d) {
                    set_pitches(d, "e10", {P("C", 5), P("E", 5)});
                    set_pitches(d, "e11", {P("C", 5), P("E", 5)});
                    tie_listing(d, "t1", "e10", "e11", {P("E", 5)});
                  },
                  "e10",
                  0,
                  {{"e10", 0}}},
        ChainCase{"list_with_an_enharmonic_of_the_pitch_is_followed",
                  [](Document& d) {
                    set_pitches(d, "e10", {P("G", 5, 1)});
                    set_pitches(d, "e11", {P("A", 5, -1)});
                    tie_listing(d, "t1", "e10", "e11", {P("A", 5, -1)});
                  },
                  "e10",
                  0,
                  {{"e10", 0}, {"e11", 0}}},
        ChainCase{"tie_to_itself", [](Document& d) { tie(d, "t1", "e10", "e10"); }, "e10", 0, {{"e10", 0}}},
        ChainCase{"cycle",
                  [](Document& d) {
                    three_c5(d);
                    tie(d, "t1", "e10", "e11");
                    tie(d, "t2", "e11", "e10");
                  },
                  "e10",
                  0,
                  {{"e10", 0}, {"e11", 0}}},
        ChainCase{"notes_without_instrument_pass",
                  [](Document& d) {
                    three_c5(d);
                    d.assignments.clear();
                    tie(d, "t1", "e10", "e11");
                  },
                  "e10",
                  0,
                  {{"e10", 0}, {"e11", 0}}},
        ChainCase{"missing_event", [](Document&) {}, "nope", 0, {}, "missing_target", "event nope does not exist"},
        ChainCase{"missing_row", [](Document&) {}, "e10", 1, {}, "missing_target", "event e10 has no pitch 1"},
        ChainCase{"tie_to_a_missing_note",
                  [](Document& d) { tie(d, "t1", "e10", "gone"); },
                  "e10",
                  0,
                  {},
                  "invalid_relation",
                  kOutside},
        ChainCase{"tied_note_lacks_the_pitch",
                  [](Document& d) { tie(d, "t1", "e10", "e11"); },
                  "e10",
                  0,
                  {},
                  "invalid_relation",
                  kOutside},
        ChainCase{"broken_further_on_names_the_start",
                  [](Document& d) {
                    set_pitches(d, "e11", {P("C", 5)});
                    tie(d, "t1", "e10", "e11");
                    tie(d, "t2", "e11", "e12");
                  },
                  "e10",
                  0,
                  {},
                  "invalid_relation",
                  kOutside},
        ChainCase{"unison_in_the_tied_chord",
                  [](Document& d) {
                    set_pitches(d, "e10", {P("C", 5, 1)});
                    set_pitches(d, "e11", {P("C", 5, 1), P("D", 5, -1)});
                    tie(d, "t1", "e10", "e11");
                  },
                  "e10",
                  0,
                  {},
                  "unsupported_construct",
                  "tie chain at e11 holds a unison; the tied member is ambiguous"},
        ChainCase{"only_one_note_has_an_instrument",
                  [](Document& d) {
                    three_c5(d);
                    d.event_mut("e11")->voice_id = "v_nowhere";
                    tie(d, "t1", "e10", "e11");
                  },
                  "e10",
                  0,
                  {},
                  "unsupported_construct",
                  "tab tie chain changes instrument at e11"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(TabPitchChainInstruments, TieAcrossAChangeOfTranspositionIsRefused) {
  using lookups_fixture::wind_duo;
  Document d = wind_duo();
  tie(d, "t1", "cl_1_0", "cl_1_1");
  tie(d, "t2", "cl_1_1", "cl_2_0");
  EXPECT_EQ(command::tab_pitch_chain(d, "cl_1_0", 0), (TieChain{{"cl_1_0", 0}, {"cl_1_1", 0}, {"cl_2_0", 0}}));

  // The clarinet in A takes over at cl_3_0.
  tie(d, "t3", "cl_2_1", "cl_3_0");
  const auto refused = command::tab_pitch_chain(d, "cl_2_1", 0);
  ASSERT_FALSE(refused.has_value());
  EXPECT_EQ(refused.error().code, "unsupported_construct");
  EXPECT_EQ(refused.error().message, "tab tie chain changes instrument at cl_3_0");
}

TEST(TabPitchChainInstruments, ComparedWithTheStartingNoteNotTheNeighbour) {
  // Flute (untransposed) to B-flat clarinet to A clarinet: the first step
  // already differs from the start.
  Document d = lookups_fixture::wind_duo();
  set_pitches(d, "cl_1_0", {P("C", 5)});
  tie(d, "t1", "fl_1_0", "cl_1_0");
  const auto refused = command::tab_pitch_chain(d, "fl_1_0", 0);
  ASSERT_FALSE(refused.has_value());
  EXPECT_EQ(refused.error().message, "tab tie chain changes instrument at cl_1_0");
}

}  // namespace
