// Pins of objects that an edit removed: overrides keep a null value, offsets
// become null "nudges" overrides, and pins of objects that were already gone
// or are still live are left alone.

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "json/writer.h"
#include "model/document.h"
#include "paste/orphan_chord.h"
#include "paste/pin_retirement.h"

namespace {

template <class T>
T with_id(std::string id) {
  T record;
  record.id = std::move(id);
  return record;
}

model::Event note(std::string id) {
  model::Event e;
  e.id = std::move(id);
  e.measure_id = "m1";
  e.voice_id = "v1";
  e.duration = {1, 4};
  e.kind = "note";
  return e;
}

model::LayoutOverride pin(std::string id, std::string layout, std::string object) {
  return model::LayoutOverride{std::move(id), std::move(layout), std::move(object), "x_offset", json::Value(3)};
}

model::LayoutOffset nudge(std::string object) { return model::LayoutOffset{std::move(object), 10, -4, {}}; }

// Events e1..e3, dynamic d1, graphic g1, measure m1; layouts L1 and L2.
model::Document pinned() {
  model::Document doc;
  doc.measures = {model::Measure{"m1", 1, {1, 1}}};
  for (const char* id : {"e1", "e2", "e3"}) model::push(doc.events, note(id));
  doc.dynamics = {model::DynamicMark{"d1", "f", "e1"}};
  doc.graphics = {with_id<model::GraphicObject>("g1")};
  doc.layouts = {with_id<model::Layout>("L1"), with_id<model::Layout>("L2")};
  return doc;
}

void drop_event(model::Document& doc, std::string_view id) {
  std::erase_if(doc.events.write(), [&](const model::SharedEvent& e) { return e->id == id; });
}

TEST(OrphanPinId, JoinsLayoutAndObject) {
  EXPECT_EQ(paste::orphan_pin_id("layout_score", "e_7"), "pin_nudges_orphan_layout_score_e_7");
}

TEST(RetirePinsGoneSince, NudgeOfADeletedNoteBecomesANullOverride) {
  model::Document before = pinned();
  before.layouts[0].offsets = {nudge("e1"), nudge("e2")};
  before.layouts[1].offsets = {nudge("e1")};
  model::Document after = before;
  drop_event(after, "e1");
  paste::retire_pins_gone_since(before, after);

  ASSERT_EQ(after.layouts[0].offsets.size(), 1u);
  EXPECT_EQ(after.layouts[0].offsets[0].object_id, "e2");
  EXPECT_TRUE(after.layouts[1].offsets.empty());
  ASSERT_EQ(after.overrides.size(), 2u);
  EXPECT_EQ(after.overrides[0],
            (model::LayoutOverride{"pin_nudges_orphan_L1_e1", "L1", "e1", "nudges", json::Value(nullptr)}));
  EXPECT_EQ(after.overrides[1],
            (model::LayoutOverride{"pin_nudges_orphan_L2_e1", "L2", "e1", "nudges", json::Value(nullptr)}));
}

TEST(RetirePinsGoneSince, ExistingOrphanRecordIsNotAddedTwice) {
  model::Document before = pinned();
  before.layouts[0].offsets = {nudge("e1"), nudge("e1")};
  before.overrides = {pin("pin_nudges_orphan_L1_e1", "L1", "e1")};
  model::Document after = before;
  drop_event(after, "e1");
  paste::retire_pins_gone_since(before, after);

  EXPECT_TRUE(after.layouts[0].offsets.empty());
  ASSERT_EQ(after.overrides.size(), 1u);
  // The record that was there is retired like any override of the object.
  EXPECT_EQ(after.overrides[0].property, "x_offset");
  EXPECT_TRUE(after.overrides[0].value.is_null());
}

TEST(RetirePinsGoneSince, OnlyObjectsLiveBeforeAndGoneAfterAreRetired) {
  model::Document before = pinned();
  before.overrides = {pin("o_e1", "L1", "e1"),       // note deleted by the edit
                      pin("o_gone", "L1", "ghost"),  // gone before the edit
                      pin("o_e2", "L1", "e2"),       // still there
                      pin("o_d1", "L2", "d1"),       // dynamic deleted by the edit
                      pin("o_g1", "L2", "g1"),       // graphics are searched last
                      pin("o_m1", "L2", "m1"),       // measure deleted by the edit
                      pin("o_L1", "L2", "L1")};      // layouts are pin objects too
  before.layouts[0].offsets = {nudge("ghost")};
  model::Document after = before;
  drop_event(after, "e1");
  after.dynamics.clear();
  after.measures.clear();
  paste::retire_pins_gone_since(before, after);

  std::vector<std::string> nulled;
  for (const auto& o : after.overrides)
    if (o.value.is_null()) nulled.push_back(o.id);
  EXPECT_EQ(nulled, (std::vector<std::string>{"o_e1", "o_d1", "o_m1"}));
  EXPECT_EQ(after.overrides.size(), before.overrides.size());
  ASSERT_EQ(after.layouts[0].offsets.size(), 1u);  // the ghost's nudge stays
}

TEST(RetirePinsGoneSince, NothingPinnedOrNothingGoneChangesNothing) {
  model::Document before = pinned();
  model::Document after = before;
  drop_event(after, "e1");
  model::Document expected = after;
  paste::retire_pins_gone_since(before, after);
  EXPECT_EQ(after, expected);

  before.overrides = {pin("o_e2", "L1", "e2")};
  after = before;
  paste::retire_pins_gone_since(before, after);
  EXPECT_EQ(after, before);
}

TEST(PinObjectLive, SearchesEveryPinnableTable) {
  model::Document doc = pinned();
  doc.texts = {with_id<model::TextObject>("t1")};
  doc.spans = {with_id<model::Span>("sp1")};
  doc.sustain_ties = {with_id<model::SustainTie>("st1")};
  for (const char* id : {"e1", "m1", "L2", "d1", "g1", "t1", "sp1", "st1"})
    EXPECT_TRUE(paste::pin_object_live(doc, id)) << id;
  for (const char* id : {"", "v1", "nothing"}) EXPECT_FALSE(paste::pin_object_live(doc, id)) << id;
}

TEST(OrphanChordDetail, KeepsThePlaceAndText) {
  model::ChordPlacement placement;
  placement.chord.id = "c1";
  placement.chord.text = "Bb7";
  placement.staff_id = "s1";
  placement.measure_id = "m3";
  placement.offset = {3, 8};
  EXPECT_EQ(json::to_compact(paste::orphan_chord_detail(placement)),
            R"({"chord_id":"c1","last_contents":{"measure_id":"m3","onset":{"d":8,"n":3},"staff_id":"s1",)"
            R"("text":"Bb7"},"reason":"no_event_at_its_time"})");
}

}  // namespace
