// Restoring a named version through the road, the member checks of a
// passage restore, and the decision a creative variation records.

#include <gtest/gtest.h>

#include <limits>

#include "command/candidate_routes.h"
#include "command/router.h"
#include "core/command/set_pitch/fixture.h"
#include "history_fixture.h"

namespace {

using namespace history_fixture;

TEST_F(HistoryRoad, RestoringANamedVersionBringsItsMusicBack) {
  const model::Document original = live;
  ASSERT_EQ(status_of(run(R"({"type":"create_named_version","label":"Before the edit"})", "v1")), "applied");
  const json::Value edit = dispatch(envelope(pitch_rows_fixture::set_pitch_command("e10_p0", "D", 5), "e1"));
  ASSERT_EQ(status_of(edit), "applied") << json::to_compact(edit);
  ASSERT_NE(live.event("e10")->pitches, original.event("e10")->pitches);
  const std::uint64_t edited = live.revision;

  const json::Value r = run(R"({"type":"restore_named_version","version_id":"v1"})", "r1");
  ASSERT_EQ(status_of(r), "applied") << json::to_compact(r);
  EXPECT_EQ(live.revision, edited + 1);
  EXPECT_EQ(live.events, original.events);
  EXPECT_EQ(live.event("e11")->pitches, original.event("e11")->pitches);
  EXPECT_EQ(live.document_id, original.document_id);
  // The history the restore runs inside stays: the version and the receipts.
  EXPECT_TRUE(live.history.named_versions.contains("v1"));
  for (const char* id : {"v1", "e1", "r1"}) EXPECT_TRUE(live.receipts.contains(id)) << id;
}

TEST_F(HistoryRoad, RestoreRefusals) {
  ASSERT_EQ(status_of(run(R"({"type":"create_named_version","label":"Draft"})", "v1")), "applied");
  const model::Document before = live;
  const auto missing = std::make_pair(std::string("missing_target"), std::string("named milestone does not exist"));
  EXPECT_EQ(error_of(run(R"({"type":"restore_named_version"})", "r1")), missing);
  EXPECT_EQ(error_of(run(R"({"type":"restore_named_version","version_id":"v2"})", "r2")), missing);
  EXPECT_EQ(live, before);
}

TEST(PassageRestore, MemberChecksInOrder) {
  struct Case {
    const char* command;
    const char* message;
  } cases[] = {
      {R"({"type":"restore_passage_original","note":"x"})", "restore_passage_original needs alternative_id"},
      {R"({"type":"restore_passage_original","alternative_id":5})", "restore_passage_original needs alternative_id"},
      {R"({"type":"restore_passage_original","alternative_id":"a1","zz":1,"note":"x"})",
       "restore_passage_original has no member `note`"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.command);
    model::Document d = gate_fixture::clean_score();
    const command::Outcome out = command::restore_passage_original(d, command_of(c.command));
    const auto* failure = std::get_if<command::Fail>(&out);
    ASSERT_NE(failure, nullptr);
    EXPECT_EQ(failure->code, "schema_invalid");
    EXPECT_EQ(failure->message, c.message);
  }
}

// Until their planners exist, the routes refuse as unbuilt ones; a planner
// that fails with one text gets its route's code.
TEST(CandidateRoutes, UnbuiltPlannersRefuseThroughTheirRoutes) {
  struct Case {
    const char* command;
    const char* code;
    const char* message;
  } cases[] = {
      {R"({"type":"idea_sketch"})", "unsupported_command", "unknown command idea_sketch"},
      {R"({"type":"level_passage"})", "unsupported_command", "unknown command level_passage"},
      {R"({"type":"creative_variation"})", "unsupported_command", "unknown command creative_variation"},
      {R"({"type":"set_harp_pedals"})", "unsupported_command", "unknown command set_harp_pedals"},
      {R"({"type":"apply_harp_pedaling"})", "unsupported_command", "unknown command apply_harp_pedaling"},
      {R"({"type":"restore_passage_original","alternative_id":"a1"})", "unsupported_command",
       "unknown command restore_passage_original"},
      {R"({"type":"apply_mockup_import"})", "import_failure", "unknown command apply_mockup_import"},
      {R"({"type":"bootstrap_first_light"})", "internal_fault", "unknown command bootstrap_first_light"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.command);
    model::Document d = gate_fixture::clean_score();
    const model::Document before = d;
    const command::Outcome out = command::apply_command_body(d, command_of(c.command), "c1", nullptr);
    const auto* failure = std::get_if<command::Fail>(&out);
    ASSERT_NE(failure, nullptr);
    EXPECT_EQ(failure->code, c.code);
    EXPECT_EQ(failure->message, c.message);
    EXPECT_EQ(d, before);
  }
}

json::Value alternative(const char* id) { return json::Object{{"id", json::Value(id)}}; }

TEST(VariationDecision, NamesTheFirstNewAlternative) {
  model::Document d = gate_fixture::clean_score();
  d.revision = 4;
  d.passage_alternatives = {alternative("alt-old")};
  model::Document candidate = d;
  candidate.passage_alternatives = {alternative("alt-old"), alternative("alt-new"), alternative("alt-later")};

  const json::Value decision =
      command::variation_decision(d, candidate, "Brighter", {"m2", "m3"}, {"lift", "swing", "lift"});
  const json::Value expected = json::Object{
      {"alternatives", json::Array{json::Object{{"label", json::Value("Original passage")}}}},
      {"id", json::Value("reason_alt-new")},
      {"origin", json::Value("engine_rule")},
      {"revision", json::Value(5)},
      {"target", json::Object{{"id", json::Value("m2")}, {"kind", json::Value("measure")}}},
      {"text", json::Value("Brighter: lift; swing")},
  };
  EXPECT_EQ(decision, expected);

  EXPECT_EQ(*command::variation_decision(d, candidate, "Brighter", {"m2"}, {}).get("text"), json::Value("Brighter"));
  EXPECT_TRUE(command::variation_decision(d, candidate, "Brighter", {}, {}).is_null());
  EXPECT_TRUE(command::variation_decision(d, d, "Brighter", {"m2"}, {}).is_null());
  d.revision = std::numeric_limits<std::uint64_t>::max();
  EXPECT_EQ(number(command::variation_decision(d, candidate, "Brighter", {"m2"}, {}), "revision"), d.revision);
}

}  // namespace
