// The four history storage commands through the dispatch road: answers,
// receipts, refusals and what each leaves in the document.

#include <gtest/gtest.h>

#include "history/named_versions.h"
#include "history_fixture.h"
#include "schema/canonical.h"

namespace {

using namespace history_fixture;

model::TaskRecord task(std::string id, std::string state) {
  model::TaskRecord t;
  t.id = std::move(id);
  t.state = std::move(state);
  return t;
}

TEST_F(HistoryRoad, CreateAnswersTheSummaryStoresItsReceiptAndKeepsTheRevision) {
  const std::uint64_t rev = live.revision;
  const json::Value env = envelope(command_of(R"({"type":"create_named_version","label":"Draft"})"), "v1");
  const json::Value r = dispatch(env);
  ASSERT_EQ(status_of(r), "applied") << json::to_compact(r);
  EXPECT_EQ(live.revision, rev);
  EXPECT_EQ(number(r, "current_revision"), rev);
  ASSERT_TRUE(live.history.named_versions.contains("v1"));
  EXPECT_EQ(retention(r), history::NamedVersion::summary(live.history.named_versions.at("v1")));
  ASSERT_TRUE(live.receipts.contains("v1"));
  EXPECT_EQ(text(r, "command_digest"), schema::canonical_sha256(env));

  // A repeat is answered from the receipt; no second version appears.
  live.title = "Edited after";
  const json::Value again = dispatch(env);
  EXPECT_EQ(schema::canonical_json(again), schema::canonical_json(r));
  EXPECT_EQ(live.history.named_versions.size(), 1u);
}

TEST_F(HistoryRoad, CreateRefusalsLeaveTheDocument) {
  const model::Document before = live;
  struct Case {
    const char* command;
    std::pair<std::string, std::string> error;
  } cases[] = {
      {R"({"type":"create_named_version"})",
       {"schema_invalid", "milestone label must contain 1..256 characters"}},
      {R"({"type":"create_named_version","label":7})",
       {"schema_invalid", "milestone label must contain 1..256 characters"}},
      {R"({"type":"create_named_version","label":" \t "})",
       {"schema_invalid", "milestone label must contain 1..256 characters"}},
      {R"({"type":"create_named_version","label":"Draft","source_refs":{"a":"b"}})",
       {"schema_invalid", "source_refs must be an array"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.command);
    const json::Value r = run(c.command, "v1");
    EXPECT_EQ(status_of(r), "rejected");
    EXPECT_EQ(error_of(r), c.error);
    EXPECT_EQ(live, before);
  }
}

TEST_F(HistoryRoad, EveryStorageCommandRefusesPreviewAndAStaleBase) {
  for (const char* type : {"create_named_version", "inspect_named_version", "delete_named_version", "compact_history"}) {
    SCOPED_TRACE(type);
    const std::string cmd = fmt::format(R"({{"type":"{}","label":"Draft"}})", type);
    const model::Document before = live;
    const json::Value preview = run(cmd, "p1", "preview");
    EXPECT_EQ(status_of(preview), "rejected");
    EXPECT_EQ(error_of(preview), std::make_pair(std::string("schema_invalid"),
                                                std::string("history storage commands have no preview form")));
    const json::Value stale =
        dispatch(command::envelope("s1", live.document_id, live.revision + 1, "apply", command_of(cmd)));
    EXPECT_EQ(status_of(stale), "conflict");
    EXPECT_EQ(error_of(stale).first, "revision_conflict");
    EXPECT_EQ(live, before);
  }
}

TEST_F(HistoryRoad, InspectIsANoOpWithoutReceipt) {
  ASSERT_EQ(status_of(run(R"({"type":"create_named_version","label":"Draft"})", "v1")), "applied");
  for (int k = 0; k < 2; ++k) {
    const json::Value whole = run(R"({"type":"inspect_named_version"})", "i1");
    EXPECT_EQ(status_of(whole), "no_op") << json::to_compact(whole);
    EXPECT_EQ(retention(whole).get("versions")->as_array().size(), 1u);
    EXPECT_EQ(number(retention(whole), "retained_receipts"), 1u);
    EXPECT_FALSE(live.receipts.contains("i1"));
  }
  const json::Value one = run(R"({"type":"inspect_named_version","version_id":"v1"})", "i2");
  EXPECT_EQ(status_of(one), "no_op");
  EXPECT_EQ(*retention(one).get("version"), history::NamedVersion::summary(live.history.named_versions.at("v1")));
  EXPECT_TRUE(retention(one).get("score_slice")->is_object());

  const json::Value missing = run(R"({"type":"inspect_named_version","version_id":"v9"})", "i3");
  EXPECT_EQ(error_of(missing), std::make_pair(std::string("missing_target"),
                                              std::string("named milestone does not exist")));
}

TEST_F(HistoryRoad, DeleteIsRefusedWhileATaskOrPreviewHoldsHistory) {
  ASSERT_EQ(status_of(run(R"({"type":"create_named_version","label":"Draft"})", "v1")), "applied");
  ASSERT_EQ(status_of(run(R"({"type":"create_named_version","label":"Other"})", "v2")), "applied");
  const auto in_use = std::make_pair(std::string("history_in_use"), std::string("a task or preview still holds history"));

  live.tasks = {task("t1", "Running"), task("t2", "Completed")};
  const json::Value running = run(R"({"type":"delete_named_version","version_id":"v1"})", "d1");
  EXPECT_EQ(error_of(running), in_use);

  live.tasks = {task("t1", "Cancelled"), task("t2", "Completed")};
  live.previews.emplace("preview_x", model::pending::PreviewRecord{});
  const json::Value previewed = run(R"({"type":"delete_named_version","version_id":"v1"})", "d2");
  EXPECT_EQ(error_of(previewed), in_use);
  EXPECT_EQ(live.history.named_versions.size(), 2u);

  live.previews.clear();
  const json::Value summary_before = history::NamedVersion::summary(live.history.named_versions.at("v1"));
  const json::Value deleted = run(R"({"type":"delete_named_version","version_id":"v1"})", "d3");
  ASSERT_EQ(status_of(deleted), "applied") << json::to_compact(deleted);
  EXPECT_EQ(retention(deleted), summary_before);
  EXPECT_FALSE(live.history.named_versions.contains("v1"));
  EXPECT_TRUE(live.receipts.contains("d3"));

  const json::Value unknown = run(R"({"type":"delete_named_version","version_id":"v1"})", "d4");
  EXPECT_EQ(error_of(unknown), std::make_pair(std::string("missing_target"),
                                              std::string("named milestone does not exist")));
  EXPECT_TRUE(live.history.named_versions.contains("v2"));
}

}  // namespace
