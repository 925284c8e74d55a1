// Graphics and visual-only sources: the keys a graphic always writes even
// empty, those it leaves out, a "display_only" capability that reads back
// empty, integer widths of positions and pages, and the array form's shortest
// lengths.

#include <gtest/gtest.h>

#include "model/graphics_json.h"
#include "support/record_cases.h"

namespace {

using namespace record_cases;
using model::GraphicObject;
using model::VisualOnlySource;

constexpr std::string_view kBare =
    R"({"id":"g1","kind":"k","glyph_name":"","svg_path":"","anchor_kind":"a","anchor_event_id":"","x":10,"y":-5})";

TEST(GraphicsJson, Graphics) {
  const Case cases[] = {
      {&read_back<GraphicObject>, R"({"id":"g1","kind":"k","anchor_kind":"a","x":10,"y":-5})", kBare},
      {&read_back<GraphicObject>, R"(["g1","k","","","a","",10,-5])", kBare},
      {&read_back<GraphicObject>,
       R"({"id":"g1","kind":"k","anchor_kind":"a","x":10,"y":-5,"page_index":0,"anchor_measure_id":"","description":"",)"
       R"("end_event_id":"","capability":"display_only","provenance":null,"color":"red"})",
       kBare},
      {&read_back<GraphicObject>,
       R"({"id":"g","kind":"svg_path","svg_path":"M0 0","anchor_kind":"region","x":-120,"y":0,"page_index":3,)"
       R"("anchor_measure_id":"m","description":"d","end_event_id":"e2","capability":"interchange",)"
       R"("provenance":{"origin":"user_confirmed","source_digest":"x"}})",
       R"({"id":"g","kind":"svg_path","glyph_name":"","svg_path":"M0 0","anchor_kind":"region","anchor_event_id":"","x":-120,"y":0,)"
       R"("page_index":3,"anchor_measure_id":"m","description":"d","end_event_id":"e2","capability":"interchange",)"
       R"("provenance":{"origin":"user_confirmed","source_digest":"x"}})"},
      {&read_back<GraphicObject>, R"({"id":"g1","anchor_kind":"a","y":-5})", "missing field `kind` at line 1 column 36"},
      {&read_back<GraphicObject>, R"({"id":"g1","kind":"k","anchor_kind":"a","x":10})", "missing field `y` at line 1 column 47"},
      // Positions 2, 3 and 5 default; 4, 6 and 7 do not.
      {&read_back<GraphicObject>, R"(["g1","k","","","a","",1])", "invalid length 7, expected struct GraphicObject with 14 elements at line 1 column 25"},
      {&read_back<GraphicObject>, R"(["g1","k","","","a"])", "invalid length 6, expected struct GraphicObject with 14 elements at line 1 column 20"},
      {&read_back<GraphicObject>, R"(["g1","k","",""])", "invalid length 4, expected struct GraphicObject with 14 elements at line 1 column 16"},
      {&read_back<GraphicObject>, R"(["g1","k"])", "invalid length 4, expected struct GraphicObject with 14 elements at line 1 column 10"},
      {&read_back<GraphicObject>, R"({"id":"g","kind":"k","anchor_kind":"a","x":9223372036854775807,"y":0,"page_index":18446744073709551615})",
       R"({"id":"g","kind":"k","glyph_name":"","svg_path":"","anchor_kind":"a","anchor_event_id":"","x":9223372036854775807,"y":0,"page_index":18446744073709551615})"},
      {&read_back<GraphicObject>, R"({"id":"g","kind":"k","anchor_kind":"a","x":9223372036854775808,"y":0})",
       "invalid value: integer `9223372036854775808`, expected i64 at line 1 column 62"},
      {&read_back<GraphicObject>, R"({"id":"g","kind":"k","anchor_kind":"a","x":2.0,"y":0})", "invalid type: floating point `2.0`, expected i64 at line 1 column 46"},
      {&read_back<GraphicObject>, R"({"id":"g","kind":"k","anchor_kind":"a","x":0,"y":1.5})", "invalid type: floating point `1.5`, expected i64 at line 1 column 52"},
      {&read_back<GraphicObject>, R"({"id":"g","kind":"k","anchor_kind":"a","x":0,"y":0,"page_index":-1})",
       "invalid value: integer `-1`, expected usize at line 1 column 66"},
      {&read_back<GraphicObject>, R"({"id":"g","kind":"k","anchor_kind":"a","x":0,"y":0,"provenance":null,"glyph_name":null})",
       "invalid type: null, expected a string at line 1 column 86"},
      {&read_back<GraphicObject>, R"({"id":"g","kind":"k","anchor_kind":"a","x":0,"y":0,"provenance":{"origin":"o"}})",
       "missing field `source_digest` at line 1 column 78"},
  };
  run(cases);
}

TEST(GraphicsJson, VisualOnlySources) {
  const Case cases[] = {
      {&read_back<VisualOnlySource>, R"(["other-direction","<a/>"])", R"({"source_tag":"other-direction","source_xml":"<a/>"})"},
      {&read_back<VisualOnlySource>, R"({"source_tag":"t","source_xml":"<a>\n\"</a>","source_text":"","pitch_index":null})",
       R"({"source_tag":"t","source_xml":"<a>\n\"</a>"})"},
      {&read_back<VisualOnlySource>, R"(["t","x","s",18446744073709551615])",
       R"({"source_tag":"t","source_xml":"x","source_text":"s","pitch_index":18446744073709551615})"},
      {&read_back<VisualOnlySource>, R"({"source_tag":"t","source_xml":"x","pitch_index":-1})",
       "invalid value: integer `-1`, expected u64 at line 1 column 51"},
      {&read_back<VisualOnlySource>, R"(["t"])", "invalid length 1, expected struct VisualOnlySource with 4 elements at line 1 column 5"},
      {&read_back<VisualOnlySource>, R"({"source_tag":"t","source_xml":"x","pitch_index":null,"pitch_index":2})",
       "duplicate field `pitch_index` at line 1 column 67"},
  };
  run(cases);
}

