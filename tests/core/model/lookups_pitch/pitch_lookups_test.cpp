#include "model/pitch_lookups.h"

#include <climits>

#include <gtest/gtest.h>

#include "fixture.h"
#include "model/ensemble_lookups.h"

namespace {

using namespace lookups_fixture;
using model::Document;

model::KeySig key(std::vector<std::string> staves, std::string measure, int fifths, std::string mode = "major") {
  return model::KeySig{std::move(staves), std::move(measure), static_cast<std::int8_t>(fifths), std::move(mode)};
}

int as_int(std::int8_t v) { return v; }

TEST(Fifths, NormalisedIntoSevenEitherSide) {
  const std::pair<std::int64_t, int> cases[] = {{8, -4}, {-8, 4}, {7, 7}, {-7, -7}, {0, 0}, {20, -4}, {1000, 4},
                                                {-1000, -4}, {INT32_MAX, 7}, {INT32_MIN, -8 + 12}};
  for (const auto& [in, out] : cases) EXPECT_EQ(model::normalise_fifths(in), out) << in;
}

TEST(Keys, WrittenKeyOfATransposingStaff) {
  struct Case {
    int concert;
    const char* measure;
    int written;
  };
  // B-flat clarinet until bar 3, then A clarinet.
  const Case cases[] = {{0, "m1", 2}, {-6, "m1", -4}, {7, "m1", -3}, {0, "m3", -3}, {-3, "m4", -6}};
  for (const auto& c : cases) {
    Document d = wind_duo();
    d.keys.push_back(key({}, "m0", c.concert));
    with_and_without_clock(d, [&] {
      SCOPED_TRACE(c.concert);
      EXPECT_EQ(as_int(model::key_fifths_for_staff_at(d, "s_cl", c.measure)), c.written);
      EXPECT_EQ(as_int(model::key_fifths_for_staff_at(d, "s_fl", c.measure)), c.concert);
    });
  }
}

TEST(Keys, InForceByStartTimeLaterRecordOnTies) {
  Document d = wind_duo();
  d.keys.push_back(key({}, "m1", 2));
  d.keys.push_back(key({"s_cl"}, "m2", 5));  // stored as written
  d.keys.push_back(key({}, "m2", -1));       // same start, later: wins for every staff
  d.keys.push_back(key({"s_cl"}, "m3", 0, "none"));
  d.keys.push_back(key({"s_other", "s_cl"}, "m4", 6));
  with_and_without_clock(d, [&] {
    EXPECT_EQ(model::key_for_staff_at(d, "s_cl", "m0"), nullptr);
    EXPECT_EQ(as_int(model::key_fifths_at(d, "m0")), 0);
    EXPECT_FALSE(model::is_open_key_at(d, "m0"));
    EXPECT_EQ(model::key_for_staff_at(d, "s_cl", "m1"), &d.keys[0]);
    EXPECT_EQ(model::key_for_staff_at(d, "s_cl", "m2"), &d.keys[2]);
    EXPECT_EQ(model::key_for_staff_at(d, "s_cl", "m3"), &d.keys[3]);
    EXPECT_EQ(model::key_for_staff_at(d, "s_fl", "m3"), &d.keys[2]);
    EXPECT_EQ(model::key_for_staff_at(d, "s_cl", "m4"), &d.keys[4]);
    EXPECT_EQ(model::key_for_staff_at(d, "s_cl", "m_missing"), nullptr);
    EXPECT_EQ(as_int(model::key_fifths_for_staff_at(d, "s_cl", "m3")), 0);  // open key
    EXPECT_EQ(as_int(model::key_fifths_for_staff_at(d, "s_cl", "m4")), 6);  // written key kept
    // Without timing tracks every key applies by the measure rule.
    EXPECT_TRUE(model::is_open_key_at(d, "m3"));
    EXPECT_EQ(as_int(model::key_fifths_at(d, "m4")), 6);
  });
}

TEST(Keys, IndependentMetersApplyStaffKeysOnTheirOwnTrackOnly) {
  Document d = wind_duo();
  d.measures.push_back(model::Measure{"n1", 10, r(3, 4)});
  d.measures.push_back(model::Measure{"n2", 11, r(3, 4)});
  d.timing_tracks.push_back(model::TimingTrack{"t_fl", {"s_fl"}, {"m0", "m1", "m2", "m3", "m4"}});
  d.timing_tracks.push_back(model::TimingTrack{"t_cl", {"s_cl"}, {"n1", "n2"}});
  d.keys.push_back(key({}, "m1", -1));       // starts at 1/4 on the flute's track
  d.keys.push_back(key({"s_cl"}, "n2", 3));  // starts at 3/4 on the clarinet's track
  with_and_without_clock(d, [&] {
    EXPECT_EQ(as_int(model::key_fifths_at(d, "n1")), 0);   // 0 < 1/4
    EXPECT_EQ(as_int(model::key_fifths_at(d, "n2")), 3);
    EXPECT_EQ(as_int(model::key_fifths_at(d, "m2")), -1);  // 5/4 is later, but the staff key is on another track
    EXPECT_EQ(as_int(model::key_fifths_at(d, "m_missing")), 0);
    EXPECT_EQ(model::key_for_staff_at(d, "s_cl", "n2"), &d.keys[1]);
  });
}

TEST(Keys, WrittenForLayouts) {
  Document d = wind_duo();
  d.keys.push_back(key({}, "m0", -7));
  d.keys.push_back(key({}, "m4", -100));
  d.keys.push_back(key({}, "m2", 0, "none"));
  d.keys.push_back(key({}, "m3", 0));
  d.concert_pitch_layouts.push_back("score");
  // A part that shows a major second up (fifths +2).
  d.projections.push_back(model::Projection{"pr", "", "", "a_cl", instrument("x", "X", "", 1, 2), "sounding", "part"});
  d.projections.push_back(model::Projection{"pr2", "", "", "a_cl", kFlute, "notated", "part_notated"});
  d.projections.push_back(model::Projection{"pr3", "", "", "a_cl", instrument("y", "Y", "", 0, 8), "sounding", "wide"});
  EXPECT_EQ(as_int(model::written_key_fifths_for_layout_at(d, "part", "m1")), -9);  // not normalised
  EXPECT_EQ(as_int(model::written_key_fifths_for_layout_at(d, "score", "m1")), -7);
  EXPECT_EQ(as_int(model::written_key_fifths_for_layout_at(d, "part_notated", "m1")), -7);
  EXPECT_EQ(as_int(model::written_key_fifths_for_layout_at(d, "no_projection", "m1")), -7);
  EXPECT_EQ(as_int(model::written_key_fifths_for_layout_at(d, "part", "m2")), 0);  // open key
  EXPECT_EQ(as_int(model::written_key_fifths_for_layout_at(d, "wide", "m4")), -128);  // saturated
  EXPECT_EQ(as_int(model::written_key_fifths_for_layout(d, "part")), -9);  // the first bar by order
  EXPECT_TRUE(model::is_concert_pitch(d, "score"));
  EXPECT_FALSE(model::is_concert_pitch(d, "part"));
  Document empty = wind_duo();
  empty.measures.clear();
  empty.keys.push_back(key({}, "", 4));
  EXPECT_EQ(as_int(model::written_key_fifths_for_layout(empty, "part")), 0);
}

TEST(Keys, WrittenForAStaffInALayout) {
  Document d = wind_duo();
  d.concert_pitch_layouts.push_back("score");
  d.projections.push_back(model::Projection{"pr", "", "", "a_cl", kClarinetA, "sounding", "part_a"});
  with_and_without_clock(d, [&] {
    EXPECT_EQ(as_int(model::written_key_fifths_for_staff_at(d, "score", "s_cl", "m1")), 0);  // no key
    EXPECT_EQ(as_int(model::written_key_fifths_for_staff_at(d, "other", "s_cl", "m1")), 2);  // transposition alone
  });
  d.keys.push_back(key({}, "m1", 0));
  d.keys.push_back(key({"s_cl"}, "m2", 4));  // written for the B-flat clarinet
  d.keys.push_back(key({"s_cl"}, "m4", 1, "none"));
  with_and_without_clock(d, [&] {
    EXPECT_EQ(as_int(model::written_key_fifths_for_staff_at(d, "score", "s_cl", "m1")), 0);
    EXPECT_EQ(as_int(model::written_key_fifths_for_staff_at(d, "score", "s_cl", "m2")), 2);  // 4 + (-2)
    // Concert C shown for an A clarinet part while a B-flat clarinet plays: 2 + (-5).
    EXPECT_EQ(as_int(model::written_key_fifths_for_staff_at(d, "part_a", "s_cl", "m1")), -3);
    EXPECT_EQ(as_int(model::written_key_fifths_for_staff_at(d, "part_a", "s_cl", "m3")), 4);  // same instrument
    EXPECT_EQ(as_int(model::written_key_fifths_for_staff_at(d, "part_a", "s_fl", "m1")), 0);
    EXPECT_EQ(as_int(model::written_key_fifths_for_staff_at(d, "part_a", "s_cl", "m4")), 0);  // open key
  });
}

TEST(WrittenPitches, ConcertAndProjectedLayouts) {
  Document d = wind_duo();
  d.concert_pitch_layouts.push_back("score");
  d.projections.push_back(model::Projection{"pr", "", "", "a_cl", kFlute, "sounding", "part_c"});
  d.projections.push_back(model::Projection{"pr2", "", "", "a_fl", kFlute, "sounding", "part_fl"});
  d.projections.push_back(model::Projection{"pr3", "", "", "a_cl", kFlute, "sounding", "part_fl"});
  model::Event rest = note("rest", "m1", "v_cl", r(0), r(1, 4), {});
  rest.kind = "rest";
  const auto written = [&](const char* layout, const char* event) {
    return model::written_pitches_for_layout(d, layout, *d.event(event));
  };
  with_and_without_clock(d, [&] {
    EXPECT_EQ(written("score", "cl_1_0"), std::vector{p("C", 5)});
    EXPECT_EQ(written("score", "cl_3_0"), std::vector{p("B", 4)});
    EXPECT_EQ(written("score", "fl_1_0"), std::vector{p("C", 5)});
    EXPECT_EQ(written("part_c", "cl_1_0"), std::vector{p("C", 5)});
    EXPECT_EQ(written("part_c", "cl_3_0"), std::vector{p("B", 4)});
    EXPECT_EQ(written("part_fl", "cl_1_0"), std::vector{p("D", 5)});  // only the first projection counts
    EXPECT_EQ(written("none", "cl_1_0"), std::vector{p("D", 5)});
    EXPECT_EQ(model::written_pitches_for_layout(d, "score", rest), std::vector<pitch::Pitch>{});
  });
  // Octave transpositions are not shown at concert pitch.
  d.assignments[1].instrument = instrument("instrument_bass_clarinet", "Bass Clarinet", "", -8, -14);
  d.time_scoped_assignments.clear();
  EXPECT_EQ(written("score", "cl_1_0"), std::vector{p("C", 5)});
  // The difference of the two transpositions leaves 32 bits.
  d.assignments[1].instrument.written_to_sounding = pitch::Interval{INT32_MIN, 0};
  d.projections[0].instrument.written_to_sounding = pitch::Interval{1, 0};
  EXPECT_EQ(written("part_c", "cl_1_0").error(), pitch::PitchError::Overflow);
  d.assignments[1].instrument.written_to_sounding = pitch::Interval{-1, -2};
  d.event_mut("cl_1_0")->pitches = {p("H", 4)};
  EXPECT_EQ(written("score", "cl_1_0").error(), pitch::PitchError::UnsupportedTuning);
}

TEST(Clefs, OrderedByBarNumberAndOffset) {
  Document d = wind_duo();
  d.clefs.push_back(model::ClefEvent{"c1", "s_cl", "m1", r(0), "bass"});
  d.clefs.push_back(model::ClefEvent{"c2", "s_cl", "m2", r(3, 4), "alto"});
  d.clefs.push_back(model::ClefEvent{"c3", "s_cl", "m2", r(3, 4), "tenor"});
  d.clefs.push_back(model::ClefEvent{"c4", "s_cl", "m3", r(0), "treble"});
  d.clefs.push_back(model::ClefEvent{"c5", "s_cl", "m_missing", r(0), "percussion"});
  struct Case {
    const char* staff;
    const char* measure;
    Rational offset;
    const char* clef;
  };
  const Case cases[] = {
      {"s_cl", "m0", r(0), "<none>"}, {"s_cl", "m1", r(0), "bass"},    {"s_cl", "m2", r(1, 2), "bass"},
      {"s_cl", "m2", r(3, 4), "tenor"}, {"s_cl", "m2", r(7, 8), "tenor"}, {"s_cl", "m4", r(0), "treble"},
      {"s_cl", "m_missing", r(0), "<none>"}, {"s_fl", "m4", r(0), "<none>"},
  };
  with_and_without_clock(d, [&] {
    for (const auto& c : cases) {
      SCOPED_TRACE(std::string(c.staff) + " " + c.measure);
      const model::ClefEvent* found = model::clef_at(d, c.staff, c.measure, c.offset);
      EXPECT_EQ(found ? found->clef : "<none>", c.clef);
    }
  });
}

TEST(Clefs, ReferenceAndGlyphTables) {
  EXPECT_EQ(model::clef_reference("bass"), (model::ClefReference{"F", 4, std::nullopt, 22}));
  EXPECT_EQ(model::clef_reference("treble8vb"), (model::ClefReference{"G", 2, -1, 27}));
  EXPECT_EQ(model::clef_reference("percussion"), (model::ClefReference{"percussion", 2, std::nullopt, 34}));
  EXPECT_EQ(model::clef_reference("treble15ma"), (model::ClefReference{"G", 2, 2, 48}));
  for (const char* other : {"treble", "tab", "", "Bass"}) {
    EXPECT_EQ(model::clef_reference(other), (model::ClefReference{"G", 2, std::nullopt, 34})) << other;
    EXPECT_EQ(model::clef_glyph_code(other), 0xE050u) << other;
  }
  EXPECT_EQ(model::clef_glyph_code("bass8va"), 0xE065u);
  EXPECT_EQ(model::clef_glyph_code("mezzosoprano"), 0xE05Cu);
  EXPECT_EQ(model::clef_glyph_code("percussion"), 0xE069u);
}

TEST(StaffTypes, LatestByTimeLaterRecordOnTies) {
  Document d = wind_duo();
  EXPECT_EQ(model::staff_type_at(d, "s_cl", "m1", r(0)), nullptr);
  d.staff_types.push_back(model::StaffTypeEvent{"st1", "s_cl", "m1", r(0), "tab", 6, {}});
  d.staff_types.push_back(model::StaffTypeEvent{"st2", "s_cl", "m3", r(0), "standard", 5, {}});
  d.staff_types.push_back(model::StaffTypeEvent{"st3", "s_cl", "m2", r(1), "tab", 4, {}});  // same time as m3
  with_and_without_clock(d, [&] {
    EXPECT_EQ(model::staff_type_at(d, "s_cl", "m0", r(0)), nullptr);
    EXPECT_EQ(model::staff_type_at(d, "s_cl", "m2", r(1, 2))->id, "st1");
    EXPECT_EQ(model::staff_type_at(d, "s_cl", "m3", r(0))->id, "st3");
    EXPECT_EQ(model::staff_type_at(d, "s_cl", "m_missing", r(0)), nullptr);
    EXPECT_EQ(model::staff_type_at(d, "s_fl", "m3", r(0)), nullptr);
  });
}

model::Span span(std::string id, std::string kind, std::string from, std::string to, json::Value args) {
  return model::Span{std::move(id), std::move(kind), {std::move(from), "start"}, {std::move(to), "end"}, std::move(args)};
}

TEST(Ottavas, OctavesFromTypeAndSize) {
  const std::pair<json::Value, int> cases[] = {
      {json::Object{}, 1},
      {json::Object{{"type", "up"}}, -1},
      {json::Object{{"size", 15}, {"type", "up"}}, -2},
      {json::Object{{"type", "15ma"}}, 2},
      {json::Object{{"type", "22mb"}}, -3},
      {json::Object{{"type", "8vb"}}, -1},
      {json::Object{{"size", 22}, {"type", "down"}}, 3},
      {json::Object{{"size", 8}, {"type", "15ma"}}, 1},          // a given size wins over the type's number
      {json::Object{{"size", "15"}, {"type", "15mb"}}, -2},      // a size that is no integer is ignored
      {json::Object{{"size", 1.5e19}, {"type", "22"}}, 3},
      {json::Object{{"size", -15}}, 1},
      {json::Object{{"type", 15}}, 1},                           // a type that is no text reads as "down"
      {json::Object{{"type", "1"}}, 1},
  };
  for (const auto& [args, octaves] : cases)
    EXPECT_EQ(model::ottava_octaves(span("o", "ottava", "a", "b", args)), octaves);
}

TEST(Ottavas, ExtentsAndShiftsInForce) {
  Document d = wind_duo();
  d.spans.push_back(span("o1", "ottava", "fl_1_0", "fl_1_1", json::Object{}));
  d.spans.push_back(span("o2", "ottava", "fl_1_1", "fl_2_0", json::Object{{"type", "15ma"}}));
  d.spans.push_back(span("o3", "ottava", "cl_2_0", "missing", json::Object{}));
  d.spans.push_back(span("p1", "pedal", "fl_1_0", "fl_4_1", json::Object{}));
  d.cross_staff.push_back(model::CrossStaffNote{"fl_1_1", "s_cl"});
  EXPECT_EQ(model::ottava_extent(d, d.spans[0]), (model::OttavaExtent{"s_fl", r(1, 4), r(5, 4), 1}));
  EXPECT_EQ(model::ottava_extent(d, d.spans[1]), (model::OttavaExtent{"s_cl", r(3, 4), r(7, 4), 2}));
  EXPECT_EQ(model::ottava_extent(d, d.spans[2]), std::nullopt);
  EXPECT_EQ(model::ottava_extent(d, d.spans[3]), std::nullopt);
  d.cross_staff.clear();
  with_and_without_clock(d, [&] {
    EXPECT_EQ(model::ottava_octaves_at(d, "s_fl", "m0", r(0)), 0);
    EXPECT_EQ(model::ottava_octaves_at(d, "s_fl", "m1", r(0)), 1);
    EXPECT_EQ(model::ottava_octaves_at(d, "s_fl", "m1", r(1, 2)), 3);  // overlapping lines add up
    EXPECT_EQ(model::ottava_octaves_at(d, "s_fl", "m2", r(0)), 2);     // the first line's end is not covered
    EXPECT_EQ(model::ottava_octaves_at(d, "s_fl", "m2", r(1, 2)), 0);
    EXPECT_EQ(model::ottava_octaves_at(d, "s_cl", "m1", r(1, 2)), 0);
    EXPECT_EQ(model::ottava_octaves_at(d, "s_fl", "m_missing", r(0)), 0);
  });
}

TEST(AccidentalDisplays, FirstMatchOfEventAndPitchIndex) {
  Document d = wind_duo();
  d.accidental_displays.push_back(model::AccidentalDisplay{"a1", "cl_1_0", 1, std::nullopt, true, false});
  d.accidental_displays.push_back(model::AccidentalDisplay{"a2", "cl_1_0", 0, std::nullopt, false, true});
  d.accidental_displays.push_back(model::AccidentalDisplay{"a3", "cl_1_0", 0, std::nullopt, true, true});
  EXPECT_EQ(model::accidental_display(d, "cl_1_0", 0)->id, "a2");
  EXPECT_EQ(model::accidental_display(d, "cl_1_0", 2), nullptr);
  EXPECT_EQ(model::accidental_display(d, "cl_1_1", 1), nullptr);
}

TEST(SameSounding, EnharmonicsWithWholeAlterationsOnly) {
  const auto quarter = [](std::string step, int octave, int n) { return pitch::Pitch{std::move(step), octave, r(n, 2)}; };
  struct Case {
    pitch::Pitch a, b;
    bool same;
  };
  const Case cases[] = {
      {p("E", 4, 1), p("F", 4), true},
      {p("D", 4, -1), p("C", 4, 1), true},
      {p("B", 3, 1), p("C", 4), true},
      {p("C", 4, 2), p("D", 4), true},
      {p("C", 4), p("C", 5), false},
      {quarter("C", 4, 1), quarter("C", 4, 1), true},
      {quarter("C", 4, 1), quarter("D", 4, -1), false},
      {p("H", 4), p("H", 4), true},
      {p("H", 4), p("B", 4), false},
      {p("C", INT32_MAX, 0), p("C", INT32_MIN, 0), false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(model::pitches_same_sounding(c.a, c.b), c.same) << c.a << " / " << c.b;
    EXPECT_EQ(model::pitches_same_sounding(c.b, c.a), c.same) << c.b << " / " << c.a;
  }
}

}  // namespace

namespace {

// The clarinet on a track of 3/4 bars of its own: its bars are numbered and
// timed along its track, not by `order`.
TEST(IndependentMeters, ClefsAndInstrumentsFollowTheStaffsTrack) {
  Document d = wind_duo();
  for (int bar = 1; bar <= 3; ++bar)
    d.measures.push_back(model::Measure{"n" + std::to_string(bar), 100 - bar, r(3, 4)});
  d.timing_tracks.push_back(model::TimingTrack{"t_fl", {"s_fl"}, {"m0", "m1", "m2", "m3", "m4"}});
  d.timing_tracks.push_back(model::TimingTrack{"t_cl", {"s_cl"}, {"n1", "n2", "n3"}});
  d.clefs.push_back(model::ClefEvent{"c1", "s_cl", "n2", r(0), "bass"});
  model::push(d.events, note("cl_n2", "n2", "v_cl", r(0), r(3, 4)));
  // The change to the A clarinet now sits at 3/4 of the clarinet's track.
  d.time_scoped_assignments[0].anchor = model::Anchor{"cl_n2", "start"};
  with_and_without_clock(d, [&] {
    EXPECT_EQ(model::clef_at(d, "s_cl", "n1", r(1, 2)), nullptr);
    EXPECT_EQ(model::clef_at(d, "s_cl", "n2", r(0))->id, "c1");
    EXPECT_EQ(model::clef_at(d, "s_cl", "n3", r(0))->id, "c1");
    // Bar 2 of the flute's track has the same number as the clef's bar.
    EXPECT_EQ(model::clef_at(d, "s_cl", "m1", r(0))->id, "c1");
    EXPECT_EQ(model::instrument_at(d, "a_cl", "n1", r(1, 2))->display_name, "Clarinet in B-flat");
    EXPECT_EQ(model::instrument_at(d, "a_cl", "n2", r(0))->display_name, "Clarinet in A");
    EXPECT_EQ(model::instrument_at(d, "a_cl", "m1", r(1, 2))->display_name, "Clarinet in A");  // 3/4 on any track
    EXPECT_EQ(model::instrument_at(d, "a_cl", "m1", r(1, 4))->display_name, "Clarinet in B-flat");
  });
}

}  // namespace
