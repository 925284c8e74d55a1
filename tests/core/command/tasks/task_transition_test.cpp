#include <gtest/gtest.h>

#include <string>
#include <variant>

#include "command/task_machine.h"
#include "command/task_transition.h"
#include "json/reader.h"
#include "json/writer.h"

namespace {

json::Value parse(std::string_view text) { return *json::parse(text); }

model::TaskRecord task_in(std::string state, std::uint64_t version = 0) {
  model::TaskRecord t;
  t.id = "t1";
  t.state = std::move(state);
  t.state_version = version;
  return t;
}

// Every (state, target) pair of the table; "ok" or the refusal message.
TEST(TaskMachine, TransitionTable) {
  struct Case {
    const char* from;
    const char* to;
    const char* answer;  // "ok" or the message after "ev: "
  };
  const Case cases[] = {
      {"Requested", "Resolving", "ok"},
      {"Requested", "Ready", "IC §6.3 allows Requested -> Resolving, Cancelled, not Requested -> Ready"},
      {"Resolving", "needs_choice", "ok"},
      {"Resolving", "preview", "ok"},
      {"Resolving", "Running",
       "IC §6.3 allows Resolving -> Ready, Preview, Needs-choice, Failed, Cancelled, not Resolving -> Running"},
      {"Preview", "Resolving", "ok"},
      {"Ready", "Conflict", "ok"},
      {"Ready", "Ready", "IC §6.3 allows Ready -> Running, Conflict, Cancelled, not Ready -> Ready"},
      {"Running", "unknown-outcome", "ok"},
      {"Running", "Paused", "ok"},
      {"Validating", "Needs-review", "ok"},
      {"Validating", "Cancelled",
       "IC §6.3 allows Validating -> Completed, Needs-review, Conflict, Failed, not Validating -> Cancelled"},
      {"Unknown-outcome", "Needs-choice", "ok"},
      {"Unknown-outcome", "Cancelled",
       "IC §6.3 allows Unknown-outcome -> Running, Validating, Failed, Needs-choice, not Unknown-outcome -> "
       "Cancelled"},
      {"Conflict", "Resolving", "ok"},
      {"Completed", "Resolving", "IC §6.3 allows Completed -> none (terminal), not Completed -> Resolving"},
      {"Cancelled", "cancelled", "IC §6.3 allows Cancelled -> none (terminal), not Cancelled -> Cancelled"},
      {"needs_choice", "Resolving", "ok"},
      {"Paused", "Failed", "ok"},
      {"Needs-review", "Completed", "ok"},
      {"Failed", "Resolving", "ok"},
      {"Failed", "Completed", "IC §6.3 allows Failed -> Resolving, Cancelled, not Failed -> Completed"},
      {"Requested", "Done", R"(IC §6.3 has no prompt-task state "Done")"},
      {"Limbo\n", "Resolving", R"(IC §6.3 has no prompt-task state "Limbo\n")"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.from) + " -> " + c.to);
    model::TaskRecord t = task_in(c.from, 4);
    const model::TaskRecord before = t;
    auto moved = command::transition_task_record(t, "ev", c.to);
    if (std::string_view(c.answer) == "ok") {
      ASSERT_TRUE(moved.has_value()) << moved.error().message;
      EXPECT_EQ(t.state, *moved);
      EXPECT_EQ(t.state_version, 5u);
    } else {
      ASSERT_FALSE(moved.has_value());
      EXPECT_EQ(moved.error().code, "invalid_transition");
      EXPECT_EQ(moved.error().message, std::string("ev: ") + c.answer);
      EXPECT_EQ(t, before);
    }
  }
}

TEST(TaskMachine, RecordTakesTheTableSpelling) {
  model::TaskRecord t = task_in("resolving");
  ASSERT_TRUE(command::transition_task_record(t, "plan_needs_choice", "NEEDS_CHOICE"));
  EXPECT_EQ(t.state, "Needs-choice");
}

TEST(TaskMachine, StateVersionOverflowIsRefused) {
  model::TaskRecord t = task_in("Requested", UINT64_MAX);
  auto moved = command::transition_task_record(t, "resolve", "Resolving");
  ASSERT_FALSE(moved.has_value());
  EXPECT_EQ(moved.error().code, "schema_invalid");
  EXPECT_EQ(moved.error().message, "task state version overflow");
  EXPECT_EQ(t.state, "Requested");
}

