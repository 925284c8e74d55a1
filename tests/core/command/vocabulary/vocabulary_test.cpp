#include <gtest/gtest.h>

#include <optional>
#include <set>
#include <string>

#include "command/extended_fields.h"
#include "command/vocabulary.h"
#include "json/reader.h"

namespace {

json::Value parse(std::string_view text) { return *json::parse(text); }

TEST(DeclaredVocabulary, TwoListsInOrderWithoutRepeats) {
  const auto all = command::declared_command_types();
  ASSERT_EQ(all.size(), 230u);
  EXPECT_EQ(command::schema_declared_types().size(), 67u);
  EXPECT_EQ(command::extended_types().size(), 163u);
  EXPECT_EQ(all.front(), "transpose_events");
  EXPECT_EQ(all[66], "replay_recipe");
  EXPECT_EQ(all[67], "delete_part");
  EXPECT_EQ(all.back(), "restore_scoped_version");
  EXPECT_EQ(std::set<std::string_view>(all.begin(), all.end()).size(), 230u);
}

TEST(DeclaredVocabulary, SelectionCommandsAreExactlyFive) {
  for (std::string_view t : {"select_events", "select_phrase", "select_passage", "select_objects", "filter_selection"}) {
    EXPECT_TRUE(command::is_selection_command(t)) << t;
  }
  for (std::string_view t : {"Select_events", "select_event", "set_caret", ""}) {
    EXPECT_FALSE(command::is_selection_command(t)) << t;
  }
}

TEST(TaskStateSpelling, MatchesIgnoringCaseAndDashes) {
  const std::pair<const char*, std::optional<std::string_view>> cases[] = {
      {"needs_choice", "Needs-choice"},       {"NEEDS-CHOICE", "Needs-choice"}, {"unknown_outcome", "Unknown-outcome"},
      {"Unknown-Outcome", "Unknown-outcome"}, {"cancelled", "Cancelled"},       {"needs-review", "Needs-review"},
      {" Ready", std::nullopt},               {"Ready ", std::nullopt},         {"Done", std::nullopt},
      {"", std::nullopt},                     {"needschoice", std::nullopt},
  };
  for (const auto& [name, spelled] : cases) {
    SCOPED_TRACE(name);
    EXPECT_EQ(command::canonical_state(name), spelled);
  }
  EXPECT_EQ(command::task_states().size(), 14u);
}

// A contract schema whose "command" definition requires a string `type`
// and allows only `type` and `pitch`.
schema::ContractSchema small_schema() {
  return schema::ContractSchema(parse(R"({"$defs":{"command":{"type":"object","required":["type"],
      "properties":{"type":{"type":"string"},"pitch":{"type":"object"}},"additionalProperties":false}}})"));
}

TEST(ExtendedFields, UnknownMembers) {
  const auto schema = small_schema();
  struct Case {
    const char* command;
    std::optional<std::string> problem;
  };
  const Case cases[] = {
      {R"({"type":"set_caret","staff_id":"s1","offset":{"n":1,"d":4}})", std::nullopt},
      {R"({"type":"set_caret","caret":1,"zeta":2})", "set_caret has no member `caret`"},
      {R"({"type":"undo"})", std::nullopt},
      {R"({"type":"undo","a":1})", "undo has no member `a`"},
      {R"({"type":"set_pitch","anything":1})", std::nullopt},
      {R"({"type":"no_such_type","anything":1})", std::nullopt},
      {R"({"type":"command_batch","commands":[{"type":"redo"},{"type":"undo","x":1}]})",
       "batch child 2: undo has no member `x`"},
      {R"({"type":"command_batch","commands":{"type":"undo","x":1}})", std::nullopt},
      {R"({"type":"command_batch","commands":[{"type":"command_batch","commands":[{"type":"redo","y":0}]}]})",
       "batch child 1: batch child 1: redo has no member `y`"},
      {R"({"type":"apply_marking_proposals","commands":[{"type":"undo","z":0}]})",
       "batch child 1: undo has no member `z`"},
      {R"({"type":"edit_with_returns","edit":{"type":"undo","q":0}})", "nested edit: undo has no member `q`"},
      {R"({"type":"edit_concert_view","layout_id":"l","edit":{"type":"set_pitch","extra":0}})",
       "nested edit: additional property not allowed at /extra"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.command);
    const auto problem = command::extended_fields::unknown_member(parse(c.command), schema);
    if (c.problem && problem && c.problem->ends_with("at /extra")) {
      // The schema's own wording; only the label and the path are ours.
      EXPECT_TRUE(problem->starts_with("nested edit: ")) << *problem;
      EXPECT_TRUE(problem->ends_with(" at /extra")) << *problem;
      continue;
    }
    EXPECT_EQ(problem, c.problem);
  }
}

TEST(ExtendedFields, ConcertViewWithoutCommandDefinition) {
  const schema::ContractSchema empty(parse(R"({"$defs":{}})"));
  EXPECT_EQ(command::extended_fields::unknown_member(
                parse(R"({"type":"edit_concert_view","edit":{"type":"set_pitch"}})"), empty),
            "nested edit: missing schema def command at ");
  // A nested edit of an extended type needs no schema definition.
  EXPECT_EQ(command::extended_fields::unknown_member(parse(R"({"type":"edit_concert_view","edit":{"type":"undo"}})"),
                                                     empty),
            std::nullopt);
}

}  // namespace
