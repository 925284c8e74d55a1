// The dispatcher's envelope and command checks, retries and routing refusals,
// driven through the dispatch road on a small score. Every refusal leaves the
// live document exactly as it was.

#include <gtest/gtest.h>

#include "command/extended_fields.h"
#include "core/command/dispatch/road_fixture.h"

namespace {

using namespace road_fixture;

constexpr std::string_view kAbsent = "<absent>";

// A well-formed envelope for `command` at revision 3, with `changes` applied:
// each member of `changes` replaces the envelope's, and the text "<absent>"
// removes it.
json::Value env(std::string_view command, std::string_view changes = "{}") {
  json::Value e = parse(fmt::format(
      R"({{"schema_version":"1.0.0","command_id":"c1","document_id":"doc-n","base_revision":3,"mode":"apply","provenance":{{"origin":"user_confirmed"}},"command":{}}})",
      command));
  const json::Value patch = parse(changes);
  for (const auto& [key, value] : patch.as_object()) {
    if (value.is_string() && value.as_string() == kAbsent) e.as_object().erase(key);
    else e.as_object().insert_or_assign(key, value);
  }
  return e;
}

model::Document score_at_3() {
  model::Document d = notation_fixture::score();
  d.revision = 3;
  return d;
}

struct Refusal {
  const char* name;
  json::Value envelope;
  std::string status;
  std::string code;
  std::string message;
  std::string command_id = "c1";
};

TEST(DispatchEnvelope, RefusalsInStepOrder) {
  const std::string stranger =
      *command::extended_fields::unknown_member(parse(R"({"type":"undo","x":1})"), small_schema());
  const Refusal cases[] = {
      {"bad denominator, id not a string", env(R"({"type":"set_title","d":{"n":1,"d":0}})", R"({"command_id":7})"),
       "rejected", "schema_invalid", "malformed denominator at /command/d/d", "unknown"},
      {"bad denominator before missing command", env("{}", R"({"command":"<absent>","x":{"n":2,"d":4}})"),
       "rejected", "schema_invalid", "malformed denominator at /x/n"},
      {"no command", env("{}", R"({"command":"<absent>"})"), "rejected", "schema_invalid", "missing command"},
      {"no type", env(R"({"x":1})"), "rejected", "schema_invalid", "missing command type"},
      {"type not a string", env(R"({"type":5})"), "rejected", "schema_invalid", "missing command type"},
      {"undeclared type", env(R"({"type":"Undo"})"), "rejected", "unsupported_command", "unknown command Undo"},
      {"select_objects shape", env(R"({"type":"select_objects"})"), "rejected", "schema_invalid",
       "invalid selection objects"},
      {"declared type: envelope walk", env(R"({"type":"compact_history"})", R"({"mode":"<absent>"})"), "rejected",
       "schema_invalid", "missing required mode at /"},
      {"stranger before missing member", env(R"({"type":"undo"})", R"({"zz":1,"provenance":"<absent>"})"),
       "rejected", "schema_invalid", "additional property /zz"},
      {"strangers in key order", env(R"({"type":"undo"})", R"({"zz":1,"aa":2})"), "rejected", "schema_invalid",
       "additional property /aa"},
      {"missing members in envelope order", env(R"({"type":"undo"})", R"({"provenance":"<absent>","mode":"<absent>"})"),
       "rejected", "schema_invalid", "missing mode"},
      {"schema_version of an extended type", env(R"({"type":"undo"})", R"({"schema_version":5})"), "rejected",
       "schema_invalid", "expected string at /schema_version"},
      {"batch child", env(R"({"type":"command_batch","commands":[{"type":"undo"},{"type":"set_title","bad":1}]})"),
       "rejected", "schema_invalid", "batch child 2: expected string at /bad"},
      {"stranger command member", env(R"({"type":"undo","x":1})"), "rejected", "schema_invalid", stranger},
      {"empty command id", env(R"({"type":"undo"})", R"({"command_id":""})"), "rejected", "schema_invalid",
       "missing command_id", ""},
      {"other document", env(R"({"type":"undo"})", R"({"document_id":"doc-x"})"), "rejected", "missing_target",
       "document doc-x does not match doc-n"},
      {"stale base", env(R"({"type":"undo"})", R"({"base_revision":2})"), "conflict", "revision_conflict",
       "base revision 2 does not match current revision 3"},
      {"conflict before invalid mode", env(R"({"type":"undo"})", R"({"base_revision":2,"mode":"Apply"})"),
       "conflict", "revision_conflict", "base revision 2 does not match current revision 3"},
      {"invalid mode", env(R"({"type":"undo"})", R"({"mode":"Apply"})"), "rejected", "schema_invalid",
       "invalid mode"},
      {"preview-only type in apply", env(R"({"type":"develop_idea"})"), "rejected", "unsupported_command",
       "develop_idea applies only as a reviewed preview (apply_preview)"},
      {"unbuilt route", env(R"({"type":"inspect_source_evidence"})"), "rejected", "unsupported_command",
       "unknown command inspect_source_evidence"},
      {"registered route in preview", env(R"({"type":"undo"})", R"({"mode":"preview"})"), "rejected",
       "missing_target", "nothing to undo"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    model::Document live = score_at_3();
    const model::Document before = live;
    const json::Value result = command::dispatch_json(live, c.envelope, small_schema());
    EXPECT_EQ(member_text(result, "status"), c.status);
    EXPECT_EQ(error_of(result), std::make_pair(c.code, c.message));
    EXPECT_EQ(member_text(result, "command_id"), c.command_id);
    EXPECT_TRUE(live == before);
    EXPECT_FALSE(command::EDIT_ECHO.has_value());
  }
}

// Base and current revision of a refusal are the lenient base and the document's.
TEST(DispatchEnvelope, RefusalReportsLenientBase) {
  model::Document live = score_at_3();
  const json::Value result =
      command::dispatch_json(live, env(R"({"type":"undo"})", R"({"base_revision":-4})"), small_schema());
  EXPECT_EQ(error_of(result).second, "base revision 0 does not match current revision 3");
  EXPECT_EQ(result.get("base_revision")->as_unsigned(), 0u);
  EXPECT_EQ(result.get("current_revision")->as_unsigned(), 3u);
}

class Retries : public testing::Test {
 protected:
  model::Document live = score_at_3();
  RouteHandler handler{"undo", scripted({})};
};

TEST_F(Retries, SameEnvelopeAfterTheDocumentMovedOnAnswersTheStoredResult) {
  const json::Value first = command::dispatch_json(live, env(R"({"type":"undo"})"), small_schema());
  ASSERT_EQ(member_text(first, "status"), "applied");
  command::dispatch_json(live, env(R"({"type":"undo"})", R"({"command_id":"c2","base_revision":4})"),
                         small_schema());
  ASSERT_EQ(live.revision, 5u);
  const model::Document before = live;
  const json::Value again = command::dispatch_json(live, env(R"({"type":"undo"})"), small_schema());
  EXPECT_EQ(text(again), text(first));
  EXPECT_TRUE(live == before);
}

TEST_F(Retries, CollisionsLeaveTheDocumentAlone) {
  command::dispatch_json(live, env(R"({"type":"undo"})"), small_schema());
  live.preview_set.insert("c9");
  const model::Document before = live;
  struct Case {
    const char* name;
    json::Value envelope;
    std::string message;
  } cases[] = {
      {"provenance differs", env(R"({"type":"undo"})", R"({"provenance":{"origin":"other"}})"),
       "command id reused with a different payload"},
      {"mode differs", env(R"({"type":"undo"})", R"({"mode":"preview"})"), "command id reused with a different payload"},
      {"preview id in apply mode", env(R"({"type":"undo"})", R"({"command_id":"c9","base_revision":4})"),
       "preview command id reused with a different mode"},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.name);
    const json::Value result = command::dispatch_json(live, c.envelope, small_schema());
    EXPECT_EQ(error_of(result), std::make_pair(std::string("command_id_collision"), c.message));
    EXPECT_TRUE(live == before);
  }
  // The same id in preview mode is not a collision.
  const json::Value previewed = command::dispatch_json(
      live, env(R"({"type":"undo"})", R"({"command_id":"c9","base_revision":4,"mode":"preview"})"), small_schema());
  EXPECT_NE(error_of(previewed).first, "command_id_collision");
}

// A retry is answered before the identity and revision checks.
TEST_F(Retries, RetryWinsOverIdentityAndMode) {
  const json::Value first = command::dispatch_json(live, env(R"({"type":"undo"})"), small_schema());
  live.document_id = "renamed";
  const json::Value again = command::dispatch_json(live, env(R"({"type":"undo"})"), small_schema());
  EXPECT_EQ(text(again), text(first));
}

}  // namespace

