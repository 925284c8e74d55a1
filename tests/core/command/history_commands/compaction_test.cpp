// The history checkpoint: refusal while history is held, the group trim,
// which receipts survive, the tombstones it leaves and how retries of a
// compacted id are refused; and the receipt of a save.

#include <gtest/gtest.h>

#include "command/history_compaction.h"
#include "command/result.h"
#include "history_fixture.h"
#include "json/reader.h"
#include "schema/canonical.h"

namespace {

using namespace history_fixture;

model::Receipt receipt(std::string canonical) {
  return model::Receipt::make(std::move(canonical), model::ReceiptResult(json::Object{{"status", json::Value("applied")}}));
}

std::string envelope_text(std::string_view id) { return fmt::format(R"({{"command_id":"{}","k":1}})", id); }
std::string digest_of(std::string_view canonical) { return schema::canonical_sha256(*json::parse(canonical)); }

model::HistoryEntry entry(std::string id) { return {std::move(id), {}}; }

history::AppliedGroup group(std::string id) { return {std::move(id), {}, {}}; }

model::TaskRecord task(std::string state, std::vector<std::string> command_ids = {}) {
  model::TaskRecord t;
  t.id = "t-" + state;
  t.state = std::move(state);
  t.command_ids = std::move(command_ids);
  return t;
}

TEST(Compaction, RefusedWhileAnOpenTaskOrAPreviewHoldsHistory) {
  const history::HistoryFault in_use{"history_in_use",
                                     "history checkpoint refused: a task or preview still references history"};
  model::Document d = gate_fixture::clean_score();
  d.receipts.emplace("old", receipt(envelope_text("old")));
  for (int k = 0; k < 1005; ++k) d.history.applied_groups.push_back(group(fmt::format("g{}", k)));

  d.tasks = {task("Completed"), task("Running")};
  const model::Document before = d;
  auto refused = history::compact(d, "cx");
  ASSERT_FALSE(refused);
  EXPECT_EQ(refused.error(), in_use);
  EXPECT_EQ(d, before);

  d.tasks = {task("Completed")};
  d.previews.emplace("preview_p", model::pending::PreviewRecord{});
  auto previewed = history::compact(d, "cx");
  ASSERT_FALSE(previewed);
  EXPECT_EQ(previewed.error(), in_use);

  d.previews.clear();
  d.tasks = {task("Completed"), task("Cancelled")};
  auto done = history::compact(d, "cx");
  ASSERT_TRUE(done) << done.error();
  EXPECT_EQ(number(*done, "receipts_compacted"), 1u);
}

TEST(Compaction, KeepsTheNewestThousandGroupsWhateverNamesThem) {
  model::Document d = gate_fixture::clean_score();
  for (int k = 0; k < 1200; ++k) d.history.applied_groups.push_back(group(fmt::format("g{}", k)));
  d.history.named_versions["v"] = history::NamedVersion{"v", "Draft", {}, json::Array{json::Value("g0")}};
  auto answer = history::compact(d, "cx");
  ASSERT_TRUE(answer) << answer.error();
  const json::Value expected = json::Object{
      {"groups_retained", json::Value(1000)},
      {"lifetime_tombstones", json::Value(0)},
      {"named_versions_retained", json::Value(1)},
      {"receipts_compacted", json::Value(0)},
  };
  EXPECT_EQ(*answer, expected);
  EXPECT_EQ(d.history.applied_groups.front().command_id, "g200");
  EXPECT_EQ(d.history.applied_groups.back().command_id, "g1199");
}

TEST(Compaction, ReceiptsThatSomethingNamesSurvive) {
  model::Document d = gate_fixture::clean_score();
  d.undo_stack = {entry("undo-id")};
  d.redo_stack = {entry("redo-id")};
  d.history.applied_groups = {group("group-id")};
  d.history.named_versions["version-id"] =
      history::NamedVersion{"version-id", "Draft", {}, json::Array{json::Object{{"deep", json::Array{json::Value("ref-id")}}}}};
  d.tasks = {task("Completed", {"task-id"})};
  for (const char* id : {"undo-id", "redo-id", "group-id", "version-id", "ref-id", "task-id", "cx", "gone-1", "gone-2"})
    d.receipts.emplace(id, receipt(envelope_text(id)));
  // Window marks and other receipts without a canonical text stay.
  d.receipts.emplace("quillmark.undo.window", model::Receipt::make("", model::ReceiptResult(json::Object{})));
  d.receipts.emplace("marker", model::Receipt::make("", model::ReceiptResult(json::Object{})));
  // An existing equal tombstone is kept, not refused.
  d.history.tombstones["gone-2"] = digest_of(envelope_text("gone-2"));
  d.history.tombstones["older"] = std::string(64, 'f');

  auto answer = history::compact(d, "cx");
  ASSERT_TRUE(answer) << answer.error();
  EXPECT_EQ(number(*answer, "receipts_compacted"), 2u);
  EXPECT_EQ(number(*answer, "lifetime_tombstones"), 3u);
  for (const char* id : {"undo-id", "redo-id", "group-id", "version-id", "ref-id", "task-id", "cx",
                         "quillmark.undo.window", "marker"})
    EXPECT_TRUE(d.receipts.contains(id)) << id;
  EXPECT_FALSE(d.receipts.contains("gone-1"));
  EXPECT_FALSE(d.receipts.contains("gone-2"));
  const std::map<std::string, std::string> tombs{{"gone-1", digest_of(envelope_text("gone-1"))},
                                                 {"gone-2", digest_of(envelope_text("gone-2"))},
                                                 {"older", std::string(64, 'f')}};
  EXPECT_EQ(d.history.tombstones, tombs);
}

TEST(Compaction, BrokenReceiptsAreInvalidHistoryAndRemoveNothing) {
  struct Case {
    const char* name;
    std::string canonical;
    std::string tomb;
    std::string message;
  } cases[] = {
      {"not JSON", "{oops", "", "receipt r1 has invalid canonical envelope: "},
      {"tombstone of another digest", envelope_text("r1"), std::string(64, '0'),
       "receipt r1 disagrees with lifetime tombstone"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    model::Document d = gate_fixture::clean_score();
    d.receipts.emplace("r0", receipt(envelope_text("r0")));
    d.receipts.emplace("r1", receipt(c.canonical));
    if (!c.tomb.empty()) d.history.tombstones["r1"] = c.tomb;
    auto refused = history::compact(d, "cx");
    ASSERT_FALSE(refused);
    EXPECT_EQ(refused.error().code, "invalid_history");
    EXPECT_TRUE(refused.error().message.starts_with(c.message)) << refused.error().message;
    if (c.tomb.empty()) {
      auto parse_error = json::parse(c.canonical);
      EXPECT_EQ(refused.error().message, c.message + parse_error.error().to_string());
    }
    EXPECT_EQ(d.receipts.size(), 2u);
  }
}

TEST_F(HistoryRoad, ASecondCheckpointCompactsTheFirstOnesReceipt) {
  const json::Value first = run(R"({"type":"compact_history"})", "k1");
  ASSERT_EQ(status_of(first), "applied") << json::to_compact(first);
  EXPECT_EQ(live.revision, number(first, "base_revision"));
  const std::uint64_t tombs = number(retention(first), "lifetime_tombstones");
  EXPECT_TRUE(live.receipts.contains("k1"));

  const json::Value second = run(R"({"type":"compact_history"})", "k2");
  ASSERT_EQ(status_of(second), "applied");
  EXPECT_EQ(number(retention(second), "receipts_compacted"), 1u);
  EXPECT_EQ(number(retention(second), "lifetime_tombstones"), tombs + 1);
  EXPECT_FALSE(live.receipts.contains("k1"));
  EXPECT_TRUE(live.history.tombstones.contains("k1"));
}

// A deleted version's commands are named by nothing that stays.
TEST_F(HistoryRoad, RetriesOfACompactedIdAreRefusedByItsTombstone) {
  ASSERT_EQ(status_of(run(R"({"type":"create_named_version","label":"Draft"})", "v1")), "applied");
  const json::Value removal = envelope(command_of(R"({"type":"delete_named_version","version_id":"v1"})"), "d1");
  ASSERT_EQ(status_of(dispatch(removal)), "applied");
  const json::Value checkpoint = run(R"({"type":"compact_history"})", "k1");
  ASSERT_EQ(status_of(checkpoint), "applied");
  EXPECT_EQ(number(retention(checkpoint), "receipts_compacted"), 2u);
  ASSERT_FALSE(live.receipts.contains("d1"));
  ASSERT_EQ(live.history.tombstones.at("d1"), schema::canonical_sha256(removal));

  const model::Document before = live;
  const json::Value same = dispatch(removal);
  EXPECT_EQ(status_of(same), "rejected");
  EXPECT_EQ(error_of(same),
            std::make_pair(std::string("history_expired"),
                           std::string("command receipt expired at an explicit checkpoint; it cannot be replayed")));
  const json::Value other = run(R"({"type":"set_title","title":"Two"})", "d1");
  EXPECT_EQ(error_of(other), std::make_pair(std::string("command_id_collision"),
                                            std::string("expired command id reused with a different payload")));
  EXPECT_EQ(live, before);
}

TEST(SaveReceipt, CarriesTheSaveAndTheCommandDigest) {
  model::Document d = gate_fixture::clean_score();
  d.revision = 12;
  const history::SaveReceipt save{"s1", R"({"command_id":"s1"})", std::string(64, 'c'), 11, true};
  const model::Receipt r = history::SaveReceipt::receipt(save, d, "gen-7");
  EXPECT_EQ(r.canonical_text(), save.canonical);
  json::Value expected = command::result_ok("s1", "applied", 11, 12, {d.document_id});
  expected.as_object().insert_or_assign("command_digest", json::Value(std::string(64, 'c')));
  expected.as_object().insert_or_assign(
      "save", json::Object{{"deferred", json::Value(true)}, {"generation_id", json::Value("gen-7")},
                           {"revision", json::Value(12)}});
  EXPECT_EQ(r.result.to_value(), expected);
}

}  // namespace
