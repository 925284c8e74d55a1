// Document-level commands answered by the dispatcher itself: preview
// revocation, the preview refusals of recipe replay and task transitions, and
// the codes of recipe errors.

#include <gtest/gtest.h>

#include "command/document_commands.h"
#include "core/command/dispatch/road_fixture.h"

namespace {

using namespace road_fixture;

TEST(ReplayErrors, CodeFollowsTheTextBeforeTheFirstColon) {
  const std::pair<const char*, const char*> cases[] = {
      {"recipe_step_refused: step 2 refused", "cancelled"},
      {"recipe_output_id_taken: n1", "command_id_collision"},
      {"recipe_precondition_failed: no bar", "missing_target"},
      {"recipe_document_unreadable: x: y", "internal_fault"},
      {"recipe_step_refused", "cancelled"},
      {"recipe_step_refused_twice: x", "schema_invalid"},
      {"bad recipe", "schema_invalid"},
      {"", "schema_invalid"},
  };
  for (const auto& [error, code] : cases) EXPECT_EQ(command::replay_error_code(error), code) << error;
}

TEST(DocumentCommands, NoPreviewForm) {
  struct Case {
    const char* command;
    const char* message;
  } cases[] = {
      {R"({"type":"replay_recipe","recipe":{}})", "replay_recipe previews through its own mode field"},
      {R"({"type":"task_transition","task_id":"t1"})", "task transitions have no preview form"},
      {R"({"type":"revoke_preview","preview_id":"preview_c0"})", "revoke_preview has no preview form"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.command);
    model::Document live = notation_fixture::score();
    const model::Document before = live;
    const json::Value result =
        command::dispatch_json(live, envelope_for(live, c.command, "c1", "preview"), small_schema());
    EXPECT_EQ(error_of(result), std::make_pair(std::string("schema_invalid"), std::string(c.message)));
    EXPECT_TRUE(live == before);
  }
}

class RevokePreview : public testing::Test {
 protected:
  void SetUp() override {
    live.previews.insert_or_assign("preview_c0", model::pending::PreviewRecord(notation_fixture::score(), 0, 0));
    live.preview_set.insert("c0");
  }
  json::Value revoke(std::string_view id, std::string_view preview_id) {
    return command::dispatch_json(
        live, envelope_for(live, fmt::format(R"({{"type":"revoke_preview","preview_id":"{}"}})", preview_id), id),
        small_schema());
  }
  model::Document live = notation_fixture::score();
};

TEST_F(RevokePreview, RemovesTheRecordAndAnswersTheStoredResultOnRetry) {
  const json::Value first = revoke("c1", "preview_c0");
  EXPECT_EQ(member_text(first, "status"), "applied");
  EXPECT_EQ(text(*first.get("affected_ids")), R"(["preview_c0"])");
  EXPECT_FALSE(live.previews.contains("preview_c0"));
  EXPECT_EQ(live.revision, 0u);
  EXPECT_EQ(text(revoke("c1", "preview_c0")), text(first));
  // The revoked preview's command id stays reserved.
  const json::Value reused = command::dispatch_json(live, envelope_for(live, R"({"type":"undo"})", "c0"), small_schema());
  EXPECT_EQ(error_of(reused).second, "preview command id reused with a different mode");
}

TEST_F(RevokePreview, UnknownKeyIsANoOpThatIsStored) {
  const json::Value result = revoke("c1", "preview_zz");
  EXPECT_EQ(member_text(result, "status"), "no_op");
  EXPECT_TRUE(live.receipts.contains("c1"));
  EXPECT_TRUE(live.previews.contains("preview_c0"));
}

TEST_F(RevokePreview, NeedsANonEmptyStringId) {
  for (const char* command : {R"({"type":"revoke_preview","preview_id":""})", R"({"type":"revoke_preview","preview_id":3})",
                              R"({"type":"revoke_preview"})"}) {
    SCOPED_TRACE(command);
    const model::Document before = live;
    const json::Value result = command::dispatch_json(live, envelope_for(live, command), small_schema());
    EXPECT_EQ(error_of(result).second, "revoke_preview requires a non-empty string preview_id");
    EXPECT_TRUE(live == before);
  }
}

}  // namespace
