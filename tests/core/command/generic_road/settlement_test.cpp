#include <gtest/gtest.h>

#include "command/fail.h"
#include "road_fixture.h"

namespace {

using namespace road_fixture;

class Settlement : public RoadTest {
 protected:
  void SetUp() override {
    body("delete_event", [](model::Document& d, const json::Value& c) {
      std::string id = text_of(c, "event_id");
      erase_event(d, id);
      return applied({id});
    });
  }
};

const json::Value* issue_with(const json::Value& result, std::string_view code) {
  if (const json::Value* issues = result.get("issues"); issues && issues->is_array())
    for (const auto& issue : issues->as_array())
      if (text_of(issue, "code") == code) return &issue;
  return nullptr;
}

json::Value delete_command(std::string_view id) {
  return json::Value(json::Object{{"type", json::Value("delete_event")}, {"event_id", json::Value(id)}});
}

TEST_F(Settlement, DeletingACuesStartEventOrphansTheCue) {
  model::Document d = score();
  d.cues.push_back(cue("cue1", "Flute cue", {"e10", "start"}, {"e11", "end"}));
  d.cues.push_back(cue("cue2", "Other", {"e20", "start"}, {"e21", "end"}));

  json::Value r = Road{}.run(d, delete_command("e10"));
  ASSERT_EQ(text_of(r, "status"), "applied") << error_message(r);
  EXPECT_EQ(ids_of(r, "affected_ids"), (std::vector<std::string>{"e10", "cue1"}));
  ASSERT_EQ(d.cues.size(), 1u);
  EXPECT_EQ(d.cues[0].id, "cue2");

  const json::Value* issue = issue_with(r, "orphan_cue");
  ASSERT_NE(issue, nullptr);
  // An item's details sit beside its code.
  EXPECT_EQ(
      *issue,
      parsed(
          R"({"code":"orphan_cue","cue_id":"cue1","reason":"source_notes_deleted","last_contents":{"label":"Flute cue",)"
          R"("source_assignment_id":"a1","target_layout_id":"L1","start":{"event_id":"e10","edge":"start"},)"
          R"("end":{"event_id":"e11","edge":"end"}}})"));
}

TEST_F(Settlement, AnEditThatLeavesTheEventsAloneOrphansNothing) {
  body("retitle", [](model::Document& d, const json::Value&) {
    d.title = "New";
    return applied();
  });
  model::Document d = score();
  // Anchored on an event the score never had: not this command's doing.
  d.cues.push_back(cue("cue1", "Old", {"e_never", "start"}, {"e11", "end"}));
  json::Value r = Road{}.run(d, "retitle");
  ASSERT_EQ(text_of(r, "status"), "applied") << error_message(r);
  EXPECT_EQ(d.cues.size(), 1u);
  EXPECT_TRUE(issue_codes(r).empty());
}

TEST_F(Settlement, OrphanedCueSourceIsLabelledByItsInstrument) {
  struct Case {
    std::string assignment;
    std::string display_name;
    std::string label;
  };
  for (const Case& c : {Case{"a1", "Guitar", "Guitar cue source"}, Case{"a1", "  ", "instrument_guitar cue source"},
                        Case{"gone", "Guitar", "unnamed instrument cue source"}}) {
    model::Document d = score();
    d.assignments[0].instrument.display_name = c.display_name;
    d.cue_sources.push_back(model::CueSource{"src1", c.assignment, "L1", {"e12", "start"}, {"e13", "end"}, 0});
    json::Value r = Road{}.run(d, delete_command("e13"));
    ASSERT_EQ(text_of(r, "status"), "applied") << c.label << " " << error_message(r);
    EXPECT_TRUE(d.cue_sources.empty());
    const json::Value* issue = issue_with(r, "orphan_cue");
    ASSERT_NE(issue, nullptr);
    const json::Value& details = *issue;
    EXPECT_EQ(text_of(details, "cue_source_id"), "src1");
    EXPECT_EQ(text_of(*details.get("last_contents"), "label"), c.label);
    EXPECT_EQ(ids_of(r, "affected_ids"), (std::vector<std::string>{"e13", "src1"}));
  }
}

TEST_F(Settlement, SpanOverADeletedEventIsReportedWithItsLastContents) {
  model::Document d = score();
  d.spans.push_back(model::Span{"sp1", "ottava", {"e20", "start"}, {"e22", "end"}, parsed(R"({"shift":8})")});
  json::Value r = Road{}.run(d, delete_command("e22"));
  ASSERT_EQ(text_of(r, "status"), "applied") << error_message(r);
  const json::Value* issue = issue_with(r, "orphan_span");
  ASSERT_NE(issue, nullptr);
  EXPECT_EQ(
      *issue,
      parsed(
          R"({"code":"orphan_span","span_id":"sp1","kind":"ottava","reason":"endpoint_deleted","last_contents":{"id":"sp1",)"
          R"("kind":"ottava","start":{"event_id":"e20","edge":"start"},"end":{"event_id":"e22","edge":"end"},)"
          R"("args":{"shift":8}}})"));
  EXPECT_EQ(ids_of(r, "affected_ids"), (std::vector<std::string>{"e22", "sp1"}));
}

TEST_F(Settlement, RecordsOverLostMeasuresAndStavesGo) {
  body("drop_bar_two", [](model::Document& d, const json::Value&) {
    for (const char* id : {"e20", "e21", "e22", "e23"}) erase_event(d, id);
    std::erase_if(d.measures, [](const model::Measure& m) { return m.id == "m2"; });
    return applied({"m2"});
  });
  model::Document d = score();
  d.pass_overrides.push_back(model::PassOverride{"po_gone", "a1", "m1", "m2", {1}, model::pass_effect::Tacet{}});
  d.pass_overrides.push_back(model::PassOverride{"po_kept", "a1", "m1", "m1", {1}, model::pass_effect::Tacet{}});
  d.pass_overrides.push_back(
      model::PassOverride{"po_alt", "a1", "m1", "m1", {2}, model::pass_effect::Variant{"missing_alternative"}});
  d.divisi.push_back(model::DivisiRegion{"dv_gone", "s1", "m2", "m2", false});
  d.divisi.push_back(model::DivisiRegion{"dv_kept", "s1", "m1", "m1", false});

  json::Value r = Road{}.run(d, "drop_bar_two");
  ASSERT_EQ(text_of(r, "status"), "applied") << error_message(r);
  EXPECT_EQ(ids_of(r, "affected_ids"), (std::vector<std::string>{"m2", "po_gone", "po_alt", "dv_gone"}));
  ASSERT_EQ(d.pass_overrides.size(), 1u);
  EXPECT_EQ(d.pass_overrides[0].id, "po_kept");
  ASSERT_EQ(d.divisi.size(), 1u);
  EXPECT_EQ(d.divisi[0].id, "dv_kept");
}

TEST_F(Settlement, TheBodyCannotChangeThePreviewCommandIds) {
  body("forge_previews", [](model::Document& d, const json::Value&) {
    d.preview_set.insert("forged");
    d.title = "changed";
    return applied();
  });
  model::Document d = score();
  d.preview_set.insert("earlier");
  json::Value r = Road{}.run(d, "forge_previews");
  ASSERT_EQ(text_of(r, "status"), "applied") << error_message(r);
  EXPECT_EQ(d.preview_set.size(), 1u);
  EXPECT_TRUE(d.preview_set.contains("earlier"));
}

TEST_F(Settlement, BodyFailureAnswersAndLeavesTheDocumentAlone) {
  body("refuse", [](model::Document& d, const json::Value&) -> command::Outcome {
    d.title = "half done";
    return command::fail("missing_target", "event x does not exist");
  });
  model::Document d = score();
  const model::Document before = d;
  json::Value r = Road{}.run(d, "refuse");
  EXPECT_EQ(text_of(r, "status"), "rejected");
  EXPECT_EQ(error_code(r), "missing_target");
  EXPECT_EQ(d, before);

  r = Road{}.run(d, "never_registered");
  EXPECT_EQ(error_code(r), "unsupported_command");
  EXPECT_EQ(d, before);
}

}  // namespace
