#include <gtest/gtest.h>

#include "command/preview_assembly.h"
#include "road_fixture.h"

namespace {

using namespace road_fixture;

class Previews : public RetitleRoadTest {
 protected:
  static Road preview(std::string id = "c1") {
    Road r;
    r.command_id = std::move(id);
    r.mode = "preview";
    return r;
  }
};

TEST_F(Previews, APreviewKeepsItsCandidateAndLeavesTheContentAlone) {
  model::Document d = score();
  json::Value r = preview().run(d, retitle("Draft"));
  ASSERT_EQ(text_of(r, "status"), "preview") << error_message(r);
  EXPECT_EQ(text_of(r, "preview_token"), "preview_c1");
  EXPECT_EQ(d.title, "");
  EXPECT_EQ(d.revision, 0u);
  EXPECT_TRUE(d.preview_set.contains("c1"));

  ASSERT_TRUE(d.previews.contains("preview_c1"));
  const auto& record = d.previews.at("preview_c1");
  ASSERT_NE(record.document, nullptr);
  EXPECT_EQ(record.document->title, "Draft");
  EXPECT_TRUE(record.document->previews.empty());
  EXPECT_EQ(record.command_id, "c1");
  EXPECT_EQ(record.document_id, d.document_id);
  EXPECT_EQ(record.command_digest, "digest-1");
  EXPECT_EQ(record.ttl_ms, 1800000u);
  EXPECT_EQ(record.affected_ids, (std::vector<std::string>{"title"}));
  EXPECT_FALSE(record.had_changes);
  EXPECT_EQ(record.scope, parsed(R"({"movement_ids":[],"layout_ids":[],"object_ids":[]})"));
  EXPECT_EQ(r.get("changes"), nullptr);
}

TEST_F(Previews, PreviewingTheSameCommandIdAgainKeepsOnlyTheNewer) {
  model::Document d = score();
  preview().run(d, retitle("First"));
  json::Value r = preview().run(d, retitle("Second"));
  ASSERT_EQ(text_of(r, "status"), "preview") << error_message(r);
  ASSERT_EQ(d.previews.size(), 1u);
  EXPECT_EQ(d.previews.at("preview_c1").document->title, "Second");
}

TEST_F(Previews, ANoOpPreviewRemovesTheEarlierRecordAndRecordsNothing) {
  model::Document d = score();
  d.title = "Same";
  preview().run(d, retitle("Other"));
  ASSERT_TRUE(d.previews.contains("preview_c1"));
  d.preview_set.clear();

  json::Value r = preview().run(d, retitle("Same"));
  EXPECT_EQ(text_of(r, "status"), "no_op");
  EXPECT_EQ(r.get("preview_token"), nullptr);
  EXPECT_TRUE(d.previews.empty());
  EXPECT_TRUE(d.preview_set.empty());
}

TEST_F(Previews, AForcedPreviewInApplyModeKeepsARecordButNotThePreviewId) {
  model::Document d = score();
  Road forced;
  forced.forced_preview = true;
  json::Value r = forced.run(d, retitle("Draft"));
  ASSERT_EQ(text_of(r, "status"), "preview") << error_message(r);
  EXPECT_TRUE(d.previews.contains("preview_c1"));
  EXPECT_TRUE(d.preview_set.empty());
}

TEST_F(Previews, ABodyAnsweringPreviewInApplyModeKeepsARecordWithoutRows) {
  body("ask_first", [](model::Document& d, const json::Value&) {
    d.title = "Proposed";
    return command::Outcome(command::Applied{"preview", {"title"}});
  });
  model::Document d = score();
  json::Value r = Road{}.run(d, "ask_first");
  ASSERT_EQ(text_of(r, "status"), "preview") << error_message(r);
  EXPECT_EQ(ids_of(r, "affected_ids"), (std::vector<std::string>{"title"}));
  EXPECT_EQ(d.title, "");
  EXPECT_EQ(d.revision, 0u);
  ASSERT_TRUE(d.previews.contains("preview_c1"));
  EXPECT_TRUE(d.previews.at("preview_c1").changes.empty());
  EXPECT_TRUE(d.preview_set.empty());
}

TEST_F(Previews, ARegisteredBuilderDescribesTheChanges) {
  command::register_preview_builder(
      "retitle_described",
      [](const model::Document& before, const model::Document& candidate, const json::Value&,
         const std::vector<std::string>& affected) -> std::expected<command::PreviewRows, command::Fail> {
        if (before.title == "fail") return std::unexpected(command::fail("missing_target", "nothing to describe"));
        command::PreviewRows rows;
        rows.rows.push_back(json::Value(json::Object{{"entity_kind", json::Value("score")},
                                                     {"after", json::Value(candidate.title)},
                                                     {"reason", json::Value("modify")}}));
        rows.scope =
            json::Value(json::Object{{"object_ids", json::Value(json::Array(affected.begin(), affected.end()))}});
        rows.had_changes = true;
        return rows;
      });
  body("retitle_described", [](model::Document& d, const json::Value&) {
    d.title = "Described";
    return applied({"title"});
  });
  model::Document d = score();
  json::Value r = preview().run(d, "retitle_described");
  ASSERT_EQ(text_of(r, "status"), "preview") << error_message(r);
  const json::Value* changes = r.get("changes");
  ASSERT_NE(changes, nullptr);
  ASSERT_EQ(changes->as_array().size(), 1u);
  EXPECT_EQ(text_of(changes->as_array()[0], "after"), "Described");
  const auto& record = d.previews.at("preview_c1");
  EXPECT_TRUE(record.had_changes);
  EXPECT_EQ(record.changes.size(), 1u);
  EXPECT_EQ(record.scope, parsed(R"({"movement_ids":[],"layout_ids":[],"object_ids":["title"]})"));

  // A builder's failure is the answer, and nothing is kept.
  model::Document failing = score();
  failing.title = "fail";
  r = preview().run(failing, "retitle_described");
  EXPECT_EQ(error_code(r), "missing_target");
  EXPECT_TRUE(failing.previews.empty());
}

TEST_F(Previews, ApplyingAKeptPreviewCommitsItsCandidateAndDropsTheRecord) {
  body("apply_preview", [](model::Document& d, const json::Value& c) -> command::Outcome {
    auto it = d.previews.find(text_of(c, "preview_id"));
    if (it == d.previews.end()) return command::fail("missing_target", "no preview");
    d.title = it->second.document->title;
    return applied({"title"});
  });
  model::Document d = score();
  ASSERT_EQ(text_of(preview("c1").run(d, retitle("Draft")), "status"), "preview");

  Road apply;
  apply.command_id = "c2";
  json::Value r = apply.run(d, parsed(R"({"type":"apply_preview","preview_id":"preview_c1"})"));
  ASSERT_EQ(text_of(r, "status"), "applied") << error_message(r);
  EXPECT_EQ(number_of(r, "current_revision"), 1u);
  EXPECT_EQ(d.title, "Draft");
  EXPECT_EQ(d.revision, 1u);
  EXPECT_FALSE(d.previews.contains("preview_c1"));
}

}  // namespace
