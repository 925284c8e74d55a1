// JSON form of assistant tasks: every key always written (a missing error as
// null, empty lists as []), free JSON in scope, policy, steps and references
// written back with sorted members, and the array form that must reach
// `last_error`.

#include <gtest/gtest.h>

#include <string>

#include "model/tasks_json.h"
#include "support/record_cases.h"

namespace {

using namespace record_cases;

constexpr std::string_view kRequired =
    R"("id":"t1","request_text":"make parts","document_id":"d","source_revision":4,"plan_version":"p1",)"
    R"("state":"running","state_version":2,"created_utc":"c","updated_utc":"u")";

// The task above as written back.
constexpr std::string_view kBareTask =
    R"({"id":"t1","request_text":"make parts","document_id":"d","source_revision":4,"scope":null,"policy_snapshot":null,)"
    R"("plan_version":"p1","steps":[],"state":"running","state_version":2,"created_utc":"c","updated_utc":"u",)"
    R"("last_error":null,"result_refs":[],"command_ids":[],"provider_receipts":[]})";

std::string with_required(std::string_view extra) {
  return "{" + std::string(kRequired) + std::string(extra) + "}";
}

TEST(TasksJson, Tasks) {
  const std::string bare = with_required("");
  const std::string nulls = with_required(R"(,"scope":null,"policy_snapshot":null,"last_error":null)");
  const std::string free_json = with_required(
      R"(,"scope":{"b":1,"a":2,"b":[1e2,1.50,-3,"x",true,null]},"policy_snapshot":"strict","steps":[{"z":{},"y":[]},7,false],)"
      R"("last_error":{"message":"boom","code":0},"result_refs":[0.5],"command_ids":["c1"],"provider_receipts":[[]],"colour":"red")");
  const std::string error_zero = with_required(R"(,"last_error":0)");
  const Case cases[] = {
      {&read_back<model::TaskRecord>, bare, kBareTask},
      {&read_back<model::TaskRecord>, nulls, kBareTask},
      // Objects inside free JSON come back with sorted members, the last of
      // a repeated one winning; numbers keep their integer or float form.
      {&read_back<model::TaskRecord>, free_json,
       R"({"id":"t1","request_text":"make parts","document_id":"d","source_revision":4,)"
       R"("scope":{"a":2,"b":[100.0,1.5,-3,"x",true,null]},"policy_snapshot":"strict","plan_version":"p1",)"
       R"("steps":[{"y":[],"z":{}},7,false],"state":"running","state_version":2,"created_utc":"c","updated_utc":"u",)"
       R"("last_error":{"code":0,"message":"boom"},"result_refs":[0.5],"command_ids":["c1"],"provider_receipts":[[]]})"},
      {&read_back<model::TaskRecord>, error_zero,
       R"({"id":"t1","request_text":"make parts","document_id":"d","source_revision":4,"scope":null,"policy_snapshot":null,)"
       R"("plan_version":"p1","steps":[],"state":"running","state_version":2,"created_utc":"c","updated_utc":"u",)"
       R"("last_error":0,"result_refs":[],"command_ids":[],"provider_receipts":[]})"},
      // The array form needs thirteen values, the last of them the error.
      {&read_back<model::TaskRecord>, R"(["t1","make parts","d",4,null,null,"p1",[],"running",2,"c","u",null])", kBareTask},
      {&read_back<model::TaskRecord>, R"(["t1","make parts","d",4,null,null,"p1",[],"running",2,"c","u"])",
       "invalid length 12, expected struct TaskRecord with 16 elements at line 1 column 63"},
      {&read_back<model::TaskRecord>, R"(["t1","make parts","d",4])",
       "invalid length 6, expected struct TaskRecord with 16 elements at line 1 column 25"},
      {&read_back<model::TaskRecord>, R"({})", "missing field `id` at line 1 column 2"},
      {&read_back<model::TaskRecord>,
       R"({"id":"t","request_text":"r","document_id":"d","source_revision":0,"plan_version":"p","state_version":0,"updated_utc":"u"})",
       "missing field `state` at line 1 column 122"},
      {&read_back<model::TaskRecord>, R"({"state_version":-1})",
       "invalid value: integer `-1`, expected u64 at line 1 column 19"},
      {&read_back<model::TaskRecord>, R"({"source_revision":1e3})",
       "invalid type: floating point `1000.0`, expected u64 at line 1 column 22"},
      {&read_back<model::TaskRecord>, R"({"steps":null})", "invalid type: null, expected a sequence at line 1 column 13"},
      {&read_back<model::TaskRecord>, R"({"command_ids":[1]})",
       "invalid type: integer `1`, expected a string at line 1 column 17"},
      {&read_back<model::TaskRecord>, R"({"last_error":null,"last_error":"x"})",
       "duplicate field `last_error` at line 1 column 31"},
      {&read_back<model::TaskRecord>, R"({"scope":{"a":})", "expected value at line 1 column 15"},
  };
  run(cases);
}

TEST(TasksJson, ReadersAgreeAndTrackOnlyOwnKeys) {
  const std::string tracked = with_required(R"(,"scope":{"colour":1},"steps":[{"colour":2}],"colour":3)");
  const Agreement cases[] = {
      {&disagreement<model::TaskRecord>, tracked},
      {&disagreement<model::TaskRecord>, R"(["t1","r","d",4,{"k":[1,2.5]},null,"p1",[1],"s",2,"c","u",{"e":1},[2],["c"],[{}]])"},
      {&disagreement<model::TaskRecord>, R"(["t1","r","d",4,null,null,"p1",[],"s",2,"c","u"])"},
      {&disagreement<model::TaskRecord>, R"({"id":"t1"})"},
  };
  run(cases);

  // Keys inside free JSON belong to the value; only the task's own unknown
  // key is reported.
  records::IgnoredKeySet ignored;
  ASSERT_TRUE(records::from_json_tracked<model::TaskRecord>(tracked, ignored));
  EXPECT_EQ(ignored, (records::IgnoredKeySet{"colour"}));
}

TEST(TasksJson, RoundTrips) {
  model::TaskRecord task;
  task.id = "t";
  task.scope = json::Object{{"measures", json::Array{1, 2}}};
  task.steps = {json::Value("a"), json::Value(1.25), json::Value()};
  task.last_error = json::Value();  // a present null error writes as null and reads back as none
  model::TaskRecord read_back_task = task;
  read_back_task.last_error.reset();
  auto back = records::from_json<model::TaskRecord>(records::to_json(task));
  ASSERT_TRUE(back);
  EXPECT_EQ(*back, read_back_task);

  task.last_error = json::Object{{"code", "timeout"}};
  task.command_ids = {"c1", "c2"};
  task.provider_receipts = {json::Object{}};
  round_trip_all(task, model::TaskRecord{});
}

}  // namespace
