// Timing-track validation: each message at the case that first triggers it,
// what independent meters support, shared barlines, and projected staves.

#include <gtest/gtest.h>

#include <functional>

#include "fixture.h"
#include "model/timing_validation.h"

namespace {

using lookups_fixture::bar;
using lookups_fixture::event;
using lookups_fixture::time_sig;
using lookups_fixture::tracks_score;
using model::Document;
using rational::Rational;

std::string outcome(const model::TimingCheck& r) { return r ? "ok" : r.error(); }

TEST(TimingTracks, WithoutTracksEverythingPasses) {
  Document d = lookups_fixture::piano_score();
  d.keys.push_back(model::KeySig{.measure_id = "ghost"});
  d.piano_reductions.emplace_back();
  EXPECT_EQ(outcome(model::validate_timing_tracks(d)), "ok");
  EXPECT_TRUE(model::is_common_timing_boundary(d, Rational{1, 3}));
  EXPECT_TRUE(model::is_timing_boundary_for_staffs(d, Rational{1, 3}, {"s1"}));
}

TEST(TimingTracks, PassOverridesAreCheckedFirst) {
  // A broken pass override is the answer even when the tracks are broken too,
  // and even in a score without tracks.
  Document d = lookups_fixture::piano_score();
  d.pass_overrides.push_back(model::PassOverride{.id = ""});
  EXPECT_EQ(outcome(model::validate_timing_tracks(d)), "invalid or duplicate pass override ");
}

TEST(TimingTracks, FirstProblemIsTheMessage) {
  struct Case {
    const char* name;
    std::function<void(Document&)> change;
    std::string message;
  };
  const Case cases[] = {
      {"valid", [](Document&) {}, "ok"},
      {"empty id", [](Document& d) { d.timing_tracks[1].id = ""; }, "invalid or duplicate timing track "},
      {"id used twice", [](Document& d) { d.timing_tracks[1].id = "t3"; }, "invalid or duplicate timing track t3"},
      {"no staves", [](Document& d) { d.timing_tracks[1].staff_ids.clear(); }, "invalid or duplicate timing track t4"},
      {"no bars", [](Document& d) { d.timing_tracks[0].measure_ids.clear(); }, "invalid or duplicate timing track t3"},
      {"staff on two tracks",
       [](Document& d) { d.timing_tracks[1].staff_ids.push_back("s1"); },
       "timing track t4 has missing or multiply owned staff s1"},
      {"staff listed twice",
       [](Document& d) { d.timing_tracks[0].staff_ids.push_back("s1"); },
       "timing track t3 has missing or multiply owned staff s1"},
      {"unknown staff",
       [](Document& d) { d.timing_tracks[0].staff_ids.push_back("s9"); },
       "timing track t3 has missing or multiply owned staff s9"},
      {"missing bar", [](Document& d) { d.timing_tracks[1].measure_ids.push_back("b9"); }, "timing track t4 has missing bar b9"},
      {"bar on two tracks",
       [](Document& d) { d.timing_tracks[1].measure_ids.push_back("a3"); },
       "timing track t4 has duplicate or invalid bar a3"},
      {"bar of length 0",
       [](Document& d) { d.measures[4].duration = Rational{0, 1}; },
       "timing track t4 has duplicate or invalid bar b2"},
      {"bars against their order",
       [](Document& d) { d.measures[4].order = 1; },
       "timing track t4 has unordered bar b2"},
      {"length overflows",
       [](Document& d) {
         d.measures[3].duration = Rational{INT32_MAX, 1};
       },
       "timing track t4 duration overflows at b2"},
      {"staff on no track",
       [](Document& d) { d.staffs.push_back(model::Staff{"s3", "a1", "treble"}); },
       "timing tracks must own every staff and bar exactly once"},
      {"bar on no track",
       [](Document& d) { d.measures.push_back(bar("c1", 9)); },
       "timing tracks must own every staff and bar exactly once"},
      {"event without voice",
       [](Document& d) { model::push(d.events, event("e9", "a1", "v9")); },
       "event e9 has missing voice"},
      {"event on the other track",
       [](Document& d) { model::push(d.events, event("e9", "b1", "v1")); },
       "event e9 belongs to a bar outside its staff's timing track"},
      {"additive 3/4 as 2+1", [](Document& d) { d.time_signatures[0].additive = {2, 1}; }, "ok"},
      {"additive 2+2",
       [](Document& d) { d.time_signatures[0].additive = {2, 2}; },
       "invalid timing-track signature at a1"},
      {"additive 3+0",
       [](Document& d) { d.time_signatures[0].additive = {3, 0}; },
       "invalid timing-track signature at a1"},
      {"signature denominator 0",
       [](Document& d) { d.time_signatures[1].denominator = 0; },
       "invalid timing-track signature at b1"},
      {"signature off every track",
       [](Document& d) { d.time_signatures.push_back(time_sig("zz", 4, 4)); },
       "invalid timing-track signature at zz"},
      {"clef on the other track",
       [](Document& d) { d.clefs.push_back(model::ClefEvent{.staff_id = "s1", .measure_id = "b2"}); },
       "clef on staff s1 names bar b2 outside its timing track"},
      {"staff type on the other track",
       [](Document& d) { d.staff_types.push_back(model::StaffTypeEvent{.staff_id = "s2", .measure_id = "a1"}); },
       "staff type on staff s2 names bar a1 outside its timing track"},
      {"key for the staves of one track",
       [](Document& d) { d.keys.push_back(model::KeySig{.staff_ids = {"s1"}, .measure_id = "a2"}); },
       "ok"},
      {"key on a staff of no track",
       [](Document& d) { d.keys.push_back(model::KeySig{.staff_ids = {"s1", "s9"}, .measure_id = "a2"}); },
       "key on staff s9 names bar a2 outside its timing track"},
      {"divisi end elsewhere",
       [](Document& d) {
         d.divisi.push_back(model::DivisiRegion{.staff_id = "s1", .start_measure_id = "a1", .end_measure_id = "b2"});
       },
       "divisi end on staff s1 names bar b2 outside its timing track"},
      {"slash start elsewhere",
       [](Document& d) {
         d.slash_regions.push_back(model::SlashRegion{.staff_id = "s2", .start_measure_id = "a1", .end_measure_id = "b2"});
       },
       "slash start on staff s2 names bar a1 outside its timing track"},
      {"ossia note elsewhere",
       [](Document& d) {
         model::OssiaStaff o;
         o.parent_staff_id = "s2";
         o.start_measure_id = "b1";
         o.end_measure_id = "b2";
         o.notes.push_back(model::OssiaNote{.measure_id = "a3"});
         d.ossias.push_back(o);
       },
       "ossia note on staff s2 names bar a3 outside its timing track"},
      {"tempo change on an unknown track",
       [](Document& d) {
         d.tempo_changes.push_back(model::TempoChange{.timing_track_id = "t3"});
         d.tempo_changes.push_back(model::TempoChange{.timing_track_id = "t7"});
       },
       "tempo change references missing timing track t7"},
      {"tempo beat on an unknown track",
       [](Document& d) { d.tempo_beats.push_back(model::TempoBeat{.unit = "quarter", .timing_track_id = "t8"}); },
       "tempo beat references missing timing track t8"},
      {"support checked last",
       [](Document& d) { d.condensing.emplace_back(); },
       "unsupported_construct: independent meters with condensing need track-aware projected-staff ownership when "
       "source staves are moved or removed"},
  };
  for (const auto& c : cases) {
    Document d = tracks_score();
    c.change(d);
    EXPECT_EQ(outcome(model::validate_timing_tracks(d)), c.message) << c.name;
  }
}

TEST(TimingSupport, UnsupportedCombinations) {
  struct Case {
    const char* name;
    std::function<void(Document&)> change;
    std::string message;
  };
  const std::string key_mid_bar =
      "unsupported_construct: a score-wide key change must begin at a shared barline; use a staff-scoped key change";
  const Case cases[] = {
      {"piano reduction first",
       [](Document& d) {
         d.piano_reductions.emplace_back();
         d.rehearsal_reductions.push_back("r");
       },
       "unsupported_construct: independent meters with piano reductions need track-aware projected-staff ownership"},
      {"rehearsal reduction",
       [](Document& d) { d.rehearsal_reductions.push_back("r"); },
       "unsupported_construct: independent meters with rehearsal reductions need track-aware projected-staff "
       "ownership for aggregate piano staves"},
      {"score-wide key at the shared start", [](Document& d) { d.keys.push_back(model::KeySig{.measure_id = "b1"}); }, "ok"},
      {"score-wide key while the other track is mid-bar",
       [](Document& d) { d.keys.push_back(model::KeySig{.measure_id = "b2"}); },
       key_mid_bar},
      {"score-wide key on a missing bar",
       [](Document& d) { d.keys.push_back(model::KeySig{.measure_id = "zz"}); },
       "global key has missing bar zz"},
      {"break at the shared start",
       [](Document& d) { d.breaks.push_back(model::LayoutBreak{"br", "layout_score", "a1", "page"}); },
       "ok"},
      {"break of another kind is not checked",
       [](Document& d) { d.breaks.push_back(model::LayoutBreak{"br", "nowhere", "zz", "frame"}); },
       "ok"},
      {"break on a missing bar",
       [](Document& d) { d.breaks.push_back(model::LayoutBreak{"br", "layout_score", "zz", "system"}); },
       "layout break br has a missing bar"},
      {"break in a missing layout",
       [](Document& d) { d.breaks.push_back(model::LayoutBreak{"br", "nowhere", "a2", "system"}); },
       "layout break br has a missing layout nowhere"},
      {"system break mid-bar of another track",
       [](Document& d) { d.breaks.push_back(model::LayoutBreak{"br", "layout_score", "b2", "system"}); },
       "unsupported_construct: an independent-meter system break must begin at a shared barline for its layout"},
      {"page break in a layout showing only the other track",
       [](Document& d) {
         d.assignments.push_back(model::Assignment{.id = "a2"});
         d.staffs[1].assignment_id = "a2";
         d.layouts.push_back(model::Layout{.id = "part_a2", .assignment_ids = {"a2"}, .kind = "part"});
         d.breaks.push_back(model::LayoutBreak{"br", "part_a2", "a2", "page"});
       },
       "unsupported_construct: an independent-meter layout break must name a bar rendered by its layout"},
      {"page break of a part mid-bar of a track it does not show",
       [](Document& d) {
         d.assignments.push_back(model::Assignment{.id = "a2"});
         d.staffs[1].assignment_id = "a2";
         d.layouts.push_back(model::Layout{.id = "part_a2", .assignment_ids = {"a2"}, .kind = "part"});
         d.breaks.push_back(model::LayoutBreak{"br", "part_a2", "b2", "page"});
       },
       "ok"},
      {"cross-staff within a track",
       [](Document& d) {
         d.staffs.push_back(model::Staff{"s3", "a1", "bass"});
         d.timing_tracks[0].staff_ids.push_back("s3");
         d.cross_staff.push_back(model::CrossStaffNote{"e1", "s3"});
       },
       "ok"},
      {"cross-staff across tracks",
       [](Document& d) { d.cross_staff.push_back(model::CrossStaffNote{"e1", "s2"}); },
       "unsupported_construct: cross-staff notation must stay within one timing track"},
      {"cross-staff of a missing event",
       [](Document& d) { d.cross_staff.push_back(model::CrossStaffNote{"e9", "s1"}); },
       "unsupported_construct: cross-staff notation must stay within one timing track"},
  };
  for (const auto& c : cases) {
    Document d = tracks_score();
    c.change(d);
    EXPECT_EQ(outcome(model::validate_timing_support(d)), c.message) << c.name;
    EXPECT_EQ(outcome(model::validate_timing_tracks(d)), c.message) << c.name;
  }
}

TEST(TimingBoundaries, SharedBarlinesAndTrackEnds) {
  const Document d = tracks_score();
  // Bars start at 0, 3/4, 3/2 (ends 9/4) and at 0, 1 (ends 2).
  struct Case {
    Rational t;
    bool common, first_track_only;
  };
  const Case cases[] = {{{0, 1}, true, true},  {{3, 4}, false, true}, {{1, 1}, false, false},
                        {{2, 1}, false, false}, {{9, 4}, true, true},  {{5, 1}, true, true}};
  for (const auto& c : cases) {
    EXPECT_EQ(model::is_common_timing_boundary(d, c.t), c.common) << c.t;
    EXPECT_EQ(model::is_timing_boundary_for_staffs(d, c.t, {"s1"}), c.first_track_only) << c.t;
    EXPECT_TRUE(model::is_timing_boundary_for_staffs(d, c.t, {})) << c.t;
    EXPECT_TRUE(model::is_timing_boundary_for_staffs(d, c.t, {"nobody"})) << c.t;
  }
  Document empty_track = d;
  empty_track.timing_tracks[1].measure_ids.clear();
  EXPECT_FALSE(model::is_common_timing_boundary(empty_track, Rational{0, 1}));
}

TEST(ProjectedStaves, InheritTheSourceTrack) {
  Document d = tracks_score();
  d.staffs.push_back(model::Staff{"tab", "a1", "tab"});
  EXPECT_EQ(outcome(model::inherit_projected_staff_timing(d, "s1", "s1")), "projected staff s1 cannot inherit itself");
  EXPECT_EQ(outcome(model::inherit_projected_staff_timing(d, "tab", "s9")),
            "projected staff tab or source staff s9 is missing");
  EXPECT_EQ(outcome(model::inherit_projected_staff_timing(d, "s2", "s1")),
            "projected staff s2 already belongs to timing track t4");
  Document untracked_source = d;
  untracked_source.timing_tracks[0].staff_ids = {"tab"};
  EXPECT_EQ(outcome(model::inherit_projected_staff_timing(untracked_source, "tab", "s1")),
            "source staff s1 has no timing track");

  const auto before = d.timing_tracks;
  EXPECT_EQ(outcome(model::inherit_projected_staff_timing(d, "tab", "s2")), "ok");
  EXPECT_EQ(d.timing_tracks[1].staff_ids, (std::vector<std::string>{"s2", "tab"}));
  EXPECT_EQ(outcome(model::inherit_projected_staff_timing(d, "tab", "s2")), "ok");  // not added twice
  EXPECT_EQ(d.timing_tracks[1].staff_ids.size(), 2u);
  EXPECT_EQ(d.timing_tracks[0], before[0]);

  Document no_tracks = lookups_fixture::piano_score();
  const Document unchanged = no_tracks;
  EXPECT_EQ(outcome(model::inherit_projected_staff_timing(no_tracks, "s1", "s1")), "ok");
  EXPECT_EQ(no_tracks, unchanged);
}

}  // namespace
