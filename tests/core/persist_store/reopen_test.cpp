// Reopening a working store: the document, receipts and history come back as
// committed; older undo tables are read with their own rules.

#include <gtest/gtest.h>

#include <string>

#include "core/history/store/history_store_fixture.h"
#include "persist/persisted_document.h"
#include "persist_store/connection.h"
#include "persist_store/held_store.h"
#include "persist_store/reopen.h"
#include "store_fixture.h"

namespace {

using history_store::with_history;

std::string stored(const model::Document& d) { return persist::serialize_persisted_document(d).value(); }

std::string sql_text(std::string_view text) {
  std::string out = "'";
  for (char c : text) out += c == '\'' ? std::string("''") : std::string(1, c);
  return out + "'";
}

void expect_same(const model::Document& a, const model::Document& b) {
  EXPECT_EQ(stored(a), stored(b));
  EXPECT_EQ(a.undo_stack, b.undo_stack);
  EXPECT_EQ(a.redo_stack, b.redo_stack);
  EXPECT_EQ(a.history, b.history);
  ASSERT_EQ(a.receipts.size(), b.receipts.size());
  for (const auto& [id, receipt] : a.receipts) {
    ASSERT_TRUE(b.receipts.contains(id)) << id;
    EXPECT_EQ(receipt.canonical_text(), b.receipts.at(id).canonical_text());
    EXPECT_EQ(receipt.result, b.receipts.at(id).result);
  }
}

class Reopen : public ::testing::Test {
 protected:
  void TearDown() override { persist::release_working_store(path_); }

  void sql(const std::string& text) {
    auto connection = persist::open_working_store_connection(path_);
    ASSERT_TRUE(connection) << connection.error();
    auto ran = connection->execute_batch(text);
    ASSERT_TRUE(ran) << text << ": " << ran.error().message;
  }

  // A store of `d` without durable history, its older undo table holding
  // `rows` (position, command id, stored text).
  void legacy_store(const model::Document& d, const std::vector<std::tuple<int, std::string, std::string>>& rows) {
    ASSERT_TRUE(persist::commit_working_store(path_, d));
    std::string batch = "DROP TABLE history_format;";
    for (const auto& [position, id, text] : rows)
      batch += fmt::format("INSERT INTO undo_history VALUES ({},{},{});", position, sql_text(id), sql_text(text));
    sql(batch);
  }

