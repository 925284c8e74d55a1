// The set_pitch command: the row and its tie chain get the new pitch, tie
// pitch lists and tablature frets follow, and refusals carry exact texts.

#include "command/set_pitch.h"

#include <gtest/gtest.h>

#include <functional>
#include <ostream>

#include "fixture.h"
#include "json/writer.h"
#include "pitch/pitch_json.h"
#include "records/api.h"

namespace {

using model::Document;
using namespace pitch_rows_fixture;

struct SetPitchCase {
  const char* name;
  std::function<void(Document&)> setup;
  json::Value command;
  Answer expected;
  // Runs on the document after the command; `before` is the document as set up.
  std::function<void(const Document& after, const Document& before)> check;
};

void PrintTo(const SetPitchCase& c, std::ostream* os) { *os << c.name; }

void nothing(Document&) {}

void unchanged(const Document& after, const Document& before) { EXPECT_TRUE(after == before); }

std::function<void(const Document&, const Document&)> pitches_are(std::string event_id,
                                                                  std::vector<pitch::Pitch> pitches) {
  return [=](const Document& after, const Document&) { EXPECT_EQ(after.event(event_id)->pitches, pitches); };
}

// e13 (F5) and e20 (C5) both hold C5 and E5, tied only on E5.
void partly_tied_chords(Document& d) {
  set_pitches(d, "e13", {P("C", 5), P("E", 5)});
  set_pitches(d, "e20", {P("C", 5), P("E", 5)});
  tie_listing(d, "t1", "e13", "e20", {P("E", 5)});
}

// Staff s1 as guitar tablature, e10 (C5) stored on the top string, fret 8.
void tab_with_position(Document& d) {
  d = notation_fixture::tab_score();
  tab_position(d, "e10", 0, 1, 8);
}

// e13 and e20 on C5, tied, both on the top string.
void tied_tab_notes(Document& d) {
  d = notation_fixture::tab_score();
  set_pitches(d, "e13", {P("C", 5)});
  tie(d, "t1", "e13", "e20");
  tab_position(d, "e13", 0, 1, 8);
  tab_position(d, "e20", 0, 1, 8);
}

// C4 seen from each lower string of the guitar: strings 2 to 6.
std::vector<json::Value> c4_choices(const std::string& event_id) {
  return {choice(event_id, 0, 2, 1), choice(event_id, 0, 3, 5), choice(event_id, 0, 4, 10), choice(event_id, 0, 5, 15),
          choice(event_id, 0, 6, 20)};
}

std::vector<json::Value> concat(std::vector<json::Value> a, const std::vector<json::Value>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

std::string decoder_message(std::string_view pitch_text) {
  return records::from_value<pitch::Pitch>(parsed(pitch_text)).error().to_string();
}

class SetPitch : public ::testing::TestWithParam<SetPitchCase> {};

TEST_P(SetPitch, AnswersAndChangesAsExpected) {
  const auto& c = GetParam();
  Document d = notation_fixture::score();
  c.setup(d);
  const Document before = d;
  EXPECT_EQ(answer_of(command::set_pitch(d, c.command)), c.expected);
  if (c.check) c.check(d, before);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SetPitch,
    ::testing::Values(
        SetPitchCase{"single_note", nothing, set_pitch_command("e10_p0", "D", 5, 1), applied({"e10"}),
                     pitches_are("e10", {P("D", 5, 1)})},
        SetPitchCase{"same_pitch_on_a_chain_of_three_is_no_op",
                     [](Document& d) {
                       set_pitches(d, "e11", {P("C", 5)});
                       set_pitches(d, "e12", {P("C", 5)});
                       tie(d, "t1", "e10", "e11");
                       tie(d, "t2", "e11", "e12");
                     },
                     set_pitch_command("e11_p0", "C", 5), no_op(), unchanged},
        SetPitchCase{"second_note_of_a_tie_changes_the_first_ids_sorted",
                     [](Document& d) {
                       set_pitches(d, "e13", {P("C", 5)});
                       tie(d, "t1", "e13", "e20");
                     },
                     set_pitch_command("e20_p0", "B", 4), applied({"e13", "e20"}),
                     [](const Document& after, const Document&) {
                       EXPECT_EQ(after.event("e13")->pitches, std::vector{P("B", 4)});
                       EXPECT_EQ(after.event("e20")->pitches, std::vector{P("B", 4)});
                     }},
        SetPitchCase{"enharmonic_spelling_follows_the_tie",
                     [](Document& d) {
                       set_pitches(d, "e13", {P("C", 5, 1)});
                       set_pitches(d, "e20", {P("D", 5, -1)});
                       tie(d, "t1", "e13", "e20");
                     },
                     set_pitch_command("e13_p0", "C", 5, 1), applied({"e13", "e20"}),
                     pitches_are("e20", {P("C", 5, 1)})},
        SetPitchCase{"raised_lowest_row_keeps_its_place",
                     [](Document& d) { set_pitches(d, "e10", {P("C", 5), P("E", 5), P("G", 5)}); },
                     set_pitch_command("e10_p0", "A", 5), applied({"e10"}),
                     pitches_are("e10", {P("A", 5), P("E", 5), P("G", 5)})},
        SetPitchCase{"partly_tied_chord_lists_the_new_pitch", partly_tied_chords,
                     set_pitch_command("e13_p1", "F", 5), applied({"e13", "e20"}),
                     [](const Document& after, const Document&) {
                       EXPECT_EQ(after.event("e13")->pitches, (std::vector{P("C", 5), P("F", 5)}));
                       EXPECT_EQ(after.event("e20")->pitches, (std::vector{P("C", 5), P("F", 5)}));
                       EXPECT_EQ(after.tie_pitches.at("t1"), std::vector{P("F", 5)});
                     }},
        SetPitchCase{"untied_row_of_a_partly_tied_chord_stays_alone", partly_tied_chords,
                     set_pitch_command("e20_p0", "D", 5), applied({"e20"}),
                     [](const Document& after, const Document&) {
                       EXPECT_EQ(after.event("e13")->pitches, (std::vector{P("C", 5), P("E", 5)}));
                       EXPECT_EQ(after.tie_pitches.at("t1"), std::vector{P("E", 5)});
                     }},
        SetPitchCase{"missing_pitch", nothing, parsed(R"({"pitch_id":"e10_p0"})"),
                     refused("schema_invalid", "missing pitch"), unchanged},
        SetPitchCase{"malformed_pitch", nothing, parsed(R"({"pitch_id":"e10_p0","pitch":{"step":"C"}})"),
                     refused("schema_invalid", decoder_message(R"({"step":"C"})")), unchanged},
        SetPitchCase{"pitch_of_the_wrong_type", nothing, parsed(R"({"pitch_id":"e10_p0","pitch":"C4"})"),
                     refused("schema_invalid", decoder_message(R"("C4")")), unchanged},
        SetPitchCase{"reference_without_row", nothing, set_pitch_command("e10", "D", 5),
                     refused("missing_target", "no pitch e10 in this document"), unchanged},
        SetPitchCase{"row_past_the_chord", nothing, set_pitch_command("e10_p1", "D", 5),
                     refused("missing_target", "no pitch e10_p1 in this document"), unchanged},
        SetPitchCase{"pitch_id_not_a_string_counts_as_empty", nothing,
                     parsed(R"({"pitch_id":7,"pitch":{"step":"C","octave":4,"alter":{"n":0,"d":1}}})"),
                     refused("missing_target", "no pitch  in this document"), unchanged},
        SetPitchCase{"id_shared_by_two_events",
                     [](Document& d) { model::push(d.events, notation_fixture::note("e10", "m2", {}, {P("G", 4)})); },
                     set_pitch_command("e10_p0", "D", 5),
                     refused("ambiguous_assignment", "pitch id e10_p0 matches several events"), unchanged},
        SetPitchCase{"tie_into_a_unison_is_refused_unchanged",
                     [](Document& d) {
                       set_pitches(d, "e13", {P("C", 5, 1)});
                       set_pitches(d, "e20", {P("C", 5, 1), P("D", 5, -1)});
                       tie(d, "t1", "e13", "e20");
                     },
                     set_pitch_command("e13_p0", "D", 5),
                     refused("unsupported_construct", "tie chain at e20 holds a unison; the tied member is ambiguous"),
                     unchanged},
        SetPitchCase{"tab_fret_follows_the_pitch", tab_with_position, set_pitch_command("e10_p0", "D", 5),
                     applied({"e10"}),
                     [](const Document& after, const Document&) { EXPECT_EQ(after.tab_positions[0].fret, 10); }},
        SetPitchCase{"tab_pitch_below_the_string_offers_the_other_strings", tab_with_position,
                     set_pitch_command("e10_p0", "C", 4),
                     refused("invalid_relation", "pitch on event e10 member 0 cannot be played on fixed string 1",
                             c4_choices("e10"))},
        SetPitchCase{"tab_pitch_no_string_plays_has_no_choices", tab_with_position,
                     set_pitch_command("e10_p0", "C", 2),
                     refused("invalid_relation", "pitch on event e10 member 0 cannot be played on fixed string 1")},
        SetPitchCase{"tied_tab_notes_offer_choices_in_chain_order", tied_tab_notes,
                     set_pitch_command("e20_p0", "C", 4),
                     refused("invalid_relation", "pitch on event e13 member 0 cannot be played on fixed string 1",
                             concat(c4_choices("e20"), c4_choices("e13")))}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(SetPitchTab, ChoiceObjectsAreWrittenWithSortedKeys) {
  Document d = notation_fixture::tab_score();
  tab_position(d, "e10", 0, 1, 8);
  const auto outcome = command::set_pitch(d, set_pitch_command("e10_p0", "C", 4));
  ASSERT_TRUE(std::holds_alternative<command::Fail>(outcome));
  const auto& choices = std::get<command::Fail>(outcome).choices;
  ASSERT_FALSE(choices.empty());
  EXPECT_EQ(json::to_compact(choices[0]), R"({"event_id":"e10","fret":1,"pitch_index":0,"string":2})");
}

TEST(SetPitchTab, NoteWithoutStoredPositionIsApplied) {
  Document d = notation_fixture::tab_score();
  EXPECT_EQ(answer_of(command::set_pitch(d, set_pitch_command("e11_p0", "C", 4))), applied({"e11"}));
}

}  // namespace
