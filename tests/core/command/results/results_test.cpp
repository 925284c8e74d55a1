#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "command/fail.h"
#include "command/needs_choice.h"
#include "command/result.h"
#include "json/reader.h"
#include "json/writer.h"

namespace {

json::Value parse(std::string_view text) { return *json::parse(text); }
std::string text(const json::Value& v) { return json::to_compact(v); }

TEST(CommandResult, SuccessTextListsMembersInNameOrder) {
  const json::Value r = command::result_ok("c1", "applied", 4, 5, {"e1", "e2"});
  EXPECT_EQ(text(r),
            R"({"affected_ids":["e1","e2"],"base_revision":4,"command_id":"c1","current_revision":5,"errors":[],)"
            R"("schema_version":"1.0.0","status":"applied"})");
}

TEST(CommandResult, PreviewTokenOnlyForTheExactStatusPreview) {
  struct Case {
    std::string command_id, status;
    const char* token;  // null: no member
  };
  const Case cases[] = {
      {"c9", "preview", "preview_c9"}, {"", "preview", "preview_"}, {"c9", "Preview", nullptr},
      {"c9", "previews", nullptr},     {"c9", "applied", nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.status);
    const json::Value r = command::result_ok(c.command_id, c.status, 1, 1, {});
    const json::Value* token = r.get("preview_token");
    if (c.token) {
      ASSERT_NE(token, nullptr);
      EXPECT_EQ(token->as_string(), c.token);
    } else {
      EXPECT_EQ(token, nullptr);
    }
  }
}

TEST(CommandResult, FailDerivesStatusFromTheExactCode) {
  const std::pair<const char*, const char*> cases[] = {
      {"storage_failure", "failed"},    {"revision_conflict", "conflict"}, {"Storage_failure", "rejected"},
      {"storage_failures", "rejected"}, {"revision_conflic", "rejected"},  {"", "rejected"},
      {"schema_invalid", "rejected"},
  };
  for (const auto& [code, status] : cases) {
    SCOPED_TRACE(code);
    EXPECT_EQ(command::fail(code, std::string("m")).status, status);
  }
}

TEST(CommandResult, RefusalCarriesOneErrorAndNoEmptyChoices) {
  const json::Value r = command::fail_result(command::fail("schema_invalid", std::string("bad member")), "c1", 3, 3);
  EXPECT_EQ(text(r),
            R"({"affected_ids":[],"base_revision":3,"command_id":"c1","current_revision":3,)"
            R"("errors":[{"code":"schema_invalid","message":"bad member"}],"schema_version":"1.0.0","status":"rejected"})");
}

TEST(CommandResult, RefusalKeepsChoicesRecoveryAndNamedObjectsInOrder) {
  command::Fail f = command::fail_with_choices("pick one", {json::Value("a"), json::Value("b")});
  f.partial_recovery = parse(R"({"kept":2})");
  f = std::move(f).naming("n2").naming("n1");
  const json::Value r = command::fail_result(std::move(f), "c1", 7, 7);
  EXPECT_EQ(r.get("status")->as_string(), "rejected");
  EXPECT_EQ(text(*r.get("choices")), R"(["a","b"])");
  EXPECT_EQ(text(*r.get("partial_recovery")), R"({"kept":2})");
  EXPECT_EQ(text(*r.get("errors")),
            R"([{"code":"invalid_relation","message":"pick one","object_ids":["n2","n1"]}])");
}

TEST(CommandResult, NeedsChoiceFailureKeepsChoicesAndDropsWhatItHasNoPlaceFor) {
  command::Fail plain = command::fail_choices("which?", {json::Value("x")});
  plain.partial_recovery = json::Value(1);
  plain = std::move(plain).naming("n1");
  const json::Value r = command::fail_result(std::move(plain), "c2", 1, 2);
  EXPECT_EQ(text(r),
            R"({"affected_ids":[],"base_revision":1,"choices":["x"],"command_id":"c2","current_revision":2,)"
            R"("errors":[],"schema_version":"1.0.0","status":"needs_choice"})");

  command::Fail with_issue = command::fail_choices("range too wide", {});
  with_issue.code = "range_infeasible";
  const json::Value r2 = command::fail_result(std::move(with_issue), "c2", 1, 1);
  EXPECT_EQ(text(*r2.get("errors")), R"([{"code":"range_infeasible","message":"range too wide"}])");
  EXPECT_EQ(text(*r2.get("choices")), "[]");
}

TEST(CommandResult, NeedsChoiceAlwaysHasChoices) {
  EXPECT_EQ(text(*command::result_needs_choice("c", 0, 0, {}).get("choices")), "[]");
}

TEST(CommandResult, AccessorsReadOnlyWellTypedMembers) {
  EXPECT_EQ(command::CommandResult{command::result_ok("c", "no_op", 2, 9, {})}.status(), "no_op");
  EXPECT_EQ(command::CommandResult{command::result_ok("c", "no_op", 2, 9, {})}.current_revision(), 9u);
  const command::CommandResult odd{parse(R"({"status":5,"current_revision":-1})")};
  EXPECT_EQ(odd.status(), "");
  EXPECT_EQ(odd.current_revision(), 0u);
  EXPECT_EQ(command::CommandResult{parse(R"({"current_revision":1.5})")}.current_revision(), 0u);
}

TEST(CommandResult, QueryRefusalHasOneErrorObject) {
  EXPECT_EQ(text(command::query_refusal("bar_count", 12, "missing_target", "no such bar")),
            R"({"error":{"code":"missing_target","message":"no such bar"},"kind":"bar_count","revision":12,)"
            R"("schema_version":"1.0.0","valid":false})");
}

// --- needs-choice entries

constexpr std::string_view kNoText = "a waiting question has no text to show the user";

TEST(NeedsChoiceEntry, QuestionTextSources) {
  struct Case {
    const char* entry;
    const char* question;  // null: refused with kNoText
  };
  const Case cases[] = {
      {R"("  Which voice?  ")", "Which voice?"},
      {R"("   ")", nullptr},
      {"\"\u00a0Which bar?\u3000\"", "Which bar?"},
      {"\"\u2003\"", nullptr},
      {R"({"text":" Keep? "})", "Keep?"},
      {R"({"text":3,"question":"Real question"})", nullptr},
      {R"({"text":null,"question":"Real question"})", nullptr},
      {R"({"question":"Which octave?"})", "Which octave?"},
      {R"({"question":7})", nullptr},
      {R"({})", nullptr},
      {R"(12)", nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.entry);
    auto built = command::needs_choice_entry(parse(c.entry), "question_1", json::Value(nullptr));
    if (c.question) {
      ASSERT_TRUE(built.has_value()) << built.error();
      EXPECT_EQ(built->get("question")->as_string(), c.question);
    } else {
      ASSERT_FALSE(built.has_value());
      EXPECT_EQ(built.error(), kNoText);
    }
  }
}

TEST(NeedsChoiceEntry, CopiesKnownMembersAndSkipsNulls) {
  auto built = command::needs_choice_entry(
      parse(R"({"id":"q","question":"Q","options":["a"],"hole":{"k":1},"scope_name":null,"type":"pick","extra":1})"),
      "question_4", json::Value("step_2"));
  ASSERT_TRUE(built.has_value());
  EXPECT_EQ(text(*built),
            R"({"hole":{"k":1},"id":"q","options":["a"],"question":"Q","type":"pick","unblocks_step":"step_2"})");
  auto defaults = command::needs_choice_entry(parse(R"({"id":5,"question":"Q","options":"a"})"), "question_4",
                                              json::Value(nullptr));
  ASSERT_TRUE(defaults.has_value());
  EXPECT_EQ(text(*defaults), R"({"id":"question_4","options":[],"question":"Q","unblocks_step":null})");
}

std::vector<json::Value> values(std::string_view array_text) {
  json::Value v = parse(array_text);
  return {v.as_array().begin(), v.as_array().end()};
}

TEST(NeedsChoiceEntries, DefaultIdsAndSteps) {
  auto list = command::needs_choice_entries(values(R"(["A?",{"question":"B?","id":7},"C?"])"),
                                            values(R"([{"step":0},{"step":"1"}])"));
  ASSERT_TRUE(list.has_value()) << list.error();
  ASSERT_EQ(list->size(), 3u);
  EXPECT_EQ((*list)[0].get("id")->as_string(), "question_1");
  EXPECT_EQ((*list)[1].get("id")->as_string(), "question_2");
  EXPECT_EQ((*list)[2].get("id")->as_string(), "question_3");
  EXPECT_EQ(text(*(*list)[0].get("unblocks_step")), R"("step_1")");
  EXPECT_TRUE((*list)[1].get("unblocks_step")->is_null());
  EXPECT_TRUE((*list)[2].get("unblocks_step")->is_null());
}

TEST(NeedsChoiceEntries, DuplicateIdsAndFirstErrorEndTheList) {
  struct Case {
    const char* entries;
    std::string error;
  };
  const Case cases[] = {
      {R"([{"id":"q\"1","question":"A"},{"id":"q\"1","question":"B"}])",
       R"(two waiting questions share the id "q\"1"; each answer must name one question)"},
      {R"([{"id":"question_2","question":"A"},"B"])",
       R"(two waiting questions share the id "question_2"; each answer must name one question)"},
      {R"(["A"," ",{"id":"A"}])", std::string(kNoText)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.entries);
    auto list = command::needs_choice_entries(values(c.entries), {});
    ASSERT_FALSE(list.has_value());
    EXPECT_EQ(list.error(), c.error);
  }
}

TEST(PlannedChoices, StepIdsComeFromTheStepsByPosition) {
  auto list = command::planned_choices(values(R"(["A","B","C"])"), values(R"([{"id":"s1"},{"id":4}])"));
  ASSERT_TRUE(list.has_value());
  EXPECT_EQ(text(*(*list)[0].get("unblocks_step")), R"("s1")");
  EXPECT_EQ(text(*(*list)[1].get("unblocks_step")), "4");
  EXPECT_TRUE((*list)[2].get("unblocks_step")->is_null());
}

}  // namespace