// --- the "task_transition" command

struct TaskTransition : testing::Test {
  model::Document doc;
  schema::ContractSchema schema{parse(R"({"$defs":{"artifact_ref":{"type":"object","required":["path"]}}})")};

  void SetUp() override {
    doc.tasks.push_back(task_in("Running", 3));
    doc.receipts.insert_or_assign("ok1", model::Receipt::make("{}", model::ReceiptResult(parse(R"({"status":"applied"})"))));
    doc.receipts.insert_or_assign("nop", model::Receipt::make("{}", model::ReceiptResult(parse(R"({"status":"no_op"})"))));
    doc.receipts.insert_or_assign("bad", model::Receipt::make("{}", model::ReceiptResult(parse(R"({"status":"rejected"})"))));
  }

  // The command with the required members, plus `extra` members.
  json::Value command(std::string_view event, std::string_view to, std::string_view extra = "",
                      std::uint64_t version = 3) {
    std::string text = R"({"type":"task_transition","task_id":"t1","event":")" + std::string(event) + R"(","to":")" +
                       std::string(to) + R"(","updated_utc":"2026-01-01T00:00:00Z","expected_state_version":)" +
                       std::to_string(version);
    if (!extra.empty()) text += "," + std::string(extra);
    return parse(text + "}");
  }

  command::Fail refused(const json::Value& c) {
    const model::TaskRecord before = doc.tasks.front();
    command::Outcome out = command::task_transition(doc, c, schema);
    EXPECT_EQ(doc.tasks.front(), before) << "a failure must leave the record as it was";
    if (auto* f = std::get_if<command::Fail>(&out)) return *f;
    ADD_FAILURE() << "expected a failure";
    return {};
  }
};

TEST_F(TaskTransition, AppliedMovesDatesAndNamesTheTask) {
  command::Outcome out = command::task_transition(doc, command("steps_validated", "validating"), schema);
  auto* applied = std::get_if<command::Applied>(&out);
  ASSERT_NE(applied, nullptr);
  EXPECT_EQ(applied->status, "applied");
  EXPECT_EQ(applied->affected_ids, std::vector<std::string>{"t1"});
  EXPECT_EQ(doc.tasks.front().state, "Validating");
  EXPECT_EQ(doc.tasks.front().state_version, 4u);
  EXPECT_EQ(doc.tasks.front().updated_utc, "2026-01-01T00:00:00Z");
}