TEST(GraphicsJson, ReaderFrontEndsAgree) {
  const Agreement cases[] = {
      {&disagreement<GraphicObject>, R"({"id":"g1","kind":"k","anchor_kind":"a","x":10,"y":-5,"capability":"display_only"})"},
      {&disagreement<GraphicObject>, R"(["g","k","s","p","event","e",0,0,2,"m","d","e2","interchange",["o",null,"x",null]])"},
      {&disagreement<GraphicObject>, R"(["g1","k","","","a"])"},
      {&disagreement<GraphicObject>, R"({"id":"g","kind":"k","anchor_kind":"a","x":0,"y":0,"page_index":-1})"},
      {&disagreement<VisualOnlySource>, R"(["t","x"])"},
      {&disagreement<VisualOnlySource>, R"({"source_tag":"t","source_xml":"x","pitch_index":1.0})"},
  };
  run(cases);
}

// A parsed value reads its members in ascending key order, so of two faults
// it names the one whose key sorts first; the text names the first written.
TEST(GraphicsJson, ValueTreeReadsMembersInKeyOrder) {
  const std::string_view text = R"({"id":"g","kind":"k","anchor_kind":"a","x":1.5,"y":0,"glyph_name":null})";
  auto tree = json::parse(text);
  ASSERT_TRUE(tree);
  auto from_tree = records::from_value<GraphicObject>(*tree);
  ASSERT_FALSE(from_tree);
  EXPECT_EQ(from_tree.error().to_string(), "invalid type: null, expected a string");
  EXPECT_EQ(read_back<GraphicObject>(text), "invalid type: floating point `1.5`, expected i64 at line 1 column 46");
  auto missing = json::parse(R"({"y":0,"anchor_kind":"a"})");
  ASSERT_TRUE(missing);
  EXPECT_EQ(records::from_value<GraphicObject>(*missing).error().to_string(), "missing field `id`");
}

TEST(GraphicsJson, RoundTrip) {
  GraphicObject full{"g", "smufl_glyph", "segno", "", "event", "e", -120, 7, 2, "m", "d", "e2", "interchange",
                     model::Provenance::user()};
  round_trip_all(full, GraphicObject{"g", "", "", "", "", "", INT64_MIN, INT64_MAX, 0, "", "", "", "", std::nullopt},
                 VisualOnlySource{"direction-type", "<words>p</words>", "p", 0},
                 VisualOnlySource{"figured-bass", "", "", std::nullopt});
  // "display_only" is the meaning of an empty capability, and is not written.
  GraphicObject display_only = full;
  display_only.capability = "display_only";
  auto back = records::from_json<GraphicObject>(records::to_json(display_only));
  ASSERT_TRUE(back);
  EXPECT_EQ(back->capability, "");
}

}  // namespace
