// Commits through the process's held store: reuse of the held connection and
// its memo, replaced files, other paths, failures, checkpoints and letting go.

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "core/persist/gate/gate_fixture.h"
#include "persist/clean_twin.h"
#include "persist/persisted_document.h"
#include "persist_store/connection.h"
#include "persist_store/held_store.h"
#include "persist_store/snapshot.h"
#include "persist_store/working_store.h"
#include "store_fixture.h"

namespace {

namespace fs = std::filesystem;
using rational::Rational;
using store_fixture::WriteCounts;

// The clean piano score, grown to `bars` bars so that its text is many chunks.
model::Document long_score(int bars) {
  model::Document d = gate_fixture::clean_score();
  for (int bar = 4; bar <= bars; ++bar) {
    model::Measure m;
    m.id = "m" + std::to_string(bar);
    m.order = bar;
    m.duration = Rational{1, 1};
    d.measures.push_back(m);
    for (int beat = 0; beat < 4; ++beat)
      model::push(d.events, gate_fixture::note("e" + std::to_string(bar) + "_" + std::to_string(beat), m.id, "v_rh",
                                               *Rational::make(beat, 4), std::string(1, static_cast<char>('C' + beat)), 5));
    model::push(d.events, gate_fixture::note("l" + std::to_string(bar), m.id, "v_lh", Rational{0, 1}, "C", 3));
  }
  return d;
}

void set_step(model::Document& d, std::string_view id, std::string step) {
  for (model::SharedEvent& e : d.events.write())
    if (e->id == id) e.write().pitches = {pitch::Pitch{std::move(step), 5, Rational{0, 1}}};
}

std::uintmax_t size_or_zero(const std::string& path) {
  std::error_code ec;
  const std::uintmax_t size = fs::file_size(path, ec);
  return ec ? 0 : size;
}

class HeldStore : public ::testing::Test {
 protected:
  void TearDown() override {
    for (const std::string& path : {a_, b_}) persist::release_working_store(path);
    EXPECT_EQ(persist::held_store_path(), std::nullopt);
  }

  void commit(model::Document& d, const std::string& path) {
    auto done = persist::commit_dispatched_working_store(path, d);
    ASSERT_TRUE(done) << done.error();
    auto stored = persist::serialize_persisted_document(d);
    ASSERT_TRUE(stored);
    EXPECT_EQ(store_fixture::view_text(path), *stored);
  }

  void log_writes(const std::string& path) {
    auto connection = persist::open_working_store_connection(path);
    ASSERT_TRUE(connection);
    ASSERT_TRUE(connection->execute_batch(store_fixture::kWriteLog));
  }

  std::int64_t manifest_rows(const std::string& path) {
    return store_fixture::count(path, "SELECT count(*) FROM document_manifest");
  }

