// Barline fermatas, mid-measure barlines, alignments and slurs, and the
// order in which the families are checked.
#include <gtest/gtest.h>

#include "core/persist/ties/fixture.h"
#include "persist/ties.h"

namespace {

using namespace ties_fixture;
using model::Document;

model::BarlineFermata fermata(std::string location, std::optional<std::string> shape, bool inverted = false) {
  return {"f", "m1", "a1", std::move(location), inverted, std::move(shape)};
}

model::MidMeasureBarline mid_bar(std::string measure, Rational offset) {
  return {"b", std::move(measure), offset, model::BarStyle::Double};
}

void bad_tie(Document& d) {
  add(d, {note("x", "m1", "v1", R(0), {P("C", 5)})});
  d.ties.push_back({"t", "x", "gone"});
}
void bad_sustain(Document& d) { d.sustain_ties.push_back({"s", model::SustainTieKind::ArpeggioHold, "gone", "x", {}}); }
void bad_fermata(Document& d) { d.barline_fermatas.push_back(fermata("top", std::nullopt)); }
void bad_mid_bar(Document& d) { d.mid_measure_barlines.push_back(mid_bar("m9", R(0))); }
void bad_title(Document& d) { d.title_halign = "Center"; }
void bad_slur(Document& d) {
  add(d, {rest("r", "m2", "v1", R(0))});
  d.slurs.push_back({"sl", "r", "r"});
}

class Marks : public ::testing::TestWithParam<Case> {};

TEST_P(Marks, GiveTheirAnswer) {
  Document d = score();
  GetParam().build(d);
  EXPECT_EQ(outcome(persist::validate_ties_uncached(d)), GetParam().error);
}

INSTANTIATE_TEST_SUITE_P(
    Table, Marks,
    ::testing::Values(
        Case{"fermata_known_shapes",
             [](Document& d) {
               d.barline_fermatas = {fermata("left", std::nullopt), fermata("right", "angled", true),
                                     fermata("middle", "curlew")};
             },
             ""},
        Case{"fermata_location", [](Document& d) { d.barline_fermatas.push_back(fermata("Left", std::nullopt)); },
             "barline fermata f has invalid location \"Left\""},
        Case{"fermata_location_quoted_escapes",
             [](Document& d) { d.barline_fermatas.push_back(fermata("a\"b\n", std::nullopt)); },
             "barline fermata f has invalid location \"a\\\"b\\n\""},
        Case{"fermata_shape", [](Document& d) { d.barline_fermatas.push_back(fermata("left", "wobbly")); },
             "barline fermata f has unknown shape Some(\"wobbly\")"},
        Case{"mid_bar_at_bar_end", [](Document& d) { d.mid_measure_barlines.push_back(mid_bar("m1", R(1))); }, ""},
        Case{"mid_bar_at_start", [](Document& d) { d.mid_measure_barlines.push_back(mid_bar("m1", R(0))); }, ""},
        Case{"mid_bar_negative", [](Document& d) { d.mid_measure_barlines.push_back(mid_bar("m1", R(-1, 4))); },
             "mid-measure barline b offset outside measure m1"},
        Case{"mid_bar_past_the_end", [](Document& d) { d.mid_measure_barlines.push_back(mid_bar("m2", R(5, 4))); },
             "mid-measure barline b offset outside measure m2"},
        Case{"mid_bar_unknown_measure", bad_mid_bar, "mid-measure barline b names unknown measure m9"},
        Case{"alignments_set_and_unset",
             [](Document& d) {
               d.title_halign = "center";
               d.composer_halign = std::nullopt;
             },
             ""},
        Case{"title_capitalised", bad_title, "title_halign has invalid alignment \"Center\""},
        Case{"composer_middle", [](Document& d) { d.composer_halign = "middle"; },
             "composer_halign has invalid alignment \"middle\""},
        Case{"slur_joins_notes",
             [](Document& d) {
               add(d, {note("x", "m1", "v1", R(0), {P("C", 5)}), note("y", "m2", "v3", R(0), {P("E", 3)})});
               d.slurs.push_back({"sl", "x", "y"});
             },
             ""},
        Case{"slur_to_rest", bad_slur, "slur sl must join notes"},
        Case{"slur_missing_anchor", [](Document& d) { d.slurs.push_back({"sl", "x", "y"}); }, "slur sl must join notes"},
        // Every family later in the order is broken too: the earlier one answers.
        Case{"ties_before_sustain_ties",
             [](Document& d) {
               bad_slur(d), bad_title(d), bad_mid_bar(d), bad_fermata(d), bad_sustain(d), bad_tie(d);
             },
             "tie t has a missing event anchor"},
        Case{"sustain_ties_before_fermatas",
             [](Document& d) { bad_slur(d), bad_title(d), bad_mid_bar(d), bad_fermata(d), bad_sustain(d); },
             "sustain tie s (missing from_event anchor)"},
        Case{"fermatas_before_mid_bars",
             [](Document& d) { bad_slur(d), bad_title(d), bad_mid_bar(d), bad_fermata(d); },
             "barline fermata f has invalid location \"top\""},
        Case{"mid_bars_before_alignments", [](Document& d) { bad_slur(d), bad_title(d), bad_mid_bar(d); },
             "mid-measure barline b names unknown measure m9"},
        Case{"title_before_composer_and_slurs",
             [](Document& d) {
               d.composer_halign = "x";
               bad_slur(d), bad_title(d);
             },
             "title_halign has invalid alignment \"Center\""}),
    [](const auto& info) { return info.param.name; });

}  // namespace
