// set_pitch end to end through the dispatch road with the contract schema:
// answers, stored receipts, retries, previews, the echo and refusals.

#include <gtest/gtest.h>

#include <string>

#include "command/dispatch_road.h"
#include "command/edit_echo.h"
#include "core/command/set_pitch/fixture.h"
#include "core/persist/gate/gate_fixture.h"
#include "json/writer.h"
#include "schema/canonical.h"

namespace {

using pitch_rows_fixture::set_pitch_command;

std::string status_of(const json::Value& r) {
  const json::Value* s = r.get("status");
  return s && s->is_string() ? s->as_string() : "";
}

std::string list_text(const json::Value& r, std::string_view key) {
  const json::Value* v = r.get(key);
  return v ? json::to_compact(*v) : "<absent>";
}

std::string first_error_code(const json::Value& r) {
  const json::Value* errors = r.get("errors");
  if (!errors || !errors->is_array() || errors->as_array().empty()) return "";
  const json::Value* code = errors->as_array().front().get("code");
  return code && code->is_string() ? code->as_string() : "";
}

class SetPitchRoad : public testing::Test {
 protected:
  json::Value dispatch(const json::Value& env) { return command::dispatch_json(live, env, gate_fixture::contract()); }
  json::Value envelope(const json::Value& cmd, std::string_view id = "c1", std::string_view mode = "apply") {
    return command::envelope(id, live.document_id, live.revision, mode, cmd);
  }

  model::Document live = gate_fixture::clean_score();
};

TEST_F(SetPitchRoad, AppliedEditFollowsTheTieAndListsItsChangesOnAnswerAndReceipt) {
  const std::uint64_t rev = live.revision;
  const json::Value r = dispatch(envelope(set_pitch_command("e10_p0", "D", 5)));
  ASSERT_EQ(status_of(r), "applied") << json::to_compact(r);
  EXPECT_EQ(live.revision, rev + 1);
  EXPECT_EQ(list_text(r, "changed_ids"), R"(["e10","e11"])");
  EXPECT_EQ(list_text(r, "created_ids"), "[]");
  EXPECT_EQ(list_text(r, "deleted_ids"), "[]");
  const std::vector<pitch::Pitch> d5{pitch::Pitch{"D", 5, {0, 1}}};
  EXPECT_EQ(live.event("e10")->pitches, d5);
  EXPECT_EQ(live.event("e11")->pitches, d5);
  ASSERT_TRUE(live.receipts.contains("c1"));
  const auto& stored = live.receipts.at("c1").result;
  for (std::string_view key : {"changed_ids", "created_ids", "deleted_ids"})
    EXPECT_EQ(json::to_compact(stored.member(key)), list_text(r, key)) << key;
}

TEST_F(SetPitchRoad, RetryOfTheSameEnvelopeIsAnsweredFromTheReceipt) {
  const json::Value env = envelope(set_pitch_command("e10_p0", "D", 5));
  const json::Value first = dispatch(env);
  ASSERT_EQ(status_of(first), "applied");
  const model::Document after_first = live;
  const json::Value second = dispatch(env);
  EXPECT_EQ(schema::canonical_json(second), schema::canonical_json(first));
  EXPECT_TRUE(live == after_first);
}

TEST_F(SetPitchRoad, SamePitchIsANoOpWithAReceiptAndNoNewRevision) {
  const pitch::Pitch current = live.event("e12")->pitches.at(0);
  const std::uint64_t rev = live.revision;
  const json::Value r = dispatch(envelope(set_pitch_command("e12_p0", current.step, current.octave)));
  EXPECT_EQ(status_of(r), "no_op") << json::to_compact(r);
  EXPECT_EQ(live.revision, rev);
  EXPECT_TRUE(live.receipts.contains("c1"));
}

TEST_F(SetPitchRoad, AppliedPitchEditIsEchoed) {
  const json::Value r = dispatch(envelope(set_pitch_command("e10_p0", "D", 5)));
  ASSERT_EQ(status_of(r), "applied");
  ASSERT_TRUE(command::EDIT_ECHO.has_value());
  const auto& attacks = command::EDIT_ECHO->get("plan")->get("attacks")->as_array();
  EXPECT_GE(attacks.size(), 1u);
  EXPECT_LE(attacks.size(), 8u);
  EXPECT_EQ(attacks.front().get("midi")->as_unsigned(), 74u);  // D5
}

TEST_F(SetPitchRoad, PreviewKeepsARecordAndLeavesTheMusicAlone) {
  const model::Document before = live;
  const json::Value r = dispatch(envelope(set_pitch_command("e10_p0", "D", 5), "c1", "preview"));
  ASSERT_EQ(status_of(r), "preview") << json::to_compact(r);
  EXPECT_TRUE(live.previews.contains("preview_c1"));
  EXPECT_EQ(live.events, before.events);
  EXPECT_EQ(live.revision, before.revision);
  EXPECT_FALSE(command::EDIT_ECHO.has_value());
}

TEST_F(SetPitchRoad, RefusalsLeaveDocumentReceiptsAndPreviewsAsTheyWere) {
  // One receipt and one preview record are there before the refused ones.
  ASSERT_EQ(status_of(dispatch(envelope(set_pitch_command("e10_p0", "D", 5), "c0"))), "applied");
  ASSERT_EQ(status_of(dispatch(envelope(set_pitch_command("e12_p0", "A", 4), "p0", "preview"))), "preview");
  const model::Document before = live;
  struct Case {
    const char* name;
    json::Value env;
  } cases[] = {
      {"stale base revision",
       command::envelope("c2", live.document_id, live.revision - 1, "apply", set_pitch_command("e12_p0", "A", 4))},
      {"future base revision",
       command::envelope("c3", live.document_id, live.revision + 5, "apply", set_pitch_command("e12_p0", "A", 4))},
      {"unknown pitch row", envelope(set_pitch_command("e10_p7", "A", 4), "c4")},
      {"stale preview", command::envelope("c5", live.document_id, live.revision - 1, "preview",
                                          set_pitch_command("e12_p0", "A", 4))},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const json::Value r = dispatch(c.env);
    EXPECT_NE(status_of(r), "applied");
    EXPECT_NE(status_of(r), "preview");
    EXPECT_FALSE(first_error_code(r).empty()) << json::to_compact(r);
    EXPECT_TRUE(live == before);
  }
}

TEST(SetPitchRoadTab, UnplayableFixedStringIsRefusedWithChoices) {
  model::Document live = notation_fixture::tab_score();
  pitch_rows_fixture::tab_position(live, "e10", 0, 1, 8);
  const model::Document before = live;
  const json::Value r = command::dispatch_json(
      live, command::envelope("c1", live.document_id, live.revision, "apply", set_pitch_command("e10_p0", "C", 4)),
      gate_fixture::contract());
  EXPECT_EQ(first_error_code(r), "invalid_relation") << json::to_compact(r);
  EXPECT_TRUE(live == before);
}

TEST(SetPitchRoadTab, PlayableFretFollowsThePitch) {
  model::Document live = notation_fixture::tab_score();
  pitch_rows_fixture::tab_position(live, "e10", 0, 1, 8);
  const json::Value r = command::dispatch_json(
      live, command::envelope("c1", live.document_id, live.revision, "apply", set_pitch_command("e10_p0", "D", 5)),
      gate_fixture::contract());
  ASSERT_EQ(status_of(r), "applied") << json::to_compact(r);
  EXPECT_EQ(live.tab_positions.at(0).fret, 10);
}

}  // namespace
