// Tablature: tunings with their faults, the position chooser, frets and
// pitches of positions, position checks, transitions and reconciliation.

#include <gtest/gtest.h>

#include <functional>
#include <ostream>

#include "fixture.h"
#include "model/tablature.h"

namespace {

using model::Document;
using model::TabChoice;
using model::TabPosition;
using notation_fixture::guitar_lines;
using notation_fixture::P;
using notation_fixture::set_capo;
using notation_fixture::set_pitches;
using notation_fixture::tab_score;
using rational::Rational;

const model::Event& ev(const Document& d, std::string_view id) { return *d.event(id); }

TabPosition pos(std::string id, std::string event, std::uint64_t index, std::uint8_t string, std::uint8_t fret) {
  return TabPosition{std::move(id), std::move(event), index, string, fret};
}

// ---- tunings

struct TuningCase {
  const char* name;
  std::function<void(Document&)> change;
  std::string error;  // empty: a tuning is found
};

void PrintTo(const TuningCase& c, std::ostream* os) { *os << c.name; }

class TabTuning : public ::testing::TestWithParam<TuningCase> {};

TEST_P(TabTuning, FoundOrRefusedWithItsMessage) {
  Document d = tab_score();
  GetParam().change(d);
  notation_fixture::expect_outcome(model::tab_tunings_for_event(d, ev(d, "e10")), GetParam().error);
}

const auto kMalformed = "event e10 has malformed tablature tuning";

INSTANTIATE_TEST_SUITE_P(
    Cases, TabTuning,
    ::testing::Values(
        TuningCase{"tab_staff_type", [](Document&) {}, ""},
        TuningCase{"line_count_differs", [](Document& d) { d.staff_types[0].tunings.pop_back(); }, kMalformed},
        TuningCase{"repeated_string", [](Document& d) { d.staff_types[0].tunings[5].string = 1; }, kMalformed},
        TuningCase{"string_beyond_line_count", [](Document& d) { d.staff_types[0].tunings[5].string = 7; },
                   kMalformed},
        TuningCase{"string_zero", [](Document& d) { d.staff_types[0].tunings[5].string = 0; }, kMalformed},
        TuningCase{"bad_step", [](Document& d) { d.staff_types[0].tunings[0].step = "e"; }, kMalformed},
        TuningCase{"alter_3", [](Document& d) { d.staff_types[0].tunings[0].alter = 3; }, kMalformed},
        TuningCase{"alter_minus_2", [](Document& d) { d.staff_types[0].tunings[0].alter = -2; }, ""},
        TuningCase{"no_lines",
                   [](Document& d) {
                     d.staff_types[0].tunings.clear();
                     d.staff_types[0].line_count = 0;
                   },
                   kMalformed},
        TuningCase{"thirteen_lines",
                   [](Document& d) {
                     auto& t = d.staff_types[0];
                     t.tunings.clear();
                     for (std::uint8_t s = 1; s <= 13; ++s) t.tunings.push_back({s, "E", 2, 0});
                     t.line_count = 13;
                   },
                   kMalformed},
        TuningCase{"linked_preset",
                   [](Document& d) {
                     d.staff_types.clear();
                     d.linked_tabs.push_back(model::LinkedTab{"s1", "drop_d"});
                   },
                   ""},
        TuningCase{"standard_staff_type_falls_back_to_linked",
                   [](Document& d) {
                     d.staff_types[0].staff_type = "standard";
                     d.linked_tabs.push_back(model::LinkedTab{"s1", "lute"});
                   },
                   "event e10 has unknown tuning lute"},
        TuningCase{"nothing_declared", [](Document& d) { d.staff_types.clear(); },
                   "event e10 has no declared tablature tuning"},
        TuningCase{"no_voice", [](Document& d) { d.voices.clear(); }, "event e10 has no declared tablature tuning"},
        TuningCase{"staff_type_later_in_the_score",
                   [](Document& d) { d.staff_types[0].measure_id = "m2"; },
                   "event e10 has no declared tablature tuning"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(TabTuningPreset, LinesNumberedInPresetOrderWithoutAlteration) {
  Document d = tab_score();
  d.staff_types.clear();
  d.linked_tabs.push_back(model::LinkedTab{"s1", "guitar_standard"});
  EXPECT_EQ(model::tab_tunings_for_event(d, ev(d, "e10")), guitar_lines());
  EXPECT_FALSE(model::is_tab_staff_at(d, "s1", "m1", Rational{0, 1}));  // linked, not a tab staff type
  EXPECT_TRUE(model::is_tab_staff_at(tab_score(), "s1", "m2", Rational{1, 2}));
}

// ---- choosing positions

TEST(TabChooser, HighestNoteTakesItsLowestFretAndUnisonsTakeTwoStrings) {
  Document d = tab_score();
  set_pitches(d, "e10", {P("E", 4), P("G", 4), P("E", 4)});
  const auto chosen = model::tab_positions_for(d, ev(d, "e10"));
  // G4 first: fret 3 on string 1 (rather than 8 on string 2); then the two
  // E4s in pitch order on the free strings: B3 fret 5, G3 fret 9.
  EXPECT_EQ(chosen, (std::vector<TabPosition>{pos("tabpos_e10_0", "e10", 0, 2, 5), pos("tabpos_e10_1", "e10", 1, 1, 3),
                                              pos("tabpos_e10_2", "e10", 2, 3, 9)}));
}

TEST(TabChooser, StoredPositionsStayAndTakeTheirStrings) {
  Document d = tab_score();
  set_pitches(d, "e10", {P("E", 4), P("B", 3)});
  d.tab_positions.push_back(pos("mine", "e10", 1, 1, 7));  // a wrong fret, kept as stored
  EXPECT_EQ(model::tab_positions_for(d, ev(d, "e10")),
            (std::vector<TabPosition>{pos("tabpos_e10_0", "e10", 0, 2, 5), pos("mine", "e10", 1, 1, 7)}));
}

TEST(TabChooser, CapoRaisesEveryOpenString) {
  Document d = tab_score();
  set_capo(d, 2);
  set_pitches(d, "e10", {P("F", 4, 1)});
  EXPECT_EQ(model::tab_positions_for(d, ev(d, "e10")), (std::vector<TabPosition>{pos("tabpos_e10_0", "e10", 0, 1, 0)}));
  EXPECT_EQ(model::tab_fret_for_member(d, ev(d, "e10"), 0, 1), 0);
  EXPECT_EQ(model::capo_for_event(d, ev(d, "e10")), 2);
}

TEST(TabChooser, ReentrantFifthStringPlaysOnlyOpen) {
  Document d = tab_score();
  d.staff_types.clear();
  d.linked_tabs.push_back(model::LinkedTab{"s1", "banjo_open_g"});
  set_pitches(d, "e10", {P("G", 4)});
  set_pitches(d, "e11", {P("A", 4)});
  EXPECT_EQ(model::tab_positions_for(d, ev(d, "e10")), (std::vector<TabPosition>{pos("tabpos_e10_0", "e10", 0, 5, 0)}));
  EXPECT_EQ(model::tab_positions_for(d, ev(d, "e11")), (std::vector<TabPosition>{pos("tabpos_e11_0", "e11", 0, 1, 7)}));
}

TEST(TabChooser, BeyondFret24NothingIsChosenButChoicesReach36) {
  Document d = tab_score();
  set_pitches(d, "e10", {P("F", 6)});  // 25 above the top string
  EXPECT_TRUE(model::tab_positions_for(d, ev(d, "e10")).empty());
  EXPECT_EQ(model::tab_choices(d, ev(d, "e10"), 0), (std::vector<TabChoice>{{1, 25}, {2, 30}, {3, 34}}));
}

TEST(TabChooser, ChoicesSkipStringsOfOtherMembersAndNeedAnInstrument) {
  Document d = tab_score();
  set_pitches(d, "e10", {P("E", 4), P("B", 3)});
  d.tab_positions.push_back(pos("t0", "e10", 0, 1, 0));
  d.tab_positions.push_back(pos("t1", "e10", 1, 2, 0));
  EXPECT_EQ(model::tab_choices(d, ev(d, "e10"), 0), (std::vector<TabChoice>{{1, 0}, {3, 9}, {4, 14}, {5, 19}, {6, 24}}));
  EXPECT_TRUE(model::tab_choices(d, ev(d, "e10"), 2).empty());
  d.staffs[0].assignment_id = "nobody";
  EXPECT_TRUE(model::tab_choices(d, ev(d, "e10"), 0).empty());
}

TEST(TabChooser, TransposingInstrumentPlacesTheSoundingPitch) {
  Document d = tab_score();
  d.assignments[0].instrument.written_to_sounding = pitch::Interval{-7, -12};  // sounds an octave lower
  set_pitches(d, "e10", {P("E", 5)});
  EXPECT_EQ(model::tab_positions_for(d, ev(d, "e10")), (std::vector<TabPosition>{pos("tabpos_e10_0", "e10", 0, 1, 0)}));
  EXPECT_EQ(model::tab_fret_for_member(d, ev(d, "e10"), 0, 1), 0);
  d.event_mut("e10")->kind = "rest";
  EXPECT_TRUE(model::tab_positions_for(d, ev(d, "e10")).empty());
}

// ---- frets and pitches of positions

TEST(TabFret, FailuresInStepOrder) {
  Document d = tab_score();
  set_pitches(d, "e10", {P("E", 2)});
  set_pitches(d, "e11", {pitch::Pitch{"E", 4, Rational{1, 2}}});
  const auto fret = [&](std::string_view id, std::uint64_t index, std::uint8_t string) {
    const auto r = model::tab_fret_for_member(d, ev(d, id), index, string);
    return r ? std::to_string(*r) : r.error();
  };
  EXPECT_EQ(fret("e10", 1, 1), "event e10 has no pitch 1");
  EXPECT_EQ(fret("e10", 0, 7), "string 7 is outside tuning for event e10");
  EXPECT_EQ(fret("e10", 0, 1), "pitch on event e10 member 0 cannot be played on fixed string 1");
  EXPECT_EQ(fret("e10", 0, 6), "0");
  EXPECT_EQ(fret("e11", 0, 1), "event e11 has unsupported tuning");
  d.staffs[0].assignment_id = "nobody";
  EXPECT_EQ(fret("e10", 0, 6), "event e10 has no musical instrument");
  d.staff_types.clear();
  EXPECT_EQ(fret("e10", 0, 6), "event e10 has no declared tablature tuning");
}

TEST(TabWrittenPitch, KeepsTheNotesSpellingElseSpellsInTheStaffKey) {
  Document d = tab_score();
  set_pitches(d, "e10", {P("G", 4, -1)});
  const auto written = [&](std::uint8_t string, std::uint8_t fret) {
    return model::tab_written_pitch_for_position(d, ev(d, "e10"), 0, string, fret);
  };
  EXPECT_EQ(written(1, 2), P("G", 4, -1));  // the note itself
  EXPECT_EQ(written(2, 7), P("G", 4, -1));  // the same key number on another string
  EXPECT_EQ(written(1, 4), P("G", 4, 1));   // in C: sharps
  d.keys.push_back(model::KeySig{{}, "m1", -1, "major"});
  EXPECT_EQ(written(1, 4), P("A", 4, -1));
  EXPECT_EQ(written(1, 3), P("G", 4));
}

TEST(TabWrittenPitch, ErrorsCarryTheirCodes) {
  Document d = tab_score();
  const auto error = [&](std::string_view id, std::uint64_t index, std::uint8_t string, std::uint8_t fret) {
    const auto r = model::tab_written_pitch_for_position(d, ev(d, id), index, string, fret);
    return r ? std::string("a pitch") : fmt::format("{}: {}", model::to_text(r.error().code), r.error().message);
  };
  EXPECT_EQ(error("e10", 3, 1, 0), "missing_target: event e10 has no pitch 3");
  EXPECT_EQ(error("e10", 0, 9, 0), "invalid_relation: string 9 is outside tuning for event e10");
  set_pitches(d, "e11", {pitch::Pitch{"X", 4, Rational{0, 1}}});
  EXPECT_EQ(error("e11", 0, 1, 0), "unsupported_tuning: tab pitch arithmetic failed");
  d.staff_types[0].tunings[0].octave = 20;  // above MIDI 255 at any fret
  EXPECT_EQ(error("e10", 0, 1, 0),
            "unsupported_tuning: written tab pitch for event e10 is outside the shipped spelling range");
  d.staffs[0].assignment_id = "nobody";
  EXPECT_EQ(error("e10", 0, 1, 0), "invalid_relation: event e10 has no musical instrument");
  d.staff_types.clear();
  EXPECT_EQ(error("e10", 0, 1, 0), "invalid_relation: event e10 has no declared tablature tuning");
}

TEST(TabPitch, OpenStringRaisedByFretAndCapo) {
  Document d = tab_score();
  set_capo(d, 2);
  EXPECT_EQ(model::tab_pitch(d, pos("t", "e10", 0, 2, 1)), pitch::Pitch::transpose(P("B", 3), {0, 3}).value());
  EXPECT_EQ(model::tab_pitch(d, pos("t", "e10", 0, 2, 37)), std::nullopt);
  EXPECT_EQ(model::tab_pitch(d, pos("t", "e10", 1, 2, 1)), std::nullopt);
  EXPECT_EQ(model::tab_pitch(d, pos("t", "e10", 0, 7, 1)), std::nullopt);
  EXPECT_EQ(model::tab_pitch(d, pos("t", "zz", 0, 2, 1)), std::nullopt);
}

// ---- checks of stored positions

struct FaultCase {
  const char* name;
  std::vector<TabPosition> stored;
  std::string fault;  // of the first faulty position; empty: none
};

void PrintTo(const FaultCase& c, std::ostream* os) { *os << c.name; }

class TabFault : public ::testing::TestWithParam<FaultCase> {};

TEST_P(TabFault, FirstFaultyPositionInTableOrder) {
  Document d = tab_score();
  set_pitches(d, "e10", {P("E", 4), P("B", 3)});  // frets 0 on strings 1 and 2
  set_pitches(d, "e11", {P("D", 4)});             // fret 3 on string 2
  d.event_mut("e13")->kind = "rest";
  d.tab_positions = GetParam().stored;
  const auto fault = model::validate_tab_positions(d);
  EXPECT_EQ(fault.value_or(""), GetParam().fault);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TabFault,
    ::testing::Values(
        FaultCase{"good", {pos("a", "e10", 0, 1, 0), pos("b", "e10", 1, 2, 0), pos("c", "e11", 0, 2, 3)}, ""},
        FaultCase{"empty_id", {pos("", "e10", 0, 1, 0)}, "tab position has a missing or duplicate id"},
        FaultCase{"duplicate_id", {pos("a", "e10", 0, 1, 0), pos("a", "e10", 1, 2, 0)},
                  "tab position has a missing or duplicate id"},
        FaultCase{"missing_event", {pos("a", "gone", 0, 1, 0)}, "tab position a has missing event gone"},
        FaultCase{"rest", {pos("a", "e13", 0, 1, 0)}, "event e13 has no pitch 0"},
        FaultCase{"pitch_out_of_range", {pos("a", "e10", 2, 1, 0)}, "event e10 has no pitch 2"},
        FaultCase{"member_twice", {pos("a", "e10", 0, 1, 0), pos("b", "e10", 0, 2, 5)},
                  "event e10 has duplicate tab positions for member 0"},
        FaultCase{"string_twice", {pos("a", "e10", 0, 1, 0), pos("b", "e10", 1, 1, 0)},
                  "tab string 1 is already assigned in event e10"},
        FaultCase{"wrong_fret", {pos("a", "e10", 0, 1, 0), pos("b", "e10", 1, 2, 4)},
                  "tab position b disagrees with written pitch on event e10 member 1"},
        FaultCase{"unplayable", {pos("a", "e10", 1, 1, 0)},
                  "pitch on event e10 member 1 cannot be played on fixed string 1"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(TabDiagnostics, WrongFretGetsTheRequiredFret) {
  Document d = tab_score();
  set_pitches(d, "e10", {P("C", 4)});
  set_pitches(d, "e11", {P("D", 4)});
  d.tab_positions = {pos("ok", "e10", 0, 2, 1), pos("bad", "e11", 0, 2, 4), pos("lost", "gone", 0, 1, 0)};
  const auto diagnostics = model::tab_position_diagnostics(d);
  ASSERT_EQ(diagnostics.size(), 2u);
  const auto& wrong = diagnostics[0].as_object();
  EXPECT_EQ(wrong.find("code")->as_string(), "invalid_relation");
  EXPECT_EQ(wrong.find("message")->as_string(),
            "tab position bad disagrees with written pitch on event e11 member 0; stored string 2 fret 4; "
            "written D4 alter 0/1; required fret 3");
  EXPECT_EQ(*wrong.find("object_ids"), json::Value(json::Array{json::Value("e11")}));
  const auto& lost = diagnostics[1].as_object();
  EXPECT_EQ(lost.find("message")->as_string(), "tab position lost has missing event gone");
  EXPECT_EQ(*lost.find("object_ids"), json::Value(json::Array{}));
}

TEST(TabContext, EventPitchVoiceTuningAndInterval) {
  Document d = tab_score();
  EXPECT_TRUE(model::tab_physical_context(d, pos("p", "gone", 0, 1, 0)).is_null());
  const auto context = model::tab_physical_context(d, pos("p", "e10", 5, 1, 0));
  const auto& o = context.as_object();
  EXPECT_EQ(o.find("kind")->as_string(), "note");
  EXPECT_TRUE(o.find("pitch")->is_null());
  EXPECT_EQ(o.find("voice_id")->as_string(), "v1");
  EXPECT_EQ(o.find("tunings")->as_object().find("Ok")->as_array().size(), 6u);
  EXPECT_TRUE(o.find("interval")->is_object());
  d.staff_types.clear();
  d.staffs[0].assignment_id = "nobody";
  const auto lost = model::tab_physical_context(d, pos("p", "e10", 0, 1, 0));
  EXPECT_EQ(lost.as_object().find("tunings")->as_object().find("Err")->as_string(),
            "event e10 has no declared tablature tuning");
  EXPECT_TRUE(lost.as_object().find("interval")->is_null());
}

TEST(TabTransition, OldFaultsAreIgnoredNewConflictsAndChangedNotesAreNot) {
  Document before = tab_score();
  before.tab_positions = {pos("old", "e10", 0, 1, 9)};  // already wrong
  Document after = before;
  after.event_mut("e12");  // same content, its own storage
  EXPECT_EQ(model::validate_tab_transition(after, before), std::nullopt);

  Document conflict = before;
  set_pitches(conflict, "e11", {P("D", 5), P("A", 4)});
  conflict.tab_positions.push_back(pos("new", "e11", 0, 2, 3));
  conflict.tab_positions.push_back(pos("clash", "e11", 1, 2, 10));
  EXPECT_EQ(model::validate_tab_transition(conflict, before), "tab string 2 is already assigned in event e11");

  Document repitched = before;
  set_pitches(repitched, "e10", {P("F", 4)});  // the old position's context changed
  EXPECT_EQ(model::validate_tab_transition(repitched, before),
            "tab position old disagrees with written pitch on event e10 member 0");

  Document recapoed = before;
  set_capo(recapoed, 1);  // the capo is not part of the context
  EXPECT_EQ(model::validate_tab_transition(recapoed, before), std::nullopt);
}

// ---- reconciliation

TEST(TabReconcile, UpdatesChangedFretsAndReportsTheirIds) {
  Document d = tab_score();
  d.tab_positions = {pos("a", "e10", 0, 2, 1), pos("b", "e11", 0, 2, 3), pos("c", "e12", 0, 1, 0)};
  set_pitches(d, "e10", {P("D", 4)});
  set_pitches(d, "e11", {P("E", 4)});
  const auto changed = model::reconcile_tab_positions(d, {"e10", "e11"});
  ASSERT_TRUE(changed) << changed.error();
  EXPECT_EQ(*changed, (std::vector<std::string>{"a", "b"}));
  EXPECT_EQ(d.tab_positions[0].fret, 3);
  EXPECT_EQ(d.tab_positions[1].fret, 5);
  EXPECT_EQ(d.tab_positions[2].fret, 0);  // outside the set: wrong, but kept
}

TEST(TabReconcile, AllOrNothing) {
  Document d = tab_score();
  d.tab_positions = {pos("a", "e10", 0, 2, 0), pos("b", "e11", 0, 2, 3)};
  set_pitches(d, "e11", {P("A", 3)});  // below string 2
  const auto before = d.tab_positions;
  EXPECT_EQ(model::reconcile_tab_members(d, {{"e10", 0}, {"e11", 0}}).error(),
            "pitch on event e11 member 0 cannot be played on fixed string 2");
  EXPECT_EQ(d.tab_positions, before);
  d.tab_positions.push_back(pos("a", "e12", 0, 1, 0));
  EXPECT_EQ(model::reconcile_tab_members(d, {{"e10", 0}}).error(), "tab position has a missing or duplicate id");
  EXPECT_EQ(model::reconcile_tab_members(d, {{"e12", 0}}).error(), "tab position has a missing or duplicate id");
  EXPECT_EQ(*model::reconcile_tab_members(d, {}), std::vector<std::string>{});
}

}  // namespace
