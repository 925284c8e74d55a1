// Chord symbols after an edit: left alone, re-homed, or removed and filed as
// "orphan_chord_symbol" items, with the removed ids in step order.

#include <gtest/gtest.h>

#include "command/chord_seam.h"
#include "model/chords_json.h"
#include "records/api.h"
#include "small_score.h"

namespace {

using road_test::add;
using road_test::note;
using road_test::text_of;

model::ChordSymbol chord(std::string id, std::string event_id, std::string text) {
  model::ChordSymbol c;
  c.id = std::move(id);
  c.anchor = model::Anchor{std::move(event_id), "before"};
  c.text = std::move(text);
  c.visible = true;
  return c;
}

model::Document with_chord_on_e1() {
  model::Document doc = road_test::two_staves();
  add(doc, note("e1", "v1", "m1", {0, 1}));
  add(doc, note("e2", "v1", "m1", {1, 4}));
  doc.chords = {chord("c1", "e1", "C7")};
  return doc;
}

TEST(ChordSeam, AnchorsThatHoldChangeNothing) {
  const model::Document before = with_chord_on_e1();
  model::Document after = before;
  EXPECT_TRUE(command::chord_seam(before, after).empty());
  EXPECT_EQ(after, before);
}

TEST(ChordSeam, ChordPlacedFromTheDocumentBeforeIsRehomedNotReported) {
  const model::Document before = with_chord_on_e1();
  model::Document after = before;
  road_test::remove_event(after, "e1");
  add(after, note("e9", "v1", "m1", {0, 1}));  // the replacement at the same time
  after.chords[0].text = "C9";                  // the same edit retyped the symbol
  EXPECT_TRUE(command::chord_seam(before, after).empty());
  ASSERT_EQ(after.chords.size(), 1u);
  EXPECT_EQ(after.chords[0].anchor.event_id, "e9");
  EXPECT_EQ(after.chords[0].text, "C9");
  EXPECT_TRUE(after.proofreading_items.empty());
}

TEST(ChordSeam, ChordThatRehomingCannotPlaceIsReportedWithTheOrphanDetail) {
  const model::Document before = with_chord_on_e1();
  model::Document after = before;
  road_test::remove_event(after, "e1");  // nothing else sounds at 0 on s1
  EXPECT_EQ(command::chord_seam(before, after), (std::vector<std::string>{"c1"}));
  EXPECT_TRUE(after.chords.empty());
  ASSERT_EQ(after.proofreading_items.size(), 1u);
  const auto& item = after.proofreading_items[0];
  EXPECT_EQ(item.code, "orphan_chord_symbol");
  EXPECT_EQ(text_of(item.details.at("chord_id")), "\"c1\"");
  EXPECT_EQ(text_of(item.details.at("reason")), "\"no_event_at_its_time\"");
  EXPECT_EQ(text_of(item.details.at("last_contents")),
            R"({"measure_id":"m1","onset":{"d":1,"n":0},"staff_id":"s1","text":"C7"})");
}

TEST(ChordSeam, UnplaceableChordIsRemovedWithItsJsonAndListedBeforeRehomingFailures) {
  const model::Document before = with_chord_on_e1();
  model::Document after = before;
  road_test::remove_event(after, "e1");
  // Added by the edit and anchored on nothing in either document.
  after.chords.push_back(chord("c2", "gone", "F"));
  const model::ChordSymbol lost = after.chords.back();

  EXPECT_EQ(command::chord_seam(before, after), (std::vector<std::string>{"c2", "c1"}));
  EXPECT_TRUE(after.chords.empty());
  ASSERT_EQ(after.proofreading_items.size(), 2u);
  const auto& item = after.proofreading_items[0];
  EXPECT_EQ(item.code, "orphan_chord_symbol");
  EXPECT_EQ(text_of(item.details.at("chord_id")), "\"c2\"");
  EXPECT_EQ(text_of(item.details.at("reason")), "\"anchor_event_missing\"");
  EXPECT_EQ(item.details.at("last_contents"), records::to_value(lost));
  EXPECT_EQ(text_of(after.proofreading_items[1].details.at("chord_id")), "\"c1\"");
}

}  // namespace
