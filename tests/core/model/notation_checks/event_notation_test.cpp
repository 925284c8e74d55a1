// The per-event notation accessors answer from the table alone, with the
// defaults for ids without an entry; the notehead folds in dead notes.

#include <gtest/gtest.h>

#include "fixture.h"
#include "model/event_notation.h"

namespace {

using notation_fixture::score;
using notation_fixture::technique;

TEST(EventNotation, EmptyTableAnswersDefaultsButDeadNotesStillShowX) {
  auto d = score();
  d.guitar_techniques.push_back(technique("gt1", "bend", "e10"));
  d.guitar_techniques.push_back(technique("gt2", "dead_note", "e11"));
  for (const char* id : {"e10", "e11", "nowhere", ""}) {
    SCOPED_TRACE(id);
    EXPECT_FALSE(zudadava::cue_silent(d, id));
    EXPECT_FALSE(zudadava::is_ghost(d, id));
    EXPECT_EQ(zudadava::grace(d, id), nullptr);
    EXPECT_EQ(zudadava::unpitched_display(d, id), nullptr);
    EXPECT_TRUE(zudadava::unpitched_extra(d, id).empty());
  }
  EXPECT_EQ(zudadava::notehead(d, "e11"), "x");
  EXPECT_EQ(zudadava::notehead(d, "e10"), std::nullopt);  // a bend is no dead note
  EXPECT_EQ(zudadava::notehead(d, "e12"), std::nullopt);
}

TEST(EventNotation, EntryAnswersItsOwnFieldsOnly) {
  auto d = score();
  d.event_zudadava["e10"].ghost = true;
  zudadava::EventZudadava drum;
  drum.cue_silent = true;
  drum.unpitched_display = zudadava::UnpitchedDisplay{"E", 4};
  drum.unpitched_extra = {{{"G", 5}, "x"}, {{"A", 4}, std::nullopt}};
  drum.grace.emplace();
  drum.grace->anchor_event_id = "e12";
  d.event_zudadava["e11"] = drum;
  // An entry for an id no event has is answered all the same.
  d.event_zudadava["ghost-only"].ghost = true;

  EXPECT_TRUE(zudadava::is_ghost(d, "e10"));
  EXPECT_FALSE(zudadava::cue_silent(d, "e10"));
  EXPECT_EQ(zudadava::grace(d, "e10"), nullptr);
  EXPECT_EQ(zudadava::unpitched_display(d, "e10"), nullptr);
  EXPECT_TRUE(zudadava::unpitched_extra(d, "e10").empty());

  EXPECT_TRUE(zudadava::cue_silent(d, "e11"));
  EXPECT_FALSE(zudadava::is_ghost(d, "e11"));
  ASSERT_NE(zudadava::grace(d, "e11"), nullptr);
  EXPECT_EQ(zudadava::grace(d, "e11")->anchor_event_id, "e12");
  EXPECT_EQ(*zudadava::unpitched_display(d, "e11"), (zudadava::UnpitchedDisplay{"E", 4}));
  ASSERT_EQ(zudadava::unpitched_extra(d, "e11").size(), 2u);
  EXPECT_EQ(zudadava::unpitched_extra(d, "e11")[1].first.step, "A");
  EXPECT_TRUE(zudadava::is_ghost(d, "ghost-only"));
}

TEST(EventNotation, ExplicitHeadWinsOverDeadNoteOfTheSameEvent) {
  auto d = score();
  d.guitar_techniques.push_back(technique("gt1", "dead_note", "e10"));
  d.guitar_techniques.push_back(technique("gt2", "dead_note", "e12"));
  d.event_zudadava["e10"].notehead = "diamond";
  d.event_zudadava["e11"].ghost = true;  // an entry without a head
  EXPECT_EQ(zudadava::notehead(d, "e10"), "diamond");
  EXPECT_EQ(zudadava::notehead(d, "e11"), std::nullopt);  // the other event's dead note does not count
  EXPECT_EQ(zudadava::notehead(d, "e12"), "x");
}

TEST(EventNotation, MalformedTechniqueValuesAreNotDeadNotes) {
  auto d = score();
  d.guitar_techniques.push_back(json::Value(nullptr));
  json::Object numeric;
  numeric["kind"] = json::Value("dead_note");
  numeric["event_id"] = json::Value(10);
  d.guitar_techniques.push_back(json::Value(std::move(numeric)));
  EXPECT_EQ(zudadava::notehead(d, "e10"), std::nullopt);
  EXPECT_EQ(zudadava::notehead(d, "10"), std::nullopt);
}

}  // namespace
