#include "model/ensemble_lookups.h"

#include <gtest/gtest.h>

#include "fixture.h"

namespace {

using namespace lookups_fixture;
using model::Document;

std::string name_or_none(const model::Instrument* i) { return i ? i->display_name : "<none>"; }

TEST(InstrumentInForce, ChangesApplyFromTheirAnchorTime) {
  const Document d = wind_duo();
  struct Case {
    const char* assignment;
    const char* measure;
    Rational offset;
    const char* expected;
  };
  const Case cases[] = {
      {"a_cl", "m0", r(0), "Clarinet in B-flat"},  // pickup, before the change
      {"a_cl", "m2", r(1, 2), "Clarinet in B-flat"},
      {"a_cl", "m3", r(0), "Clarinet in A"},  // exactly at the change
      {"a_cl", "m4", r(1, 2), "Clarinet in A"},
      {"a_cl", "m_missing", r(0), "<none>"},  // changes exist: the time is needed
      {"a_fl", "m_missing", r(0), "Flute"},   // no changes: the own instrument
      {"a_missing", "m1", r(0), "<none>"},
  };
  with_and_without_clock(d, [&] {
    for (const auto& c : cases) {
      SCOPED_TRACE(std::string(c.assignment) + " at " + c.measure);
      EXPECT_EQ(name_or_none(model::instrument_at(d, c.assignment, c.measure, c.offset)), c.expected);
    }
  });
}

TEST(InstrumentInForce, LaterRecordWinsOnEqualStartsAndUnplacedAnchorsAreSkipped) {
  Document d = wind_duo();
  d.time_scoped_assignments.push_back(
      model::TimeScopedAssignment{"change_same_time", "a_cl", kFlute, model::Anchor{"cl_3_0", "before"}});
  d.time_scoped_assignments.push_back(
      model::TimeScopedAssignment{"change_lost", "a_cl", kClarinetBb, model::Anchor{"gone", "start"}});
  d.time_scoped_assignments.push_back(
      model::TimeScopedAssignment{"change_odd_edge", "a_cl", kClarinetBb, model::Anchor{"cl_2_0", "middle"}});
  with_and_without_clock(d, [&] {
    EXPECT_EQ(name_or_none(model::instrument_at(d, "a_cl", "m3", r(1, 4))), "Flute");
    EXPECT_EQ(name_or_none(model::instrument_at(d, "a_cl", "m2", r(0))), "Clarinet in B-flat");
  });
}

TEST(EventChain, BrokenLinksGiveNoAssignmentButTheVoiceStaffStillShows) {
  Document d = wind_duo();
  d.voices.push_back(model::Voice{"v_orphan", "s_missing"});
  model::push(d.events, note("orphan", "m1", "v_orphan", r(0), r(1, 4)));
  model::push(d.events, note("voiceless", "m1", "v_missing", r(0), r(1, 4)));
  d.cross_staff.push_back(model::CrossStaffNote{"cl_1_0", "s_fl"});
  d.cross_staff.push_back(model::CrossStaffNote{"cl_1_0", "s_other"});
  with_and_without_clock(d, [&] {
    const model::Event& orphan = *d.event("orphan");
    EXPECT_EQ(model::assignment_for_event(d, orphan), nullptr);
    EXPECT_EQ(model::instrument_for_event(d, orphan), nullptr);
    EXPECT_EQ(model::display_staff_id(d, orphan), "s_missing");
    EXPECT_EQ(model::display_staff_id(d, *d.event("voiceless")), std::nullopt);
    EXPECT_EQ(model::display_staff_id(d, *d.event("cl_1_0")), "s_fl");  // the first entry counts
    EXPECT_EQ(model::display_staff_id(d, *d.event("cl_1_1")), "s_cl");
    EXPECT_EQ(model::assignment_for_event(d, *d.event("cl_1_0"))->id, "a_cl");
    EXPECT_EQ(name_or_none(model::instrument_for_event(d, *d.event("cl_4_0"))), "Clarinet in A");
    EXPECT_EQ(model::events_for_assignment(d, "a_cl").size(), 9u);
    EXPECT_TRUE(model::events_for_assignment(d, "a_missing").empty());
  });
}

TEST(EventChain, DuplicateIdsResolveToTheFirstRecord) {
  Document d = wind_duo();
  d.voices.push_back(model::Voice{"v_fl", "s_cl"});  // a second voice with the flute voice's id
  d.assignments.push_back(model::Assignment{"a_fl", kClarinetA, std::nullopt});
  with_and_without_clock(d, [&] {
    EXPECT_EQ(&*model::assignment(d, "a_fl"), &d.assignments[0]);
    EXPECT_EQ(model::assignment_for_event(d, *d.event("fl_1_0")), &d.assignments[0]);
  });
}

TEST(NamedInstrument, PartLayoutProjectionsAreSkipped) {
  Document d = wind_duo();
  model::Layout part;
  part.id = "part_cl";
  part.kind = "part";
  d.layouts.push_back(part);
  d.projections.push_back(model::Projection{"pr1", "", "", "a_cl", kFlute, "sounding", "part_cl"});
  EXPECT_EQ(name_or_none(model::named_instrument(d, "part_cl", "a_cl")), "Clarinet in B-flat");
  EXPECT_FALSE(model::projection_names_instrument(d, d.projections[0]));

  d.projections.push_back(model::Projection{"pr2", "", "", "a_cl", kClarinetA, "", "part_cl_concert"});
  d.projections.push_back(model::Projection{"pr3", "", "", "a_cl", kFlute, "", "part_cl_concert"});
  EXPECT_EQ(name_or_none(model::named_instrument(d, "part_cl_concert", "a_cl")), "Clarinet in A");
  EXPECT_TRUE(model::projection_names_instrument(d, d.projections[1]));
  EXPECT_EQ(model::named_instrument(d, "part_cl", "a_missing"), nullptr);
}

TEST(Tacet, NeedsMovementAndAssignmentBoth) {
  Document d = wind_duo();
  d.tacet_marks.push_back(model::TacetMark{"t1", "mv2", "a_fl"});
  EXPECT_TRUE(model::is_tacet(d, "mv2", "a_fl"));
  EXPECT_FALSE(model::is_tacet(d, "mv2", "a_cl"));
  EXPECT_FALSE(model::is_tacet(d, "mv1", "a_fl"));
}

TEST(PartLabels, HiddenNamesFallBackToAbbreviationsThenSounds) {
  struct Case {
    const char* short_name;
    bool name_hidden;
    bool abbreviation_hidden;
    std::optional<std::uint8_t> program;
    const char* family;
    const char* shown;
  };
  const Case cases[] = {
      {" Cl. ", false, false, 71, "Clarinet in B-flat", "Clarinet in B-flat"},
      {"\u00A0Cl.\u3000", true, false, 71, "Cl.", "Cl."},
      {"Cl.", true, true, 71, "", "Clarinet"},
      {"  ", true, false, 73, "", "Flute"},
      {"", true, false, std::nullopt, "", ""},
      {"", true, false, 0, "", "Acoustic Grand Piano"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.short_name);
    Document d = wind_duo();
    model::Assignment& a = d.assignments[1];
    a.instrument.short_name = c.short_name;
    if (c.name_hidden) d.hidden_part_names.push_back("a_cl");
    if (c.abbreviation_hidden) d.hidden_part_abbreviations.push_back("a_cl");
    EXPECT_EQ(model::family_label(d, a), c.family);
    const model::ProgramOf program_of = [&](const model::Instrument&) { return c.program; };
    EXPECT_EQ(model::shown_part_label(d, a, program_of), c.shown);
  }
}

TEST(PartLabels, ShortLabelTrimsThenAsksTheCatalogueThenUsesTheName) {
  const model::RegisteredShortName catalogue = [](std::string_view id) -> std::optional<std::string> {
    if (id == "instrument_oboe") return "Ob.";
    return std::nullopt;
  };
  EXPECT_EQ(model::short_label(instrument("instrument_oboe", "Oboe", " Hb. ", 0, 0), catalogue), "Hb.");
  EXPECT_EQ(model::short_label(instrument("instrument_oboe", "Oboe", "   ", 0, 0), catalogue), "Ob.");
  EXPECT_EQ(model::short_label(instrument("instrument_guitar", " Guitar ", "", 0, 0), catalogue), " Guitar ");
}

TEST(PartLabels, PrintedNamesUseMusicSignsOnlyForWholeWords) {
  const std::pair<const char*, const char*> cases[] = {
      {"Clarinet in B-flat", "Clarinet in B\u266D"},
      {"E-flat Clarinet", "E\u266D Clarinet"},
      {"Horn in F-sharp/G-flat", "Horn in F\u266F/G\u266D"},
      {"A-sharpish", "A-sharpish"},
      {"Self-flattering", "Self-flattering"},
      {"Bb-flat", "Bb-flat"},
      {"\u00E9B-flat", "\u00E9B-flat"},  // a letter of another script joins the word
      {"B-flat\u00E9", "B-flat\u00E9"},
      {"-flat", "-flat"},
      {"B-Flat", "B-Flat"},
      {"B-", "B-"},
  };
  for (const auto& [in, out] : cases) EXPECT_EQ(model::printed_name(in), out) << in;
}

TEST(PartLabels, GeneralMidiNamesByProgram) {
  EXPECT_EQ(model::general_midi_program_name(0), "Acoustic Grand Piano");
  EXPECT_EQ(model::general_midi_program_name(40), "Violin");
  EXPECT_EQ(model::general_midi_program_name(73), "Flute");
  EXPECT_EQ(model::general_midi_program_name(127), "Gunshot");
  EXPECT_EQ(model::general_midi_program_name(128), "");
}

}  // namespace
