#include <algorithm>
#include <expected>

#include "command/route_table.h"
#include "core/command/router/router_fixture.h"

namespace {

using namespace router_test;
using command::AffectedIds;
using command::CallForm;
using command::CodeMessage;
using command::FailureRule;
using command::SuccessRule;
using test_support::ScopedRoute;

TEST(RoutedNames, AreTheFullListWithinTheirLengthBounds) {
  const auto names = command::routed_type_names();
  EXPECT_EQ(names.size(), 206u);
  for (std::string_view name : names) {
    EXPECT_GE(name.size(), 3u) << name;
    EXPECT_LE(name.size(), 30u) << name;
    EXPECT_TRUE(command::is_routed_type(name)) << name;
  }
  for (std::string_view dispatcher_type : {"undo", "redo", "save_document", "load_document", "query"})
    EXPECT_FALSE(command::is_routed_type(dispatcher_type)) << dispatcher_type;
}

TEST(RouteTable, RefusesRowsForNamesItNeverRoutes) {
  command::RouteTable table;
  EXPECT_FALSE(table.add("undo", command::make_route<CallForm::DocumentOnly>(
                                     [](model::Document&) { return command::Outcome(command::Applied{}); })));
  EXPECT_EQ(table.find("undo"), nullptr);
}

struct UnknownCase {
  const char* command;
  const char* expected;
};

class UnknownType : public testing::TestWithParam<UnknownCase> {};

TEST_P(UnknownType, FailsWithoutTouchingTheDocument) {
  model::Document doc = score();
  const model::Document before = doc;
  EXPECT_EQ(describe(run(doc, GetParam().command)), GetParam().expected);
  EXPECT_EQ(doc, before);
}

INSTANTIATE_TEST_SUITE_P(
    Router, UnknownType,
    testing::Values(UnknownCase{R"({"pitch_id":"e1_p0"})", "rejected unsupported_command: unknown command "},
                    UnknownCase{R"({"type":7})", "rejected unsupported_command: unknown command "},
                    UnknownCase{R"({"type":null})", "rejected unsupported_command: unknown command "},
                    UnknownCase{R"({"type":"Set_pitch"})", "rejected unsupported_command: unknown command Set_pitch"},
                    UnknownCase{R"({"type":"SET_TITLE"})", "rejected unsupported_command: unknown command SET_TITLE"},
                    UnknownCase{R"({"type":"set_pitch "})", "rejected unsupported_command: unknown command set_pitch "},
                    UnknownCase{R"({"type":"undo"})", "rejected unsupported_command: unknown command undo"},
                    UnknownCase{R"({"type":"se"})", "rejected unsupported_command: unknown command se"},
                    // Routed but without a handler yet: refused the same way.
                    UnknownCase{R"({"type":"set_clef"})", "rejected unsupported_command: unknown command set_clef"}));

TEST(Router, RunsSetPitchOnTheDocument) {
  model::Document doc = score();
  const auto outcome =
      run(doc, R"({"type":"set_pitch","pitch_id":"e2_p0","pitch":{"step":"G","octave":4,"alter":{"n":1,"d":1}}})");
  EXPECT_EQ(describe(outcome), "applied [e2]");
  EXPECT_EQ(doc.event("e2")->pitches.at(0), (pitch::Pitch{"G", 4, rational::Rational{1, 1}}));
}

TEST(Router, PassesSetPitchFailuresThrough) {
  model::Document doc = score();
  const auto outcome =
      run(doc, R"({"type":"set_pitch","pitch_id":"e9_p0","pitch":{"step":"G","octave":4,"alter":{"n":0,"d":1}}})");
  ASSERT_TRUE(std::holds_alternative<command::Fail>(outcome));
  EXPECT_EQ(std::get<command::Fail>(outcome).status, "rejected");
}

// A route (in the flip slot) answering `answer` under the given rules.
command::Route ids_route(std::expected<std::vector<std::string>, CodeMessage> answer, SuccessRule rule) {
  return command::make_route<CallForm::DocumentCommand>(
      [answer](model::Document&, const json::Value&) { return answer; }, rule);
}

command::Route text_route(std::expected<std::vector<std::string>, std::string> answer, FailureRule rule) {
  return command::make_route<CallForm::DocumentCommand>(
      [answer](model::Document&, const json::Value&) { return answer; }, SuccessRule::IdsOrNoOp, rule);
}

TEST(ResultRules, IdsRulesDifferOnlyOnAnEmptyList) {
  struct Case {
    SuccessRule rule;
    std::vector<std::string> ids;
    const char* expected;
  };
  const Case cases[] = {
      {SuccessRule::IdsApplied, {}, "applied []"},
      {SuccessRule::IdsApplied, {"a", "b"}, "applied [a,b]"},
      {SuccessRule::IdsOrNoOp, {}, "no_op []"},
      {SuccessRule::IdsOrNoOp, {"a"}, "applied [a]"},
  };
  for (const Case& c : cases) {
    ScopedRoute route("flip", ids_route(c.ids, c.rule));
    model::Document doc = score();
    EXPECT_EQ(describe(run(doc, R"({"type":"flip"})")), c.expected);
  }
  ScopedRoute failing("flip", ids_route(std::unexpected(CodeMessage{"revision_conflict", "moved"}),
                                        SuccessRule::IdsApplied));
  model::Document doc = score();
  EXPECT_EQ(describe(run(doc, R"({"type":"flip"})")), "conflict revision_conflict: moved");
}

TEST(ResultRules, TextFailuresTakeTheirCodeFromPrefixOrKeyword) {
  struct Case {
    FailureRule rule;
    const char* text;
    const char* expected;
  };
  const Case cases[] = {
      {FailureRule::PrefixCode, "missing_target: no region r1",
       "rejected missing_target: missing_target: no region r1"},
      {FailureRule::PrefixCode, "a:b:c", "rejected a: a:b:c"},
      {FailureRule::PrefixCode, "storage_failure", "failed storage_failure: storage_failure"},
      {FailureRule::KeywordCode, "invalid_relation between e1 and e2",
       "rejected invalid_relation: invalid_relation between e1 and e2"},
      {FailureRule::KeywordCode, "missing event e4", "rejected missing_target: missing event e4"},
      {FailureRule::KeywordCode, "missin", "rejected schema_invalid: missin"},
      {FailureRule::KeywordCode, "grid must be positive", "rejected schema_invalid: grid must be positive"},
      {FailureRule::KeywordCode, "Missing event", "rejected schema_invalid: Missing event"},
  };
  for (const Case& c : cases) {
    ScopedRoute route("reduce_to_grid", text_route(std::unexpected(std::string(c.text)), c.rule));
    model::Document doc = score();
    EXPECT_EQ(describe(run(doc, R"({"type":"reduce_to_grid"})")), c.expected) << c.text;
  }
}

TEST(ResultRules, ContentCheckedRouteIsNoOpWhenNothingMoved) {
  for (bool change : {false, true}) {
    ScopedRoute route("flip", command::make_route<CallForm::DocumentCommand>(
                                  [change](model::Document& d, const json::Value&) {
                                    if (change) d.title = "Changed";
                                    return std::expected<std::vector<std::string>, CodeMessage>(
                                        std::vector<std::string>{"e1"});
                                  },
                                  SuccessRule::ContentChecked));
    model::Document doc = score();
    EXPECT_EQ(describe(run(doc, R"({"type":"flip"})")), change ? "applied [e1]" : "no_op []");
  }
}

TEST(CallForms, HandlersGetTheArgumentsTheirFormNames) {
  std::string seen;
  ScopedRoute by_id("cancel_entry_tuplet",
                    command::make_route<CallForm::DocumentId>([&](model::Document&, std::string_view id) {
                      seen = "id " + std::string(id);
                      return command::Outcome(command::Applied{});
                    }));
  ScopedRoute by_profiles("set_music_font_theme", command::make_route<CallForm::ProfilesCommand>(
                                                      [&](std::vector<model::Profile>& profiles, const json::Value&) {
                                                        seen = fmt::format("profiles {}", profiles.size());
                                                        return command::Outcome(command::Applied{});
                                                      }));
  ScopedRoute by_command("export_keyset", command::make_route<CallForm::CommandOnly>([&](const json::Value& c) {
                           seen = "command " + json::to_compact(c);
                           return command::Outcome(command::Applied{"no_op", {}});
                         }));
  model::Document doc = score();
  doc.profiles.resize(2);
  run(doc, R"({"type":"cancel_entry_tuplet"})", "c42");
  EXPECT_EQ(seen, "id c42");
  run(doc, R"({"type":"set_music_font_theme"})");
  EXPECT_EQ(seen, "profiles 2");
  EXPECT_EQ(describe(run(doc, R"({"type":"export_keyset"})")), "no_op []");
  EXPECT_EQ(seen, R"(command {"type":"export_keyset"})");
}

TEST(ScopedRoute, PutsBackTheRouteItReplaced) {
  model::Document doc = score();
  {
    ScopedRoute route("set_title", command::make_route<CallForm::DocumentOnly>([](model::Document&) {
                        return command::Outcome(command::fail("schema_invalid", "replaced"));
                      }));
    EXPECT_EQ(describe(run(doc, R"({"type":"set_title","title":"T"})")), "rejected schema_invalid: replaced");
  }
  EXPECT_EQ(describe(run(doc, R"({"type":"set_title","title":"T"})")), "applied [doc_1]");
}

TEST(DeliveryRoutes, CheckTheGrantAndDirectoryBeforeDelivering) {
  struct Case {
    const char* command;
    const char* expected;
  };
  const Case cases[] = {
      {R"({"type":"deliver","directory":"/out"})",
       "rejected missing_target: deliver names no destination_grant"},
      {R"({"type":"deliver","destination_grant":"","directory":"/out"})",
       "rejected missing_target: deliver names no destination_grant"},
      {R"({"type":"deliver","destination_grant":"/Users/me/\"out\"","directory":"/out"})",
       "rejected unsupported_construct: destination_grant \"/Users/me/\\\"out\\\"\" is a filesystem path; a "
       "destination grant is a native permission handle held by the shell, not a path supplied by a model"},
      {R"({"type":"deliver","destination_grant":"~grant","directory":"/out"})",
       "rejected unsupported_construct: destination_grant \"~grant\" is a filesystem path; a destination grant is a "
       "native permission handle held by the shell, not a path supplied by a model"},
      {R"({"type":"deliver","destination_grant":"grant-42","directory":""})",
       "rejected missing_target: a destination grant is a handle the shell holds; the core cannot resolve it to a "
       "directory, so a delivery dispatch passes the directory the shell holds it for"},
  };
  for (const Case& c : cases) {
    model::Document doc = score();
    EXPECT_EQ(describe(run(doc, c.command)), c.expected) << c.command;
  }
}

}  // namespace
