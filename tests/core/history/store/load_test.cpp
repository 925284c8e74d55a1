// Reading the history tables back: every refusal of a damaged table, the
// parallel verification, and groups seeded from a legacy undo list.

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "history/tables.h"
#include "history_store_fixture.h"

namespace {

using namespace history_store;

// A written history whose tables each case damages before a load.
class LoadHistory : public ::testing::Test {
 protected:
  void SetUp() override {
    written_ = with_history();
    auto memo = history::write_runtime_inner(db_, written_, nullptr, std::nullopt);
    ASSERT_TRUE(memo) << memo.error();
  }

  history::Result<bool> load() {
    forget_verifications();
    loaded_ = bare_like(written_);
    return history::load_runtime(db_, loaded_);
  }

  std::string text(const std::string& sql) {
    auto select = db_.prepare(sql);
    EXPECT_TRUE(select && select->step().value_or(false)) << sql;
    return select ? std::string(select->read_text(0).value_or("")) : std::string();
  }

  sqlite::Connection db_ = database();
  model::Document written_;
  model::Document loaded_;
};

TEST_F(LoadHistory, WithoutTheFormatTableOrRowThereIsNoDurableHistory) {
  run(db_, "DELETE FROM history_format");
  EXPECT_EQ(load(), history::Result<bool>(false));
  run(db_, "DROP TABLE history_format");
  EXPECT_EQ(load(), history::Result<bool>(false));
  EXPECT_TRUE(loaded_.undo_stack.empty());
}

TEST_F(LoadHistory, StackPositionsMayKeepGaps) {
  run(db_, "UPDATE history_stack_entries SET position=5 WHERE stack='undo' AND position=2;"
           "UPDATE history_stack_entries SET position=2 WHERE stack='undo' AND position=1;");
  ASSERT_EQ(load(), history::Result<bool>(true));
  EXPECT_EQ(loaded_.undo_stack, written_.undo_stack);
}

TEST_F(LoadHistory, EachDamageIsRefusedWithItsMessage) {
  const std::string first_chunk =
      text("SELECT lower(hex(substr(deflate,1,32))) FROM history_payloads WHERE format=3 ORDER BY rowid LIMIT 1");
  const std::string first_digest = text("SELECT digest FROM history_payloads ORDER BY rowid LIMIT 1");
  const struct {
    std::string name;
    std::string damage;
    std::string code;
    std::string message;
    bool prefix = false;
  } cases[] = {
      {"version 4", "UPDATE history_format SET version=4", "invalid_history", "unsupported durable history version"},
      {"manifest of 33 bytes",
       "UPDATE history_payloads SET deflate=substr(deflate,1,33) WHERE rowid=(SELECT min(rowid) FROM history_payloads)",
       "invalid_history", "history manifest is not a list of chunk digests"},
      {"missing chunk", "DELETE FROM history_chunks", "invalid_history", "missing history chunk " + first_chunk},
      {"payload too large", "UPDATE history_payloads SET raw_bytes=268435457 WHERE rowid=1", "history_storage_limit",
       "durable history payload exceeds size limit"},
      {"format beyond 32 bits", "UPDATE history_payloads SET format=4294967296 WHERE rowid=1", "invalid_history",
       "history_payloads.format: outside u32 domain"},
      {"font heal flag 2", "UPDATE history_payloads SET legacy_font_heal=2 WHERE rowid=1", "invalid_history",
       "history_payloads.legacy_font_heal: expected 0 or 1"},
      {"negative revision", "UPDATE history_payloads SET revision=-1 WHERE rowid=1", "invalid_history",
       "history_payloads.revision: ", true},
      {"chunk bytes of another chunk",
       "WITH target AS (SELECT substr(deflate,1,32) AS d FROM history_payloads WHERE rowid=1) UPDATE history_chunks SET "
       "(raw_bytes,deflate)=(SELECT raw_bytes,deflate FROM history_chunks WHERE digest<>(SELECT d FROM target) LIMIT 1) "
       "WHERE digest=(SELECT d FROM target)",
       "invalid_history", "history chunk size or SHA-256 differs"},
      {"chunk longer than its payload", "UPDATE history_chunks SET raw_bytes=1099511627776", "invalid_history",
       "history chunk sizes differ from the payload size"},
      {"group sequence off its revision", "UPDATE history_groups SET sequence=sequence+10 WHERE command_id='c2'",
       "invalid_history", "applied group revision order differs"},
      {"group to a missing payload",
       "PRAGMA defer_foreign_keys=ON; UPDATE history_groups SET after_digest='" + std::string(64, 'f') + "'",
       "invalid_history", "missing history payload " + std::string(64, 'f')},
      {"source refs not an array", "UPDATE history_named_versions SET source_refs='{}'", "invalid_history",
       "named version source_refs is not an array"},
      {"source refs not JSON", "UPDATE history_named_versions SET source_refs='[1,'", "invalid_history", "", true},
      {"upper-case tombstone", "UPDATE history_tombstones SET digest=upper(digest)", "invalid_history",
       "invalid lifetime command digest"},
      {"tombstone with a live receipt", "INSERT INTO history_tombstones VALUES ('c1','" + std::string(64, 'e') + "')",
       "invalid_history", "expired ID still has a live receipt"},
      {"positions 0, 2, 2",
       "CREATE TABLE t AS SELECT * FROM history_stack_entries; DROP TABLE history_stack_entries;"
       "ALTER TABLE t RENAME TO history_stack_entries;"
       "UPDATE history_stack_entries SET position=2 WHERE stack='undo' AND position=1",
       "invalid_history", "history stack positions are not strictly increasing"},
      {"negative position", "UPDATE history_stack_entries SET position=-1 WHERE stack='redo'", "invalid_history",
       "history_stack_entries.position: ", true},
  };
  (void)first_digest;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    run(db_, "SAVEPOINT damage; " + c.damage);
    auto loaded = load();
    run(db_, "ROLLBACK TO damage; RELEASE damage");
    ASSERT_FALSE(loaded);
    EXPECT_EQ(loaded.error().code, c.code);
    if (c.prefix) EXPECT_TRUE(loaded.error().message.starts_with(c.message)) << loaded.error().message;
    else EXPECT_EQ(loaded.error().message, c.message);
    // A failed load leaves the document's history as it was.
    EXPECT_TRUE(loaded_.undo_stack.empty());
  }
  // The undamaged tables still load.
  EXPECT_EQ(load(), history::Result<bool>(true));
}