namespace {

TEST(DispatchEnvelope, LinkedTransposeBatchPreviewNeedsOneSourceOwnedPassage) {
  const std::string refusal = "Ask linked transpose preview requires one source-owned linked passage";
  const json::Value passage = parse(R"({"id":"lp1","source_event_ids":["e10"],"destination_event_ids":["e20"]})");
  struct Case {
    const char* name;
    std::string children;
    int passages;
    const char* mode;
    bool refused;
  } cases[] = {
      {"one owned passage", R"([{"type":"transpose_events","event_ids":["e10"]}])", 1, "preview", false},
      {"a second child", R"([{"type":"transpose_events","event_ids":["e10"]},{"type":"undo"}])", 1, "preview", true},
      {"keys included", R"([{"type":"transpose_events","event_ids":["e10"],"include_keys":true}])", 1, "preview",
       true},
      {"two events", R"([{"type":"transpose_events","event_ids":["e10","e11"]}])", 1, "preview", true},
      {"empty event id", R"([{"type":"transpose_events","event_ids":[""]}])", 1, "preview", true},
      {"event without passage", R"([{"type":"transpose_events","event_ids":["e11"]}])", 1, "preview", true},
      {"two passages", R"([{"type":"transpose_events","event_ids":["e10"]}])", 2, "preview", true},
      {"no linked passages", R"([{"type":"transpose_events"}])", 0, "preview", false},
      {"apply mode", R"([{"type":"transpose_events"}])", 1, "apply", false},
      {"no transpose child", R"([{"type":"undo"},{"type":"redo"}])", 1, "preview", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    model::Document live = score_at_3();
    for (int i = 0; i < c.passages; ++i) live.linked_passages.push_back(passage);
    const json::Value result = command::dispatch_json(
        live,
        env(fmt::format(R"({{"type":"command_batch","commands":{}}})", c.children), fmt::format(R"({{"mode":"{}"}})", c.mode)),
        small_schema());
    EXPECT_EQ(error_of(result) == std::make_pair(std::string("unsupported_command"), refusal), c.refused)
        << text(result);
  }
}

}  // namespace

namespace {

TEST(DispatchEnvelope, SchemaWithoutTheEnvelopeDefinition) {
  const schema::ContractSchema bare(parse(R"({"$defs":{}})"));
  model::Document live = score_at_3();
  const json::Value result = command::dispatch_json(live, env(R"({"type":"compact_history"})"), bare);
  EXPECT_EQ(error_of(result), std::make_pair(std::string("schema_invalid"),
                                             std::string("missing schema def command_envelope at ")));
}

}  // namespace
