// The schema step reports the error a check of the whole score slice, member
// by member in key order, would meet first, though the slice without events
// and the events table are checked apart.

#include "gate_fixture.h"

namespace {

using namespace gate_fixture;

// A contract whose score slice refuses every item of the named members
// (each item must carry "<member>_key"), and with `root` a slice without
// some top-level member.
schema::ContractSchema contract_refusing(std::vector<std::string_view> refused, bool root = false) {
  std::string properties;
  for (std::string_view member : {"assignments", "events", "measures", "voices"}) {
    const bool refuse = std::ranges::find(refused, member) != refused.end();
    if (!properties.empty()) properties += ",";
    properties += fmt::format(R"("{}":{{"type":"array","items":{{"type":"object"{}}}}})", member,
                              refuse ? fmt::format(R"(,"required":["{}_key"])", member) : "");
  }
  const std::string text = fmt::format(R"({{"$defs":{{"score_slice":{{"type":"object",{}"properties":{{{}}}}}}}}})",
                                       root ? R"("required":["zzz_member"],)" : "", properties);
  return schema::ContractSchema(parse(text));
}

TEST(SchemaWinner, WholeObjectOrderDecides) {
  struct Row {
    const char* name;
    std::vector<std::string_view> refused;
    bool root;
    std::string message;
  };
  const std::string events = "invalid score at /events/0: missing required events_key";
  const Row rows[] = {
      {"all pass", {}, false, ""},
      {"events alone", {"events"}, false, events},
      {"slice member alone", {"voices"}, false, "invalid score at /voices/0: missing required voices_key"},
      {"events beat a member sorted after them", {"events", "voices"}, false, events},
      // Slice members are sorted: "measures" comes after "events" too.
      {"events beat measures, sorted after them", {"events", "measures"}, false, events},
      {"a member sorted before events beats them",
       {"events", "assignments"},
       false,
       "invalid score at /assignments/0: missing required assignments_key"},
      {"an error of the whole slice wins at once", {"events"}, true, "invalid score at /: missing required zzz_member"},
  };
  const model::Document d = clean_score();
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    const persist::Check r = persist::validate_candidate_cached(d, contract_refusing(row.refused, row.root));
    if (row.message.empty())
      EXPECT_TRUE(r) << r.error();
    else {
      ASSERT_FALSE(r);
      EXPECT_EQ(r.error(), row.message);
    }
  }
}

TEST(SchemaWinner, AnEditedEventIsCheckedAgain) {
  // The thread's validator skips the events that did not change since the
  // last clean table, never a changed one, nor one in a copied table.
  const schema::ContractSchema kinds(
      parse(R"({"$defs":{"score_slice":{"type":"object","properties":{"events":{"type":"array",)"
            R"("items":{"type":"object","properties":{"kind":{"enum":["note","rest"]}}}}}}}})"));
  model::Document d = clean_score();
  ASSERT_TRUE(persist::validate_candidate_cached(d, kinds));
  model::Document edited = d;
  edited.event_mut("e11")->kind = "cluster";
  persist::Check r = persist::validate_candidate_cached(edited, kinds);
  ASSERT_FALSE(r);
  EXPECT_EQ(r.error().rfind("invalid score at /events/1/kind: ", 0), 0u) << r.error();
  EXPECT_TRUE(persist::validate_candidate_cached(d, kinds));
  r = persist::validate_candidate_cached(edited, kinds);
  ASSERT_FALSE(r);
}

}  // namespace