  TempDatabase folder_;
  std::string path_ = folder_.path("work.sqlite");
};

TEST_F(Reopen, AStoreReopensWithItsDocumentReceiptsAndHistory) {
  const model::Document d = with_history();
  ASSERT_TRUE(persist::commit_working_store(path_, d));
  auto back = persist::load_working_store(path_);
  ASSERT_TRUE(back) << back.error();
  expect_same(d, *back);
  ASSERT_TRUE(back->history.session_open);
  EXPECT_EQ(back->history.session_open->snapshot.revision, d.revision);
}

TEST_F(Reopen, AStoreReopenedAfterDispatchedCommitsGivesTheLastCommit) {
  model::Document d = with_history();
  ASSERT_TRUE(persist::commit_working_store(path_, d));
  ASSERT_TRUE(persist::commit_dispatched_working_store(path_, d));
  history_store::set_step(d, "e200_0", "G");
  d.receipts.emplace("c4", model::Receipt::make(R"({"command_id":"c4"})", model::ReceiptResult(json::Value(7))));
  d.history.tombstones["c1"] = std::string(64, 'b');
  d.receipts.erase("c1");
  ASSERT_TRUE(persist::commit_dispatched_working_store(path_, d));
  auto back = persist::load_working_store(path_);
  ASSERT_TRUE(back) << back.error();
  expect_same(d, *back);
}

TEST_F(Reopen, OlderUndoTablesAreReadAndSeedGroups) {
  model::Document d = snapshot_fixture::clean_score();
  std::vector<std::tuple<int, std::string, std::string>> rows;
  for (int k = 0; k < 3; ++k) {
    d.revision = static_cast<std::uint64_t>(k + 1);
    rows.emplace_back(k, "c" + std::to_string(k), stored(d));
  }
  d.revision = 4;
  legacy_store(d, rows);
  auto back = persist::load_working_store(path_);
  ASSERT_TRUE(back) << back.error();
  ASSERT_EQ(back->undo_stack.size(), 3u);
  EXPECT_EQ(back->undo_stack[2].snapshot.revision, 3u);
  ASSERT_EQ(back->history.applied_groups.size(), 3u);
  EXPECT_EQ(back->history.applied_groups[2].after.revision, 4u);
}

TEST_F(Reopen, AStoreWithHistoryTablesNeverReadsTheOlderOnes) {
  ASSERT_TRUE(persist::commit_working_store(path_, with_history(20)));
  sql("INSERT INTO undo_history VALUES (7,'x','not a document')");
  EXPECT_TRUE(persist::load_working_store(path_));
}

TEST_F(Reopen, OlderTableRefusals) {
  const model::Document d = [] {
    model::Document d = snapshot_fixture::clean_score();
    d.revision = 5;
    return d;
  }();
  model::Document at1 = d;
  at1.revision = 1;
  model::Document foreign = at1;
  foreign.document_id = "someone-else";
  model::Document untitled = model::Document::make("untitled");
  const std::string setup = fmt::format(
      R"({{"base_revision":0,"command":{{"document_id":"{}","type":"setup_score"}},"document_id":"untitled"}})",
      d.document_id);
  const struct {
    std::string name;
    std::vector<std::tuple<int, std::string, std::string>> rows;
    std::string receipt;  // canonical text of a receipt for command "c0", if any
    std::string message;  // empty: loads
  } cases[] = {
      {"gap", {{0, "c0", stored(at1)}, {1, "c1", stored(at1)}, {3, "c3", stored(at1)}}, "",
       "non-contiguous undo_history position 3"},
      {"foreign document", {{0, "c0", stored(foreign)}}, "",
       "invalid undo_history entry at position 0 for command c0: document identity differs from the active score"},
      {"untitled placeholder with its receipt", {{0, "c0", stored(untitled)}, {1, "c1", stored(at1)}}, setup, ""},
      {"untitled placeholder without its receipt", {{0, "c0", stored(untitled)}}, "",
       "invalid undo_history entry at position 0 for command c0: document identity differs from the active score"},
      {"untitled placeholder with another command's receipt", {{0, "c0", stored(untitled)}},
       R"({"base_revision":0,"command":{"type":"add_note"},"document_id":"untitled"})",
       "invalid undo_history entry at position 0 for command c0: document identity differs from the active score"},
      {"not a document", {{0, "c0", "{}"}}, "", "invalid undo_history entry at position 0 for command c0: "},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::filesystem::remove(path_);
    legacy_store(d, c.rows);
    if (!c.receipt.empty())
      sql("INSERT INTO command_receipts VALUES ('c0'," + sql_text(c.receipt) + ",'{}')");
    auto back = persist::load_working_store(path_);
    if (c.message.empty()) {
      ASSERT_TRUE(back) << back.error();
      ASSERT_EQ(back->undo_stack.size(), 1u);
      EXPECT_EQ(back->undo_stack[0].command_id, "c1");
    } else {
      ASSERT_FALSE(back);
      EXPECT_TRUE(back.error().starts_with(c.message)) << back.error();
      if (!c.message.ends_with(": ")) {
        EXPECT_EQ(back.error(), c.message);
      }
    }
  }
}

TEST_F(Reopen, StoreRefusals) {
  const model::Document d = with_history(20);
  const struct {
    std::string name;
    std::string damage;
    std::string message;  // a prefix when it ends with ": "
  } cases[] = {
      {"duplicate receipts",
       "CREATE TABLE r AS SELECT * FROM command_receipts; DROP TABLE command_receipts; ALTER TABLE r RENAME TO "
       "command_receipts; INSERT INTO command_receipts SELECT * FROM command_receipts WHERE command_id='c2'",
       "duplicate persisted command receipt c2"},
      {"receipt not JSON", "UPDATE command_receipts SET result_json='{' WHERE command_id='c1'",
       "decode command receipt: "},
      {"no document row", "DELETE FROM document_manifest", "read working document: "},
      {"damaged history", "UPDATE history_format SET version=9", "invalid_history: unsupported durable history version"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::filesystem::remove(path_);
    ASSERT_TRUE(persist::commit_working_store(path_, d));
    sql(c.damage);
    auto back = persist::load_working_store(path_);
    ASSERT_FALSE(back);
    if (c.message.ends_with(": ")) EXPECT_TRUE(back.error().starts_with(c.message)) << back.error();
    else EXPECT_EQ(back.error(), c.message);
  }
  EXPECT_TRUE(persist::load_working_store(folder_.path("missing.sqlite")).error().starts_with("open working store: "));
}

}  // namespace