// The threads override of the worker pool, restored afterwards.
class Threads {
 public:
  explicit Threads(const char* count) {
    if (const char* old = std::getenv(engraving::kEngraveThreadsVar)) old_ = old;
    setenv(engraving::kEngraveThreadsVar, count, 1);
  }
  ~Threads() {
    if (old_) setenv(engraving::kEngraveThreadsVar, old_->c_str(), 1);
    else unsetenv(engraving::kEngraveThreadsVar);
  }

 private:
  std::optional<std::string> old_;
};

TEST_F(LoadHistory, SharedChunksAreInflatedOncePerLoadAndNotAgainInTheProcess) {
  Threads one("1");  // every inflation on this thread, where it is counted
  const std::int64_t chunks = count(db_, "SELECT count(*) FROM history_chunks");
  const std::uint64_t before = history::chunk_inflations();
  ASSERT_EQ(load(), history::Result<bool>(true));
  EXPECT_EQ(history::chunk_inflations() - before, static_cast<std::uint64_t>(chunks));
  EXPECT_GE(history::verified_chunk_count(), static_cast<std::size_t>(chunks));
  const std::uint64_t second = history::chunk_inflations();
  model::Document again = bare_like(written_);
  ASSERT_EQ(history::load_runtime(db_, again), history::Result<bool>(true));
  EXPECT_EQ(history::chunk_inflations(), second);
}

TEST_F(LoadHistory, ParallelVerificationReportsTheFirstFailureOfTheWalk) {
  const std::string corrupt_row2 =
      "WITH target AS (SELECT substr(deflate,1,32) AS d FROM history_payloads WHERE rowid=2) UPDATE history_chunks SET "
      "(raw_bytes,deflate)=(SELECT raw_bytes,deflate FROM history_chunks WHERE digest<>(SELECT d FROM target) LIMIT 1) "
      "WHERE digest=(SELECT d FROM target);";
  const struct {
    std::string damage;
    std::string message;
  } cases[] = {
      // A bad chunk in row 2 comes before a bad flag in row 3...
      {corrupt_row2 + "UPDATE history_payloads SET legacy_font_heal=2 WHERE rowid=3",
       "history chunk size or SHA-256 differs"},
      // ...and after one in row 1.
      {corrupt_row2 + "UPDATE history_payloads SET legacy_font_heal=2 WHERE rowid=1",
       "history_payloads.legacy_font_heal: expected 0 or 1"},
      // A snapshot whose chunks are sound but whose document id is foreign.
      {"UPDATE history_payloads SET document_id='elsewhere' WHERE rowid=2; " + corrupt_row2.substr(0, 0) +
           "UPDATE history_payloads SET legacy_font_heal=7 WHERE rowid=3",
       "history document identity differs from live score"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.damage);
    run(db_, "SAVEPOINT damage; " + c.damage);
    history::Result<bool> one, many;
    {
      Threads threads("1");
      one = load();
    }
    {
      Threads threads("4");
      many = load();
    }
    run(db_, "ROLLBACK TO damage; RELEASE damage");
    ASSERT_FALSE(one);
    EXPECT_EQ(one.error().message, c.message);
    EXPECT_EQ(many, one);
  }
}

TEST(LegacyGroups, ThreeUndoEntriesSeedThreeGroupsEndingAtTheLiveDocument) {
  model::Document d = with_history(40);
  d.history = {};
  ASSERT_TRUE(history::seed_legacy_groups(d));
  ASSERT_EQ(d.history.applied_groups.size(), 3u);
  for (std::size_t k = 0; k < 3; ++k) {
    EXPECT_EQ(d.history.applied_groups[k].command_id, d.undo_stack[k].command_id);
    EXPECT_EQ(d.history.applied_groups[k].before, d.undo_stack[k].snapshot);
  }
  EXPECT_EQ(d.history.applied_groups[0].after, d.undo_stack[1].snapshot);
  EXPECT_EQ(d.history.applied_groups[2].after.revision, d.revision);
  EXPECT_EQ(d.history.applied_groups[2].after.digest, capture(d).digest);

  // Entries out of revision order seed nothing and keep the old groups.
  std::swap(d.undo_stack[0], d.undo_stack[1]);
  const auto groups = d.history.applied_groups;
  EXPECT_EQ(history::seed_legacy_groups(d).error(),
            (history::HistoryFault{"invalid_history", "legacy history revision order differs"}));
  EXPECT_EQ(d.history.applied_groups, groups);

  d.undo_stack.clear();
  ASSERT_TRUE(history::seed_legacy_groups(d));
  EXPECT_TRUE(d.history.applied_groups.empty());
}

}  // namespace
