// Describing a pinned object for its orphaned pin: kind, label, bar, offset
// and assignment, by the table the id is found in first.

#include <optional>

#include <gtest/gtest.h>

#include "command/pin_last_known.h"
#include "small_score.h"

namespace {

using road_test::add;
using road_test::note;

model::Document marked_score() {
  model::Document doc = road_test::two_staves();
  add(doc, note("n1", "v1", "m2", {3, 8}));
  add(doc, note("ch1", "v1", "m1", {0, 1}, {1, 4}, {pitch::Pitch::natural('C', 4), pitch::Pitch::natural('E', 4)}));
  add(doc, road_test::rest("r1", "v2", "m1", {1, 2}));
  add(doc, note("lost_voice", "v9", "m1", {0, 1}));
  doc.dynamics = {model::DynamicMark{"dyn1", "mf", "n1"}, model::DynamicMark{"dyn_blank", " \u3000 ", "n1"}};
  model::ChordSymbol chord;
  chord.id = "cs1";
  chord.anchor = model::Anchor{"n1", "before"};
  chord.text = "Am7";
  doc.chords = {chord};
  doc.texts = {model::TextObject{"t1", model::Anchor{"ch1", "start"}, "", "dolce", true}};
  doc.rehearsal_marks = {model::RehearsalMark{"rm1", model::Anchor{"n1", "start"}, "B"}};
  doc.slurs = {model::Slur{"sl1", "ch1", "n1"}};
  doc.ties = {model::Tie{"ti1", "r1", "n1"}};
  doc.articulations = {model::Articulation{"ar1", "strong-accent", "n1"}};
  doc.ornaments = {model::Ornament{"or1", model::OrnamentKind::InvertedMordent, "n1", {}, {}}};
  doc.lyrics = {model::LyricSyllable{"ly1", "verse1", "n1", "la", "single", false}};
  doc.spans = {model::Span{"sp1", "hairpin", model::Anchor{"ch1", "start"}, model::Anchor{"n1", "end"}, {}},
               model::Span{"sp_gone", "pedal", model::Anchor{"nowhere", "start"}, model::Anchor{"n1", "end"}, {}}};
  return doc;
}

struct Case {
  const char* id;
  const char* expected;  // compact JSON, or nullptr for none
};

TEST(PinLastKnown, DescribesEachKindOfObject) {
  const model::Document doc = marked_score();
  const Case cases[] = {
      {"n1", R"({"assignment_id":"a1","kind":"note","measure_id":"m2","offset":{"d":8,"n":3}})"},
      {"ch1", R"({"assignment_id":"a1","kind":"chord","measure_id":"m1","offset":{"d":1,"n":0}})"},
      {"r1", R"({"assignment_id":"a2","kind":"rest","measure_id":"m1","offset":{"d":2,"n":1}})"},
      {"dyn1", R"({"assignment_id":"a1","kind":"dynamic","label":"mf","measure_id":"m2","offset":{"d":8,"n":3}})"},
      // A label of Unicode blanks only is left out.
      {"dyn_blank", R"({"assignment_id":"a1","kind":"dynamic","measure_id":"m2","offset":{"d":8,"n":3}})"},
      {"cs1", R"({"assignment_id":"a1","kind":"chord symbol","label":"Am7","measure_id":"m2","offset":{"d":8,"n":3}})"},
      {"t1", "{\"assignment_id\":\"a1\",\"kind\":\"text\",\"label\":\"\u201Cdolce\u201D\",\"measure_id\":\"m1\","
             "\"offset\":{\"d\":1,\"n\":0}}"},
      {"rm1", R"({"assignment_id":"a1","kind":"rehearsal mark","label":"B","measure_id":"m2","offset":{"d":8,"n":3}})"},
      {"sl1", R"({"assignment_id":"a1","kind":"slur","measure_id":"m1","offset":{"d":1,"n":0}})"},
      {"ti1", R"({"assignment_id":"a2","kind":"tie","measure_id":"m1","offset":{"d":2,"n":1}})"},
      {"ar1", R"({"assignment_id":"a1","kind":"articulation","label":"strong accent","measure_id":"m2","offset":{"d":8,"n":3}})"},
      {"or1", R"({"assignment_id":"a1","kind":"ornament","label":"inverted mordent","measure_id":"m2","offset":{"d":8,"n":3}})"},
      {"ly1", "{\"assignment_id\":\"a1\",\"kind\":\"lyric\",\"label\":\"\u201Cla\u201D\",\"measure_id\":\"m2\","
              "\"offset\":{\"d\":8,\"n\":3}}"},
      {"sp1", R"({"assignment_id":"a1","kind":"hairpin","measure_id":"m1","offset":{"d":1,"n":0}})"},
      // The event's voice is missing: no assignment, still described.
      {"lost_voice", R"({"assignment_id":null,"kind":"note","measure_id":"m1","offset":{"d":1,"n":0}})"},
      {"sp_gone", nullptr},  // the anchor event does not exist
      {"nothing", nullptr},
  };
  for (const Case& c : cases) {
    const std::optional<json::Value> got = command::pin_last_known(doc, c.id);
    if (!c.expected) {
      EXPECT_FALSE(got.has_value()) << c.id;
      continue;
    }
    ASSERT_TRUE(got.has_value()) << c.id;
    EXPECT_EQ(road_test::text_of(*got), c.expected) << c.id;
  }
}

TEST(PinLastKnown, EventsAreSearchedBeforeMarks) {
  model::Document doc = marked_score();
  doc.dynamics.push_back(model::DynamicMark{"n1", "pp", "ch1"});
  const auto got = command::pin_last_known(doc, "n1");
  ASSERT_TRUE(got);
  EXPECT_EQ(got->get("kind")->as_string(), "note");
}

}  // namespace