TEST_F(TaskTransition, Refusals) {
  struct Case {
    json::Value command;
    const char* code;
    std::string message;
  };
  const Case cases[] = {
      {parse(R"({"task_id":"t1","event":"e","to":"Paused","updated_utc":""})"), "schema_invalid",
       "task_transition needs updated_utc"},
      {parse(R"({"task_id":"","event":7})"), "schema_invalid", "task_transition needs task_id"},
      {parse(R"({"task_id":"t1","event":7})"), "schema_invalid", "task_transition needs event"},
      {parse(R"({"task_id":"t9","event":"e","to":"Paused","updated_utc":"u","expected_state_version":0})"),
       "missing_target", "missing task t9"},
      {parse(R"({"task_id":"t1","event":"e","to":"Paused","updated_utc":"u","expected_state_version":-1})"),
       "schema_invalid", "task_transition needs expected_state_version"},
      // A stale version is refused before the event and target are looked at.
      {command("e", "Nowhere", "", 2), "revision_conflict",
       "task state changed; read the current task before transitioning"},
      {command("remote_request_timed_out", "Failed"), "invalid_relation",
       "remote_request_timed_out -> Failed: IC §6.3 enters Unknown-outcome only on remote_request_timed_out"},
      {command("stall", "unknown_outcome"), "invalid_relation",
       "stall -> unknown_outcome: IC §6.3 enters Unknown-outcome only on remote_request_timed_out"},
      {command("remote_request_timed_out", "Unknown-outcome", R"("last_error":null,"request_transmitted":true)"),
       "schema_invalid", "a timeout carries no command_ids, result_refs or last_error: nothing was received"},
      {command("remote_request_timed_out", "Unknown-outcome", R"("request_transmitted":"yes")"), "schema_invalid",
       "remote_request_timed_out needs request_transmitted"},
      {command("e", "Paused", R"("command_ids":["ok1","bad"])"), "invalid_relation",
       "task command bad has no successful core receipt"},
      {command("e", "Paused", R"("command_ids":["missing"])"), "invalid_relation",
       "task command missing has no successful core receipt"},
      {command("e", "Paused", R"("result_refs":{"path":"a"})"), "schema_invalid", "task result_refs must be an array"},
      {command("e", "Paused", R"("result_refs":[{"path":"a"},{"name":"b"}])"), "schema_invalid",
       "task result_refs[1] is not a $defs/artifact_ref at /: "},
      {command("e", "Completed"), "invalid_relation",
       "e: IC §6.3 allows Running -> Validating, Paused, Unknown-outcome, Failed, Cancelled, not Running -> Completed"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(json::to_compact(c.command));
    const command::Fail f = refused(c.command);
    EXPECT_EQ(f.code, c.code);
    if (std::string_view(c.code) == "schema_invalid" && c.message.starts_with("task result_refs[1]")) {
      EXPECT_TRUE(f.message.starts_with("task result_refs[1] is not a $defs/artifact_ref at /: ")) << f.message;
    } else {
      EXPECT_EQ(f.message, c.message);
    }
    EXPECT_EQ(f.status, c.code == std::string_view("revision_conflict") ? "conflict" : "rejected");
  }
}

TEST_F(TaskTransition, MissingExpectedStateVersion) {
  EXPECT_EQ(refused(parse(R"({"task_id":"t1","event":"e","to":"Paused","updated_utc":"u"})")).message,
            "task_transition needs expected_state_version");
}

TEST_F(TaskTransition, TimeoutMovesToUnknownOutcome) {
  command::Outcome out = command::task_transition(
      doc, command("remote_request_timed_out", "unknown_outcome", R"("request_transmitted":true)"), schema);
  ASSERT_TRUE(std::holds_alternative<command::Applied>(out));
  EXPECT_EQ(doc.tasks.front().state, "Unknown-outcome");
  EXPECT_EQ(doc.tasks.front().state_version, 4u);
}

TEST_F(TaskTransition, TimeoutOfAnUntransmittedRequestIsRefused) {
  const command::Fail f =
      refused(command("remote_request_timed_out", "Unknown-outcome", R"("request_transmitted":false)"));
  EXPECT_EQ(f.code, "invalid_relation");
  EXPECT_FALSE(f.message.empty());
}

TEST_F(TaskTransition, ResendFromUnknownOutcomeNeedsAReconciliation) {
  doc.tasks.front().state = "Unknown-outcome";
  const command::Fail f = refused(command("resend", "Running"));
  EXPECT_EQ(f.code, "invalid_relation");
  EXPECT_EQ(f.message, "no reconciliation result was supplied");

  command::Outcome out = command::task_transition(
      doc, command("resend", "running", R"("reconciliation":{"service_outcome":"not_received"})"), schema);
  ASSERT_TRUE(std::holds_alternative<command::Applied>(out));
  EXPECT_EQ(doc.tasks.front().state, "Running");
}

TEST_F(TaskTransition, ListsGrowWithoutRepeatsAndNullClearsTheError) {
  doc.tasks.front().command_ids = {"ok1"};
  doc.tasks.front().result_refs = {parse(R"({"path":"a"})")};
  doc.tasks.front().last_error = parse(R"({"code":"x"})");
  command::Outcome out = command::task_transition(
      doc,
      command("e", "Paused",
              R"("command_ids":["nop","ok1","nop"],"result_refs":[{"path":"a"},{"path":"b"},{"path":"b"}],"last_error":null)"),
      schema);
  ASSERT_TRUE(std::holds_alternative<command::Applied>(out));
  const model::TaskRecord& t = doc.tasks.front();
  EXPECT_EQ(t.command_ids, (std::vector<std::string>{"ok1", "nop"}));
  ASSERT_EQ(t.result_refs.size(), 2u);
  EXPECT_EQ(json::to_compact(t.result_refs[1]), R"({"path":"b"})");
  EXPECT_FALSE(t.last_error.has_value());
  EXPECT_EQ(t.state, "Paused");
}

TEST_F(TaskTransition, CommandIdsThatAreNotTextsAreRefusedWithTheReadersText) {
  const command::Fail f = refused(command("e", "Paused", R"("command_ids":[1])"));
  EXPECT_EQ(f.code, "schema_invalid");
  EXPECT_FALSE(f.message.empty());
}

}  // namespace
