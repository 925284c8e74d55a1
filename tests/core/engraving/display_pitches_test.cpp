// The pitches an event shows in a layout: octave lines on its display staff,
// tablature staves that ignore them, pitchless notes at their display
// positions, and a transposing layout.

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "core/model/document/fixture.h"
#include "engraving/display_pitches.h"
#include "json/reader.h"
#include "model/document.h"

namespace {

using rational::Rational;

pitch::Pitch p(std::string step, int octave, Rational alter = {}) { return pitch::Pitch{std::move(step), octave, alter}; }

model::Event note(std::string id, std::string voice, std::vector<pitch::Pitch> pitches) {
  model::Event e = document_fixture::note(std::move(id), "m1", std::move(voice), {0, 1});
  e.pitches = std::move(pitches);
  return e;
}

model::Span ottava(std::string id, std::string over_event, const char* args) {
  model::Span s;
  s.id = std::move(id);
  s.kind = "ottava";
  s.start = model::Anchor{over_event, "start"};
  s.end = model::Anchor{over_event, "end"};
  s.args = *json::parse(args);
  return s;
}

// Two staves of one untransposed instrument in one whole-note bar; staff s2
// may be turned into tablature.
struct TwoStaves {
  model::Document d;

  explicit TwoStaves(std::vector<model::Event> events) : d(make_document()) {
    d.events = model::collect_events(std::move(events));
  }

  static model::Document make_document() {
    document_fixture::empty_style_store();
    model::Document d = model::Document::make("two_staves");
    d.assignments.push_back(model::Assignment{"a1", model::Instrument{"pf", "Piano", "Pf.", {0, 0}}, "p1"});
    d.staffs.push_back(model::Staff{"s1", "a1", "treble"});
    d.staffs.push_back(model::Staff{"s2", "a1", "bass"});
    d.voices.push_back(model::Voice{"v1", "s1"});
    d.voices.push_back(model::Voice{"v2", "s2"});
    d.measures.push_back(model::Measure{"m1", 1, {1, 1}});
    return d;
  }

  std::vector<pitch::Pitch> shown(std::string_view event_id, std::string_view layout = "layout_score") const {
    return engraving::display_pitches(d, layout, *d.event(event_id));
  }
};

TEST(DisplayPitches, OctaveLinesOnTheDisplayStaff) {
  struct Case {
    const char* what;
    const char* args;
    std::vector<pitch::Pitch> shown;
  };
  const std::vector<Case> cases = {
      {"8va: written an octave lower", R"({"type":"down"})", {p("C", 4), p("E", 4, {1, 1})}},
      {"15ma by its size", R"({"type":"down","size":15})", {p("C", 3), p("E", 3, {1, 1})}},
      {"8vb: written an octave higher", R"({"type":"up"})", {p("C", 6), p("E", 6, {1, 1})}},
  };
  for (const auto& c : cases) {
    TwoStaves score({note("n", "v1", {p("C", 5), p("E", 5, {1, 1})})});
    score.d.spans.push_back(ottava("o", "n", c.args));
    EXPECT_EQ(score.shown("n"), c.shown) << c.what;
  }
}

TEST(DisplayPitches, OctaveLineFollowsTheCrossStaffNote) {
  // The line starts on a note drawn on s2, so it covers s2; the note of s1
  // beside it keeps its octave, the cross-staff note of v1 moves with s2.
  TwoStaves score({note("low", "v2", {p("C", 3)}), note("crossing", "v1", {p("G", 3)}), note("high", "v1", {p("G", 5)})});
  score.d.cross_staff.push_back(model::CrossStaffNote{"crossing", "s2"});
  score.d.spans.push_back(ottava("o", "low", R"({"type":"up"})"));
  EXPECT_EQ(score.shown("crossing"), std::vector{p("G", 4)});
  EXPECT_EQ(score.shown("high"), std::vector{p("G", 5)});
}

TEST(DisplayPitches, TablatureStavesIgnoreOctaveLines) {
  TwoStaves score({note("fret", "v2", {p("E", 3)})});
  score.d.spans.push_back(ottava("o", "fret", R"({"type":"down"})"));
  model::StaffTypeEvent tab;
  tab.id = "t";
  tab.staff_id = "s2";
  tab.measure_id = "m1";
  tab.staff_type = "tab";
  tab.line_count = 6;
  score.d.staff_types.push_back(tab);
  EXPECT_EQ(score.shown("fret"), std::vector{p("E", 3)});
}

TEST(DisplayPitches, PitchlessNotesShowTheirDisplayPositions) {
  TwoStaves score({note("snare", "v1", {}), note("silent", "v1", {})});
  zudadava::EventZudadava kit;
  kit.unpitched_display = zudadava::UnpitchedDisplay{"C", 5};
  kit.unpitched_extra = {{zudadava::UnpitchedDisplay{"G", 5}, std::string("x")}};
  score.d.event_zudadava.emplace("snare", kit);
  score.d.spans.push_back(ottava("o", "snare", R"({"type":"down"})"));  // does not move display positions
  EXPECT_EQ(score.shown("snare"), (std::vector{p("C", 5), p("G", 5)}));
  EXPECT_TRUE(score.shown("silent").empty());
}

TEST(DisplayPitches, ConcertPitchLayoutWritesTransposingInstrumentsAtPitch) {
  TwoStaves score({note("n", "v1", {p("D", 5)})});
  score.d.assignments[0].instrument.written_to_sounding = pitch::Interval{-1, -2};  // in B-flat
  score.d.concert_pitch_layouts.push_back("layout_score");
  EXPECT_EQ(score.shown("n"), std::vector{p("C", 5)});
}

}  // namespace
