// Printed bar numbers (pickups, movements, timing tracks), rehearsal letters,
// barline styles and their pruning, and the MusicXML and SMuFL name tables.

#include <fmt/format.h>
#include <gtest/gtest.h>

#include "fixture.h"
#include "model/bar_numbers.h"
#include "model/measure_clock.h"

namespace {

using lookups_fixture::bar;
using lookups_fixture::event;
using lookups_fixture::piano_score;
using lookups_fixture::time_sig;
using lookups_fixture::tracks_score;
using model::BarStyle;
using Numbers = std::map<std::string, std::uint32_t>;

// Each question asked without and with an installed measure clock.
template <class F>
void both_ways(const model::Document& d, F&& check) {
  check("no clock");
  auto scope = model::measure_clock_scope(d);
  check("clock");
}

TEST(PrintedBarNumbers, PickupBars) {
  model::Document d = piano_score();
  d.measures.front().duration = {1, 4};
  both_ways(d, [&](const char* how) {
    EXPECT_EQ(model::printed_bar_numbers(d), (Numbers{{"m1", 0}, {"m2", 1}, {"m3", 2}})) << how;
  });
  d.deliberate_irregular_ids = {"m1"};
  EXPECT_EQ(model::printed_bar_numbers(d), (Numbers{{"m1", 1}, {"m2", 2}, {"m3", 3}}));
  // A short bar later in the score is no pickup; a 3/4 bar under 3/4 is full.
  d = piano_score();
  d.measures[1].duration = {1, 4};
  EXPECT_EQ(model::printed_bar_numbers(d), (Numbers{{"m1", 1}, {"m2", 2}, {"m3", 3}}));
  d = piano_score();
  d.time_signatures = {time_sig("m1", 3, 4)};
  d.measures.front().duration = {3, 4};
  EXPECT_EQ(model::printed_bar_numbers(d).at("m1"), 1u);
  // Without a time signature a full bar is 4/4; a numerator of 0 makes no pickup.
  d.time_signatures.clear();
  EXPECT_EQ(model::printed_bar_numbers(d).at("m1"), 0u);
  d.time_signatures = {time_sig("m1", 0, 4)};
  EXPECT_EQ(model::printed_bar_numbers(d).at("m1"), 1u);
}

TEST(PrintedBarNumbers, MovementsRestartTheCount) {
  model::Document d = piano_score(5);
  d.measure_grids = {model::MeasureGrid{"g1", {"m1", "m2"}}, model::MeasureGrid{"g2", {"m3", "m4", "m5"}}};
  d.movements = {model::Movement{.id = "I", .order = 1, .measure_grid_id = "g1"},
                 model::Movement{.id = "II", .order = 2, .measure_grid_id = "g2"}};
  EXPECT_EQ(model::printed_bar_numbers(d), (Numbers{{"m1", 1}, {"m2", 2}, {"m3", 1}, {"m4", 2}, {"m5", 3}}));
  // The second movement opens with a pickup.
  d.measures[2].duration = {1, 2};
  EXPECT_EQ(model::printed_bar_numbers(d), (Numbers{{"m1", 1}, {"m2", 2}, {"m3", 0}, {"m4", 1}, {"m5", 2}}));
  // Bars of two movements mixed in order restart at every change.
  d = piano_score(4);
  d.measure_grids = {model::MeasureGrid{"g1", {"m1", "m3"}}, model::MeasureGrid{"g2", {"m2", "m4"}}};
  d.movements = {model::Movement{.id = "I", .order = 1, .measure_grid_id = "g1"},
                 model::Movement{.id = "II", .order = 2, .measure_grid_id = "g2"}};
  EXPECT_EQ(model::printed_bar_numbers(d), (Numbers{{"m1", 1}, {"m2", 1}, {"m3", 1}, {"m4", 1}}));
}

TEST(PrintedBarNumbers, DuplicateIdsKeepTheirFirstNumber) {
  model::Document d = piano_score();
  d.measures.push_back(bar("m2", 4));
  EXPECT_EQ(model::printed_bar_numbers(d), (Numbers{{"m1", 1}, {"m2", 2}, {"m3", 3}}));
}

TEST(PrintedBarNumbers, TimingTracksNumberIndependently) {
  model::Document d = tracks_score();
  EXPECT_EQ(model::printed_bar_numbers(d), (Numbers{{"a1", 1}, {"a2", 2}, {"a3", 3}, {"b1", 1}, {"b2", 2}}));
  // An id missing from the measures is skipped without a gap.
  d.timing_tracks[0].measure_ids = {"a1", "ghost", "a2", "a3"};
  EXPECT_EQ(model::printed_bar_numbers(d).at("a2"), 2u);
  // A short first bar of a track is its pickup.
  d.measures[3].duration = {1, 4};
  EXPECT_EQ(model::printed_bar_numbers(d).at("b1"), 0u);
  EXPECT_EQ(model::printed_bar_numbers(d).at("b2"), 1u);
}

TEST(BarNumberSchemes, LayoutWithoutEntryNumbersEverySystem) {
  model::Document d = piano_score();
  EXPECT_EQ(model::bar_number_scheme_of(d, "layout_score"), model::BarNumberScheme{model::bar_number_scheme::EverySystem{}});
  d.layout_bar_number_schemes["layout_score"] = model::bar_number_scheme::EveryN{5};
  EXPECT_EQ(model::bar_number_scheme_of(d, "layout_score"), model::BarNumberScheme{model::bar_number_scheme::EveryN{5}});
}

TEST(RehearsalMarks, Letters) {
  const std::pair<std::uint64_t, const char*> cases[] = {{0, "A"},   {25, "Z"},  {26, "AA"}, {27, "AB"},
                                                         {51, "AZ"}, {52, "BA"}, {701, "ZZ"}, {702, "AAA"}};
  for (const auto& [index, letters] : cases) EXPECT_EQ(model::rehearsal_letters(index), letters) << index;
}

model::RehearsalMark mark(std::string id, std::string event_id, std::string label = "auto") {
  return model::RehearsalMark{std::move(id), model::Anchor{std::move(event_id), "start"}, std::move(label)};
}

TEST(RehearsalMarks, AutomaticLabelsFollowTimeThenId) {
  model::Document d = piano_score(10);
  // e1 at 0, e3 at 2, e5 at 4, e9 at 8 (one 4/4 bar per whole note).
  d.rehearsal_marks = {mark("r8", "e9"), mark("r0", "e1"), mark("r4", "e5")};
  const auto labels = [&] {
    std::vector<std::string> out;
    for (const auto& m : d.rehearsal_marks) out.push_back(model::rehearsal_label(d, m));
    return out;
  };
  both_ways(d, [&](const char* how) { EXPECT_EQ(labels(), (std::vector<std::string>{"C", "A", "B"})) << how; });
  d.rehearsal_marks.push_back(mark("r2", "e3"));
  EXPECT_EQ(labels(), (std::vector<std::string>{"D", "A", "C", "B"}));
  // Same time: lettered by id; a written label stays as it is.
  d.rehearsal_marks = {mark("rb", "e1"), mark("ra", "f1"), mark("fixed", "e1", "Coda")};
  EXPECT_EQ(labels(), (std::vector<std::string>{"B", "A", "Coda"}));
  // A mark whose anchor has no time is not lettered and reads A.
  d.rehearsal_marks = {mark("r0", "e1"), mark("lost", "nowhere"), mark("r1", "e2")};
  EXPECT_EQ(labels(), (std::vector<std::string>{"A", "A", "B"}));
}

TEST(RehearsalMarks, TwentySeventhMarkReadsAA) {
  model::Document d = piano_score(27);
  for (int b = 1; b <= 27; ++b) d.rehearsal_marks.push_back(mark(fmt::format("r{}", 100 + b), fmt::format("e{}", b)));
  EXPECT_EQ(model::rehearsal_label(d, d.rehearsal_marks.back()), "AA");
}

TEST(RehearsalMarks, VariantCopyShowsItsSourceLetter) {
  model::Document d = piano_score(4);
  d.rehearsal_marks = {mark("x", "e1"), mark("y", "e3"), mark("copy", "e2")};
  model::Variant v;
  v.record_id_mapping = {{"rehearsal:y", "copy"}, {"rehearsal:unknown", "x"}};
  d.variants.push_back(v);
  // The copy is not lettered itself (else "y" would be C) and shows y's letter.
  EXPECT_EQ(model::rehearsal_label(d, d.rehearsal_marks[2]), "B");
  EXPECT_EQ(model::rehearsal_label(d, d.rehearsal_marks[1]), "B");
  // A key naming no mark of the document neither hides nor sources a mark.
  EXPECT_EQ(model::rehearsal_label(d, d.rehearsal_marks[0]), "A");
}

TEST(Barlines, RepeatsAndStyles) {
  model::Document d = piano_score(4);
  d.repeats = {model::RepeatMark{"m1", "end"}, model::RepeatMark{"m3", "start"}};
  both_ways(d, [&](const char* how) {
    EXPECT_TRUE(model::closes_on_repeat(d, "m1")) << how;
    EXPECT_TRUE(model::closes_on_repeat(d, "m2")) << how;  // followed by a start repeat
    EXPECT_FALSE(model::closes_on_repeat(d, "m3")) << how;
    EXPECT_FALSE(model::closes_on_repeat(d, "m4")) << how;
  });
  d.barlines = {model::BarlineMark{"m2", BarStyle::Dashed, {"s2"}}, model::BarlineMark{"m2", BarStyle::Double, {}}};
  EXPECT_EQ(model::barline_style(d, "m2"), BarStyle::Dashed);
  EXPECT_EQ(model::barline_style_on(d, "m2", "s1"), BarStyle::Double);
  EXPECT_EQ(model::barline_style_on(d, "m2", "s2"), BarStyle::Dashed);
  EXPECT_EQ(model::barline_style(d, "m4"), std::nullopt);
  EXPECT_EQ(model::barline_style_on(d, "m4", "s1"), std::nullopt);
}

TEST(Barlines, PruningAfterEdits) {
  model::Document d = piano_score(4);
  d.staffs.push_back(model::Staff{"s9", "a1", "treble"});
  d.barlines = {
      model::BarlineMark{"m1", BarStyle::Dashed, {"s9"}},        // its only staff goes
      model::BarlineMark{"m1", BarStyle::Double, {}},            // on an orphaned bar: pruned too
      model::BarlineMark{"m2", BarStyle::Final, {}},             // final in the middle stays
      model::BarlineMark{"m3", BarStyle::Heavy, {"gone", "s1"}},  // loses a staff id, stays
      model::BarlineMark{"m4", BarStyle::Final, {}},             // final on the last bar goes
      model::BarlineMark{"ghost", BarStyle::Dotted, {}},         // names no bar
  };
  d.staffs.pop_back();
  EXPECT_EQ(model::prune_barline_styles(d), (std::vector<std::string>{"m1", "m1", "m4", "ghost"}));
  EXPECT_EQ(d.barlines, (std::vector<model::BarlineMark>{model::BarlineMark{"m2", BarStyle::Final, {}},
                                                         model::BarlineMark{"m3", BarStyle::Heavy, {"s1"}}}));
  // A barline on a bar that closes on a repeat is the repeat's.
  d.repeats = {model::RepeatMark{"m3", "start"}};
  EXPECT_EQ(model::prune_barline_styles(d), (std::vector<std::string>{"m2"}));
}

TEST(Barlines, FinalBarsOfTimingTracks) {
  model::Document d = tracks_score();
  d.barlines = {model::BarlineMark{"a3", BarStyle::Final, {}}, model::BarlineMark{"b1", BarStyle::Final, {}},
                model::BarlineMark{"b2", BarStyle::Final, {}}};
  EXPECT_EQ(model::prune_barline_styles(d), (std::vector<std::string>{"a3", "b2"}));
  ASSERT_EQ(d.barlines.size(), 1u);
  EXPECT_EQ(d.barlines.front().measure_id, "b1");
}

TEST(NameTables, BarStylesInMusicXml) {
  const std::pair<BarStyle, const char*> table[] = {
      {BarStyle::Single, "regular"},  {BarStyle::Double, "light-light"}, {BarStyle::Final, "light-heavy"},
      {BarStyle::Heavy, "heavy"},     {BarStyle::HeavyHeavy, "heavy-heavy"}, {BarStyle::Dashed, "dashed"},
      {BarStyle::Dotted, "dotted"},   {BarStyle::Short, "short"},        {BarStyle::Tick, "tick"},
      {BarStyle::None, "none"}};
  for (const auto& [style, name] : table) {
    EXPECT_EQ(model::bar_style_musicxml(style), name);
    EXPECT_EQ(model::bar_style_from_musicxml(name), style) << name;
  }
  EXPECT_EQ(model::bar_style_from_musicxml("Regular"), std::nullopt);
  EXPECT_EQ(model::bar_style_from_musicxml(""), std::nullopt);
}

TEST(NameTables, FermataGlyphs) {
  struct Case {
    std::optional<std::string_view> shape;
    bool inverted;
    std::optional<std::string_view> glyph;
  };
  const Case cases[] = {
      {std::nullopt, false, "fermataAbove"},      {"", true, "fermataBelow"},
      {" normal ", false, "fermataAbove"},        {"  angled\t", true, "fermataShortBelow"},
      {"square", false, "fermataLongAbove"},      {"double-angled", true, "fermataVeryShortBelow"},
      {"double-square", false, "fermataVeryLongAbove"}, {"double-dot", true, "fermataLongHenzeBelow"},
      {"half-curve", false, "fermataShortHenzeAbove"},  {"curlew", true, "curlewSign"},
      {"Angled", false, std::nullopt},            {"wedge", true, std::nullopt},
  };
  for (const auto& c : cases)
    EXPECT_EQ(model::fermata_smufl_glyph(c.shape, c.inverted), c.glyph) << c.shape.value_or("(none)");
}

TEST(NameTables, Ornaments) {
  using model::OrnamentKind;
  EXPECT_EQ(model::ornament_musicxml_xml(OrnamentKind::TrillMark), "<trill-mark/>");
  EXPECT_EQ(model::ornament_musicxml_xml(OrnamentKind::Haydn), "<haydn/>");
  EXPECT_EQ(model::ornament_musicxml_xml(OrnamentKind::DoubleMordent), "<inverted-mordent long=\"yes\"/>");
  EXPECT_EQ(model::ornament_from_musicxml_tag("inverted-mordent"), OrnamentKind::InvertedMordent);
  EXPECT_EQ(model::ornament_from_musicxml_tag("double-mordent"), OrnamentKind::DoubleMordent);
  EXPECT_EQ(model::ornament_from_musicxml_tag("vertical-turn"), OrnamentKind::VerticalTurn);
  EXPECT_EQ(model::ornament_from_musicxml_tag("Turn"), std::nullopt);
  EXPECT_EQ(model::ornament_from_musicxml_tag("<turn/>"), std::nullopt);
}

}  // namespace