  TempDatabase folder_;
  std::string a_ = folder_.path("a.sqlite");
  std::string b_ = folder_.path("b.sqlite");
};

TEST_F(HeldStore, AWholeDocumentCommitReadsBackByteForByteAndLeavesNoLog) {
  const model::Document d = long_score(20);
  ASSERT_TRUE(persist::commit_working_store(a_, d));
  // The last connection to close checkpointed and removed the log.
  EXPECT_FALSE(fs::exists(a_ + "-wal"));
  EXPECT_EQ(store_fixture::view_text(a_), persist::serialize_persisted_document(d).value());
  EXPECT_EQ(persist::held_store_path(), std::nullopt);
}

TEST_F(HeldStore, ADocumentThatFailsValidationWritesNothing) {
  model::Document d = gate_fixture::clean_score();
  d.measures.push_back(d.measures.front());  // a duplicate id
  auto refused = persist::commit_working_store(a_, d);
  ASSERT_FALSE(refused);
  EXPECT_EQ(refused.error(), persist::validate_document(d).error());
  EXPECT_FALSE(fs::exists(a_));
  EXPECT_EQ(persist::commit_dispatched_working_store(a_, d).error(), refused.error());
  EXPECT_FALSE(fs::exists(a_));
}

TEST_F(HeldStore, AOneNoteEditReusesTheHeldConnectionItsMemoAndTheUnchangedChunks) {
  model::Document d = long_score(2000);
  ASSERT_TRUE(persist::commit_working_store(a_, d));
  log_writes(a_);
  commit(d, a_);
  EXPECT_EQ(persist::held_store_path(), a_);
  const std::int64_t pieces = manifest_rows(a_);
  ASSERT_GT(pieces, 8);

  set_step(d, "e1000_1", "A");
  ++d.revision;
  const WriteCounts before = store_fixture::write_counts(a_);
  const std::uint64_t hits = persist::known_digest_hits();
  commit(d, a_);
  const WriteCounts delta = store_fixture::since(before, store_fixture::write_counts(a_));
  // Only the pieces around the edit (and the revision near the start) change;
  // the manifest is updated in place, not rewritten.
  EXPECT_EQ(delta.count("seq-"), 0u);
  EXPECT_EQ(delta.count("seq+"), 0u);
  EXPECT_LE(delta.at("chunk+"), 4);
  EXPECT_EQ(delta.at("chunk+"), delta.at("seq~"));
  EXPECT_GT(persist::known_digest_hits() - hits, static_cast<std::uint64_t>(pieces / 2));
}

TEST_F(HeldStore, AReplacedFileIsOpenedAfreshAndWrittenInFull) {
  model::Document d = long_score(60);
  commit(d, a_);
  // Another store published over the path, its stale log removed.
  ASSERT_TRUE(persist::commit_working_store(b_, d));
  log_writes(b_);
  fs::rename(b_, a_);
  ASSERT_TRUE(persist::remove_stale_wal(a_));
  const std::int64_t pieces = manifest_rows(a_);
  const WriteCounts before = store_fixture::write_counts(a_);
  ++d.revision;
  commit(d, a_);
  EXPECT_EQ(store_fixture::since(before, store_fixture::write_counts(a_)).at("seq-"), pieces);
}

TEST_F(HeldStore, CommittingElsewhereClosesWithoutCheckpointAndReleasingCheckpointsThroughAFreshConnection) {
  model::Document d = long_score(10);
  commit(d, a_);
  commit(d, b_);
  EXPECT_EQ(persist::held_store_path(), b_);
  EXPECT_GT(size_or_zero(a_ + "-wal"), 0u);  // closed without checkpoint
  persist::release_working_store(a_);
  EXPECT_EQ(size_or_zero(a_ + "-wal"), 0u);
  EXPECT_EQ(persist::held_store_path(), b_);  // releasing A left B alone

  persist::detach_held_working_store(b_);
  EXPECT_EQ(persist::held_store_path(), std::nullopt);
  EXPECT_GT(size_or_zero(b_ + "-wal"), 0u);
  EXPECT_EQ(store_fixture::view_text(b_), persist::serialize_persisted_document(d).value());
}

TEST_F(HeldStore, ReleasingTheHeldStoreTruncatesItsLog) {
  model::Document d = long_score(10);
  commit(d, a_);
  ASSERT_GT(size_or_zero(a_ + "-wal"), 0u);
  persist::release_working_store(a_);
  EXPECT_EQ(persist::held_store_path(), std::nullopt);
  EXPECT_EQ(size_or_zero(a_ + "-wal"), 0u);
}

TEST_F(HeldStore, AFailedCommitLetsGoOfTheStoreAndTheNextOneWritesInFull) {
  model::Document d = long_score(60);
  commit(d, a_);
  log_writes(a_);
  const std::string good = store_fixture::view_text(a_).value();
  persist::fail_next_working_store_commit();
  model::Document edited = d;
  set_step(edited, "e30_1", "G");
  auto failed = persist::commit_dispatched_working_store(a_, edited);
  ASSERT_FALSE(failed);
  EXPECT_EQ(failed.error(), "commit working store: injected fault");
  EXPECT_EQ(persist::held_store_path(), std::nullopt);
  EXPECT_EQ(store_fixture::view_text(a_), good);

  const std::int64_t pieces = manifest_rows(a_);
  const WriteCounts before = store_fixture::write_counts(a_);
  commit(edited, a_);
  EXPECT_EQ(store_fixture::since(before, store_fixture::write_counts(a_)).at("seq-"), pieces);
}

TEST_F(HeldStore, ALargeLogStartsOneBackgroundCheckpoint) {
  model::Document d = long_score(10);
  commit(d, a_);
  const std::uint64_t started = persist::background_checkpoints_started();
  {
    // Grow the log past 4 MiB from a connection that never checkpoints it.
    auto side = persist::open_working_store_connection(a_);
    ASSERT_TRUE(side);
    ASSERT_TRUE(side->set_checkpoint_on_close(false));
    ASSERT_TRUE(side->execute_batch("PRAGMA wal_autocheckpoint=0; CREATE TABLE filler (x BLOB);"
                                    "INSERT INTO filler VALUES (randomblob(5000000));"));
  }
  ASSERT_GE(size_or_zero(a_ + "-wal"), persist::kCheckpointLogBytes);
  ++d.revision;
  commit(d, a_);
  EXPECT_EQ(persist::background_checkpoints_started(), started + 1);
  for (int i = 0; i < 500 && persist::checkpointing(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  EXPECT_FALSE(persist::checkpointing());
}

TEST_F(HeldStore, ASmallLogStartsNoCheckpointAndTheCleanTwinIsTakenFromTheSlot) {
  model::Document d = long_score(10);
  auto schema = schema::ContractSchema::load();
  ASSERT_TRUE(schema);
  persist::remember_clean_candidate(d, *schema);
  const std::uint64_t started = persist::background_checkpoints_started();
  commit(d, a_);
  EXPECT_EQ(persist::background_checkpoints_started(), started);
  EXPECT_FALSE(persist::take_clean_candidate());
}

TEST_F(HeldStore, CommitsFromSeveralThreadsTakeTurnsOnTheHeldConnection) {
  const model::Document d = long_score(30);
  std::vector<std::thread> threads;
  std::atomic<int> failures{0};
  for (int t = 0; t < 4; ++t)
    threads.emplace_back([&, t] {
      model::Document mine = d;
      for (int k = 0; k < 5; ++k) {
        mine.revision = static_cast<std::uint64_t>(t * 10 + k);
        if (!persist::commit_dispatched_working_store(a_, mine)) ++failures;
      }
    });
  for (std::thread& thread : threads) thread.join();
  EXPECT_EQ(failures.load(), 0);
  const std::string stored = store_fixture::view_text(a_).value();
  EXPECT_TRUE(stored.starts_with(persist::kStoredDocumentPrefix));
  EXPECT_EQ(persist::held_store_path(), a_);
}

}  // namespace
