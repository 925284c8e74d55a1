#include "model/chord_lookups.h"

#include <gtest/gtest.h>

#include "fixture.h"

namespace {

using namespace lookups_fixture;
using model::Document;

model::ChordSymbol chord(std::string id, std::string event, std::string edge, std::optional<Rational> offset = {}) {
  model::ChordSymbol c;
  c.id = std::move(id);
  c.anchor = model::Anchor{std::move(event), std::move(edge)};
  c.text = "Cmaj7";
  c.visible = true;
  c.offset = offset;
  return c;
}

// The duo with a half note "h" at 1/4 of bar 1 on the flute staff.
Document with_half_note() {
  Document d = wind_duo();
  model::push(d.events, note("h", "m1", "v_fl", r(1, 4), r(1, 2)));
  return d;
}

TEST(ChordSymbols, IdsFollowTheAnchor) {
  const model::Anchor a{"e12", "before"};
  EXPECT_EQ(model::chord_symbol_id_for(a, std::nullopt), "chord_e12_before");
  EXPECT_EQ(model::chord_symbol_id_for(a, r(1, 8)), "chord_e12_before_at1_8");
  EXPECT_EQ(model::chord_symbol_id_for(a, Rational{2, 16}), "chord_e12_before_at1_8");
  EXPECT_EQ(model::chord_symbol_id_for(a, r(-1, 4)), "chord_e12_before_at-1_4");
}

TEST(ChordSymbols, PositionsAndAnchorChecks) {
  const Document d = with_half_note();
  struct Case {
    model::ChordSymbol chord;
    std::optional<Rational> position;
    bool holds;
  };
  const Case cases[] = {
      {chord("c", "h", "end"), r(3, 4), true},
      {chord("c", "h", "after", r(1, 8)), r(7, 8), false},  // an offset needs a start edge
      {chord("c", "h", "start"), r(1, 4), true},
      {chord("c", "h", "before", r(1, 4)), r(1, 2), true},
      {chord("c", "h", "before", r(1, 2)), r(3, 4), false},  // at the note's end
      {chord("c", "h", "start", r(0)), r(1, 4), false},
      {chord("c", "h", "start", r(-1, 8)), r(1, 8), false},
      {chord("c", "h", "end", r(1, 1)), r(7, 4), false},  // past the bar: not carried over
      {chord("c", "h", "start", Rational{INT32_MAX, 1}), std::nullopt, false},
      {chord("c", "gone", "start"), std::nullopt, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(model::chord_symbol_id_for(c.chord.anchor, c.chord.offset));
    const auto position = model::chord_position(d, c.chord);
    EXPECT_EQ(position ? std::optional(position->offset) : std::nullopt, c.position);
    if (position) {
      EXPECT_EQ(position->measure_id, "m1");
    }
    EXPECT_EQ(model::chord_anchor_holds(d, c.chord), c.holds);
  }
  const auto placed = model::chord_placement(d, chord("c", "h", "end", r(1, 8)));
  ASSERT_TRUE(placed);
  EXPECT_EQ(placed->staff_id, "s_fl");
  EXPECT_EQ(placed->offset, r(7, 8));
  EXPECT_EQ(placed->chord.id, "c");
}

TEST(ChordSymbols, CarrierIsTheSoundingNoteOfTheFirstVoiceButNeverAGrace) {
  Document d = wind_duo();
  model::push(d.events, note("cl2_whole", "m2", "v_cl2", r(0), r(1)));
  model::Event grace = note("grace", "m2", "v_cl", r(1, 2), r(1, 8));
  grace.flags.push_back("grace");
  d.events.write().insert(d.events.write().begin(), model::SharedEvent(grace));
  const auto carrier = [&](const char* staff, const char* measure, Rational at) {
    return model::chord_carrier(d, staff, measure, at);
  };
  EXPECT_EQ(carrier("s_cl", "m2", r(0)), (model::ChordCarrier{{"cl_2_0", "before"}, std::nullopt}));
  EXPECT_EQ(carrier("s_cl", "m2", r(3, 4)), (model::ChordCarrier{{"cl_2_1", "before"}, r(1, 4)}));
  EXPECT_EQ(carrier("s_fl", "m2", r(1, 2)), (model::ChordCarrier{{"fl_2_1", "before"}, std::nullopt}));
  d.voices[1].id = "v_renamed";  // the clarinet's first voice is gone: the second voice carries
  EXPECT_EQ(carrier("s_cl", "m2", r(1, 2)), (model::ChordCarrier{{"cl2_whole", "before"}, r(1, 2)}));
  EXPECT_EQ(carrier("s_cl", "m3", r(0)), std::nullopt);
  EXPECT_EQ(carrier("s_fl", "m2", r(1)), std::nullopt);  // the end of the last note sounds nothing
}

TEST(ChordSymbols, RehomingFindsNewNotesOrReturnsThePlacement) {
  Document d = wind_duo();
  d.chords.push_back(chord("chord_cl_2_0_before_at1_4", "cl_2_0", "before", r(1, 4)));
  d.chords.push_back(chord("kept", "cl_1_0", "before"));
  d.chords.push_back(chord("graced", "cl_4_0", "start"));
  std::vector<model::ChordPlacement> before;
  for (const auto& c : d.chords) before.push_back(*model::chord_placement(d, c));
  before.push_back(before[0]);  // lands on the same note and offset as the first
  // The edit: bar 2's first clarinet note becomes a whole note in the second
  // voice plus a half note of the first voice later in the table; bar 4's first
  // note becomes a grace.
  auto& events = d.events.write();
  std::erase_if(events, [](const model::SharedEvent& e) { return e->id == "cl_2_0" || e->id == "cl_4_0"; });
  model::push(d.events, note("second_voice", "m2", "v_cl2", r(0), r(1)));
  model::push(d.events, note("first_voice", "m2", "v_cl", r(0), r(1, 2)));
  model::Event grace = note("g", "m4", "v_cl", r(0), r(1, 8));
  grace.flags.push_back("grace");
  model::push(d.events, grace);

  const model::RehomedChords result = model::rehome_chords(d, before);
  EXPECT_EQ(result.written, std::vector<std::string>{"chord_first_voice_before_at1_4"});
  ASSERT_EQ(result.homeless.size(), 2u);
  EXPECT_EQ(result.homeless[0].chord.id, "graced");
  EXPECT_EQ(result.homeless[1].chord.id, "chord_cl_2_0_before_at1_4");
  ASSERT_EQ(d.chords.size(), 2u);
  EXPECT_EQ(d.chords[0].id, "kept");
  const model::ChordSymbol& moved = d.chords[1];
  EXPECT_EQ(moved.anchor, (model::Anchor{"first_voice", "before"}));
  EXPECT_EQ(moved.offset, r(1, 4));
  EXPECT_EQ(moved.text, "Cmaj7");
  EXPECT_TRUE(moved.visible);
}

TEST(ChordMembers, StylesOverrideTheEventFlags) {
  Document d = wind_duo();
  d.event_mut("cl_1_0")->flags = {"cue_size"};
  d.chord_member_styles["cl_1_0"] = {{1, {"hidden"}, true}, {1, {"cue_size"}, false}, {2, {}, false}};
  d.event_zudadava["cl_1_0"].cue_silent = true;
  d.event_zudadava["cl_1_1"].cue_silent = true;
  const model::Event& e = *d.event("cl_1_0");
  EXPECT_EQ(model::chord_member_flags(d, e, 1), std::vector<std::string>{"hidden"});
  EXPECT_EQ(model::chord_member_flags(d, e, 0), std::vector<std::string>{"cue_size"});
  EXPECT_TRUE(model::chord_member_flags(d, e, 2).empty());
  EXPECT_TRUE(model::ChordMemberStyle::is_hidden(*model::chord_member_style(d, "cl_1_0", 1)));
  EXPECT_EQ(model::chord_member_style(d, "cl_1_1", 0), nullptr);
  EXPECT_TRUE(model::chord_member_cue_silent(d, "cl_1_0", 1));
  EXPECT_FALSE(model::chord_member_cue_silent(d, "cl_1_0", 2));  // the style decides
  EXPECT_TRUE(model::chord_member_cue_silent(d, "cl_1_0", 0));   // no style: the event's setting
  EXPECT_TRUE(model::chord_member_cue_silent(d, "cl_1_1", 0));
  EXPECT_FALSE(model::chord_member_cue_silent(d, "cl_2_0", 0));
}

TEST(Ties, PitchListsAndModes) {
  Document d = wind_duo();
  const model::Tie open{"t_open", "a", "b"}, listed{"t_listed", "a", "b"}, empty{"t_empty", "a", "b"};
  d.tie_pitches["t_listed"] = {p("C", 4, 1)};
  d.tie_pitches["t_empty"] = {};
  EXPECT_TRUE(model::tie_holds(d, open, p("G", 2)));
  EXPECT_TRUE(model::tie_holds(d, listed, p("D", 4, -1)));  // sounds the same
  EXPECT_FALSE(model::tie_holds(d, listed, p("D", 4)));
  EXPECT_FALSE(model::tie_holds(d, empty, p("C", 4)));

  using model::TieMode;
  d.tie_modes["t_mixed"] = {{p("E", 4), TieMode::SoundOnly}, {std::nullopt, TieMode::ZudadavaOnly}};
  d.tie_modes["t_sound"] = {{std::nullopt, TieMode::SoundOnly}, {p("G", 4), TieMode::Both}};
  d.tie_modes["t_pitched"] = {{p("E", 4), TieMode::SoundOnly}};
  const pitch::Pitch e4 = p("E", 4), f_flat4 = p("F", 4, -1), g4 = p("G", 4), a4 = p("A", 4);
  EXPECT_EQ(model::tie_mode_for(d, "t_none", &e4), TieMode::Both);
  EXPECT_EQ(model::tie_mode_for(d, "t_mixed", &f_flat4), TieMode::SoundOnly);
  EXPECT_EQ(model::tie_mode_for(d, "t_mixed", &a4), TieMode::ZudadavaOnly);
  EXPECT_EQ(model::tie_mode_for(d, "t_mixed", nullptr), TieMode::ZudadavaOnly);
  EXPECT_EQ(model::tie_mode_for(d, "t_pitched", &a4), TieMode::Both);

  const std::vector<pitch::Pitch> none, e_only{e4}, e_and_a{e4, a4}, e_and_g{e4, g4};
  EXPECT_FALSE(model::tie_is_sound_only_all(d, "t_none", none));
  EXPECT_TRUE(model::tie_is_sound_only_all(d, "t_sound", none));
  EXPECT_FALSE(model::tie_is_sound_only_all(d, "t_mixed", none));
  EXPECT_TRUE(model::tie_is_sound_only_all(d, "t_pitched", e_only));
  EXPECT_FALSE(model::tie_is_sound_only_all(d, "t_pitched", e_and_a));  // no entry for A
  EXPECT_TRUE(model::tie_is_sound_only_all(d, "t_sound", e_and_a));
  EXPECT_FALSE(model::tie_is_sound_only_all(d, "t_sound", e_and_g));

  const model::SustainTie all{"s1", model::SustainTieKind::ArpeggioHold, "a", "b", {}};
  const model::SustainTie some{"s2", model::SustainTieKind::GraceToPrincipal, "a", "b", {p("B", 3, 1)}};
  EXPECT_TRUE(model::sustain_tie_holds(all, a4));
  EXPECT_TRUE(model::sustain_tie_holds(some, p("C", 4)));
  EXPECT_FALSE(model::sustain_tie_holds(some, p("B", 3)));
}

TEST(Ties, FullContinuationNeedsEveryPitchCarried) {
  Document d = wind_duo();
  const std::vector<pitch::Pitch> triad = {p("C", 4), p("E", 4), p("G", 4)};
  d.event_mut("cl_1_0")->pitches = triad;
  d.event_mut("cl_1_1")->pitches = triad;
  const model::Event& second = *d.event("cl_1_1");
  EXPECT_FALSE(model::is_full_tie_continuation(d, second));  // no ties at all
  d.ties.push_back(model::Tie{"t1", "cl_1_0", "cl_1_1"});
  EXPECT_TRUE(model::is_full_tie_continuation(d, second));
  EXPECT_FALSE(model::is_full_tie_continuation(d, *d.event("cl_1_0")));
  d.tie_pitches["t1"] = {p("C", 4), p("E", 4)};
  EXPECT_FALSE(model::is_full_tie_continuation(d, second));
  d.ties.push_back(model::Tie{"t2", "fl_1_0", "cl_1_1"});
  d.tie_pitches["t2"] = {p("F", 4, -1), p("F", 4, 2)};  // G by another spelling
  EXPECT_TRUE(model::is_full_tie_continuation(d, second));
  d.tie_pitches["t2"] = {};
  EXPECT_FALSE(model::is_full_tie_continuation(d, second));
  d.ties.push_back(model::Tie{"t3", "fl_1_0", "cl_1_1"});  // no pitch list: carries every pitch
  EXPECT_TRUE(model::is_full_tie_continuation(d, second));
  d.event_mut("cl_1_1")->pitches.clear();
  d.ties.pop_back();
  EXPECT_FALSE(model::is_full_tie_continuation(d, *d.event("cl_1_1")));
}

model::Span pedal(std::string id, std::string from, std::string from_edge, std::string to, json::Value args = json::Object{}) {
  return model::Span{std::move(id), "pedal", {std::move(from), std::move(from_edge)}, {std::move(to), "end"}, std::move(args)};
}

TEST(Pedals, ChangesWhereOneLineEndsAndTheNextBegins) {
  Document d = wind_duo();
  const model::Span first = pedal("p1", "fl_1_0", "start", "fl_1_0");
  struct Case {
    model::Span next;
    bool change;
  };
  const Case cases[] = {
      {pedal("p2", "fl_1_1", "start", "fl_2_0"), true},
      {pedal("p2", "fl_1_0", "end", "fl_2_0"), true},
      {pedal("p1", "fl_1_1", "start", "fl_2_0"), false},  // the same line
      {pedal("p2", "fl_1_1", "start", "fl_2_0", json::Object{{"type", "sostenuto"}}), false},
      {pedal("p2", "fl_1_1", "start", "fl_2_0", json::Object{{"style", "sign"}}), false},
      {pedal("p2", "fl_1_1", "start", "fl_2_0", json::Object{{"style", "line"}, {"type", "sustain"}}), true},
      {pedal("p2", "cl_1_1", "start", "cl_2_0"), false},  // another staff
      {pedal("p2", "fl_2_0", "start", "fl_2_1"), false},
      {pedal("p2", "gone", "start", "fl_2_1"), false},
  };
  for (const auto& c : cases) EXPECT_EQ(model::pedal_change(first, c.next, d), c.change) << c.next.start.event_id;
  model::Span ottava = first;
  ottava.kind = "ottava";
  EXPECT_FALSE(model::pedal_change(ottava, cases[0].next, d));
}

TEST(SlashRegions, EitherOrderOfBarsCoversTheSameEvents) {
  Document d = wind_duo();
  model::SlashRegion forward;
  forward.id = "sr";
  forward.staff_id = "s_cl";
  forward.start_measure_id = "m2";
  forward.end_measure_id = "m3";
  model::SlashRegion reversed = forward;
  std::swap(reversed.start_measure_id, reversed.end_measure_id);
  const auto ids = [&](const model::SlashRegion& region) {
    std::vector<std::string> out;
    for (const model::Event* e : model::slash_region_events(d, region)) out.push_back(e->id);
    return out;
  };
  const std::vector<std::string> expected = {"cl_2_0", "cl_2_1", "cl_3_0", "cl_3_1"};
  EXPECT_EQ(ids(forward), expected);
  EXPECT_EQ(ids(reversed), expected);
  model::SlashRegion missing = forward;
  missing.end_measure_id = "gone";
  EXPECT_TRUE(ids(missing).empty());

  d.slash_regions.push_back(reversed);
  EXPECT_TRUE(model::slash_silent(d, "cl_3_1"));
  EXPECT_FALSE(model::slash_silent(d, "cl_4_0"));
  EXPECT_FALSE(model::slash_silent(d, "fl_2_0"));
}

}  // namespace
