// Writing a document's history into the tables and reading it back.

#include <gtest/gtest.h>

#include <string>

#include "history/invariants.h"
#include "history/tables.h"
#include "history_store_fixture.h"

namespace {

using namespace history_store;

history::Result<history::RuntimeMemo> write(sqlite::Connection& db, const model::Document& d,
                                            std::optional<history::RuntimeMemo> memo = std::nullopt) {
  return history::write_runtime_inner(db, d, nullptr, std::move(memo));
}

history::HistoryFault fault_of(const std::string& code, const std::string& message) {
  return history::HistoryFault{code, message};
}

TEST(HistoryStore, AWrittenHistoryLoadsBackEqual) {
  sqlite::Connection db = database();
  const model::Document d = with_history();
  ASSERT_GT(d.undo_stack.front().snapshot.chunk_count(), 1u);
  auto memo = write(db, d);
  ASSERT_TRUE(memo) << memo.error();
  EXPECT_TRUE(history::check_stored_collected(db)) << history::check_stored_collected(db).error();
  EXPECT_TRUE(history::check_stored_references(db, d.document_id));
  EXPECT_EQ(count(db, "SELECT version FROM history_format"), 3);
  EXPECT_EQ(count(db, "SELECT count(*) FROM history_payloads"), 3);  // three distinct snapshots
  EXPECT_EQ(count(db, "SELECT count(*) FROM command_receipts"), 3);
  EXPECT_EQ(memo->payload_digests.size(), 3u);
  EXPECT_EQ(memo->receipts.size(), 3u);

  model::Document e = bare_like(d);
  forget_verifications();
  auto loaded = history::load_runtime(db, e);
  ASSERT_TRUE(loaded) << loaded.error();
  EXPECT_TRUE(*loaded);
  EXPECT_EQ(e.undo_stack, d.undo_stack);
  EXPECT_EQ(e.redo_stack, d.redo_stack);
  EXPECT_EQ(e.history, d.history);
  EXPECT_FALSE(e.history.session_open);
  // Chunks shared by the three snapshots were read once and are shared again.
  EXPECT_EQ(e.undo_stack[1].snapshot.chunks, e.history.applied_groups[0].after.chunks);
  auto restored = history::Snapshot::decode(e.history.named_versions.at("v1").snapshot);
  ASSERT_TRUE(restored) << restored.error();
  EXPECT_EQ(restored->revision, 2u);
}

TEST(HistoryStore, AnEmptyHistoryOnAFreshDatabaseCreatesTheTablesAtVersionOne) {
  sqlite::Connection db = database();
  model::Document d = snapshot_fixture::clean_score();
  ASSERT_TRUE(write(db, d));
  EXPECT_EQ(count(db, "SELECT count(*) FROM sqlite_master WHERE type='table' AND name LIKE 'history_%'"), 7);
  EXPECT_EQ(count(db, "SELECT version FROM history_format"), 1);
}

TEST(HistoryStore, ASecondWriteWithTheMemoChangesNothing) {
  sqlite::Connection db = database();
  const model::Document d = with_history();
  auto memo = write(db, d);
  ASSERT_TRUE(memo);
  const auto rows = dump(db);
  const auto payloads = memo->payload_digests;
  const auto chunks = memo->chunk_digests;
  auto again = write(db, d, std::move(*memo));
  ASSERT_TRUE(again) << again.error();
  EXPECT_EQ(dump(db), rows);
  EXPECT_EQ(again->payload_digests, payloads);
  EXPECT_EQ(again->chunk_digests, chunks);
  // Without a memo the same write is just as idempotent.
  ASSERT_TRUE(history::write_runtime(db, d));
  EXPECT_EQ(dump(db), rows);
}

TEST(HistoryStore, AChangedReceiptIsRewrittenAndAnUnchangedOneSkipped) {
  sqlite::Connection db = database();
  model::Document d = with_history();
  auto memo = write(db, d);
  ASSERT_TRUE(memo);
  d.receipts.at("c2").result = model::ReceiptResult(json::Value(json::Object{{"status", json::Value("applied")}}));
  auto again = write(db, d, std::move(*memo));
  ASSERT_TRUE(again);
  auto select = db.prepare("SELECT result_json FROM command_receipts WHERE command_id='c2'");
  ASSERT_TRUE(select && select->step().value_or(false));
  EXPECT_EQ(select->read<std::string>(0).value(), R"({"status":"applied"})");
}

TEST(HistoryStore, DroppingAHistoryDeletesItsPayloadsAndChunks) {
  sqlite::Connection db = database();
  model::Document d = with_history();
  auto memo = write(db, d);
  ASSERT_TRUE(memo);
  ASSERT_GT(count(db, "SELECT count(*) FROM history_chunks"), 0);
  d.undo_stack.clear();
  d.redo_stack.clear();
  d.history.applied_groups.clear();
  d.history.named_versions.clear();
  auto again = write(db, d, std::move(*memo));
  ASSERT_TRUE(again) << again.error();
  EXPECT_EQ(count(db, "SELECT count(*) FROM history_payloads"), 0);
  EXPECT_EQ(count(db, "SELECT count(*) FROM history_chunks"), 0);
  EXPECT_EQ(count(db, "SELECT version FROM history_format"), 1);
  EXPECT_TRUE(again->chunk_digests.empty());
  EXPECT_TRUE(history::check_stored_collected(db));
}

TEST(HistoryStore, AnotherDocumentsHistoryIsRefusedUnlessRebinding) {
  sqlite::Connection db = database();
  model::Document other = with_history();
  other.document_id = "other-score";
  for (auto* entries : {&other.undo_stack, &other.redo_stack})
    for (auto& entry : *entries) entry.snapshot.document_id = other.document_id;
  // Payload rows carry the writing document's id.
  ASSERT_TRUE(write(db, other));
  run(db, "INSERT INTO command_receipts VALUES ('kept','{}','{}')");

  model::Document d = with_history();
  d.history.tombstones.clear();
  EXPECT_EQ(write(db, d).error(),
            fault_of("storage_failure",
                     "working history belongs to document other-score; bind the destination document's working store "
                     "before publication"));
  d.rebind_working_history = true;
  ASSERT_TRUE(write(db, d));
  EXPECT_EQ(count(db, "SELECT count(*) FROM history_payloads WHERE document_id<>'" + d.document_id + "'"), 0);
  EXPECT_EQ(count(db, "SELECT count(*) FROM history_tombstones WHERE command_id='gone'"), 1);
  EXPECT_EQ(count(db, "SELECT count(*) FROM command_receipts WHERE command_id='kept'"), 1);
}

TEST(HistoryStore, SurvivingStackEntriesKeepTheirPositions) {
  sqlite::Connection db = database();
  model::Document d = with_history();
  ASSERT_TRUE(write(db, d));
  // c1 leaves, c4 is appended: c2 and c3 keep positions 1 and 2.
  d.undo_stack.erase(d.undo_stack.begin());
  d.undo_stack.push_back({"c4", d.undo_stack.back().snapshot});
  ASSERT_TRUE(write(db, d));
  auto select = db.prepare(
      "SELECT group_concat(command_id || ':' || position, ',') FROM (SELECT * FROM history_stack_entries WHERE "
      "stack='undo' ORDER BY position)");
  ASSERT_TRUE(select && select->step().value_or(false));
  EXPECT_EQ(select->read<std::string>(0).value(), "c2:1,c3:2,c4:3");

  // A new entry before a survivor cannot be stored.
  d.undo_stack.insert(d.undo_stack.begin(), {"c0", d.undo_stack.front().snapshot});
  EXPECT_EQ(write(db, d).error(), fault_of("invalid_history", "history stack reordered surviving immutable entries"));
}

TEST(HistoryStore, WriterRefusals) {
  struct Case {
    std::string name;
    std::function<void(model::Document&, sqlite::Connection&)> change;
    history::HistoryFault fault;
  };
  const std::vector<Case> cases = {
      {"tombstone collision",
       [](model::Document& d, sqlite::Connection& db) {
         run(db, "INSERT INTO history_tombstones VALUES ('gone','" + std::string(64, 'b') + "')");
       },
       fault_of("invalid_history", "lifetime tombstone collision")},
      {"format 2 in memory", [](model::Document& d, sqlite::Connection&) { d.redo_stack[0].snapshot.format = 2; },
       fault_of("invalid_history", "unsupported history payload format")},
      {"oversized payload",
       [](model::Document& d, sqlite::Connection&) { d.redo_stack[0].snapshot.raw_bytes = 268435457; },
       fault_of("history_storage_limit", "history metadata payload exceeds size limit")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    sqlite::Connection db = database();
    ASSERT_TRUE(history::create_tables(db));
    model::Document d = with_history(20);
    c.change(d, db);
    auto written = write(db, d);
    ASSERT_FALSE(written);
    EXPECT_EQ(written.error(), c.fault);
  }
}

TEST(HistoryStore, AReceiptOfATombstonedCommandIsRemoved) {
  sqlite::Connection db = database();
  model::Document d = with_history(20);
  d.history.tombstones["c3"] = std::string(64, 'c');
  auto memo = write(db, d);
  ASSERT_TRUE(memo) << memo.error();
  EXPECT_EQ(count(db, "SELECT count(*) FROM command_receipts WHERE command_id='c3'"), 0);
  EXPECT_FALSE(memo->receipts.contains("c3"));
  EXPECT_TRUE(memo->receipts.contains("c2"));
}

}  // namespace

namespace {

// A one-chunk snapshot of format 3 names its chunk through a manifest, as
// every stored payload of that format does, so that it reads back.
TEST(HistoryStore, AOneChunkSnapshotOfFormatThreeLoadsBack) {
  sqlite::Connection db = database();
  model::Document d = snapshot_fixture::clean_score();
  d.revision = 2;
  history::Snapshot s = capture(d);
  ASSERT_EQ(s.chunk_count(), 1u);
  s.format = 3;
  s.digest = history::root_of(*s.chunks);
  d.history.named_versions["v"] = history::NamedVersion{"v", "One", s, json::Array{}};
  ASSERT_TRUE(history::write_runtime(db, d));
  EXPECT_EQ(count(db, "SELECT format FROM history_payloads"), 3);
  EXPECT_EQ(count(db, "SELECT count(*) FROM history_chunks"), 1);
  model::Document e = bare_like(d);
  forget_verifications();
  ASSERT_EQ(history::load_runtime(db, e), history::Result<bool>(true));
  EXPECT_EQ(e.history, d.history);
}

}  // namespace
