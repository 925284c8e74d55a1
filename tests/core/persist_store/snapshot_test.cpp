// The chunked snapshot and the commit transaction, driven through
// write_working_store on a connection the test owns.

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <span>
#include <string>
#include <thread>
#include <vector>

#include "history/payload_bytes.h"
#include "model/document.h"
#include "persist_store/connection.h"
#include "persist_store/export_intents.h"
#include "persist_store/working_store.h"
#include "store_fixture.h"

namespace {

using persist::KnownSpan;
using persist::RowText;
using store_fixture::count;
using store_fixture::view_text;
using store_fixture::wrapped;
using store_fixture::WriteCounts;

// Spans over `json` starting at `starts`, each with its real digest.
std::vector<KnownSpan> spans_at(std::string_view json, std::vector<std::uint64_t> starts) {
  std::vector<KnownSpan> spans;
  for (std::size_t k = 0; k < starts.size(); ++k) {
    const std::uint64_t end = k + 1 < starts.size() ? starts[k + 1] : json.size();
    spans.push_back(KnownSpan{starts[k], history::sha256_of(json.substr(starts[k], end - starts[k]))});
  }
  return spans;
}

class Store : public ::testing::Test {
 protected:
  void SetUp() override {
    auto opened = persist::open_working_store_connection(path_);
    ASSERT_TRUE(opened) << opened.error();
    connection_.emplace(std::move(*opened));
  }

  std::expected<persist::CommitMemo, std::string> commit(const RowText& row,
                                                         std::optional<std::span<const KnownSpan>> spans = std::nullopt,
                                                         std::optional<persist::CommitMemo> memo = std::nullopt) {
    return persist::write_working_store(*connection_, document_, row, spans, std::move(memo));
  }

  persist::CommitMemo commit_ok(const std::string& text, const std::vector<KnownSpan>* spans = nullptr,
                                std::optional<persist::CommitMemo> memo = std::nullopt) {
    auto done = commit(RowText::text(text), spans ? std::optional<std::span<const KnownSpan>>(*spans) : std::nullopt,
                       std::move(memo));
    EXPECT_TRUE(done) << done.error();
    EXPECT_EQ(view_text(path_), text);
    return done ? std::move(*done) : persist::CommitMemo{};
  }

  void log_writes() { ASSERT_TRUE(connection_->execute_batch(store_fixture::kWriteLog)); }
  WriteCounts writes() { return store_fixture::write_counts(*connection_); }

  TempDatabase folder_;
  std::string path_ = folder_.path("work/store.sqlite");
  model::Document document_;
  std::optional<sqlite::Connection> connection_;
};

TEST_F(Store, FirstCommitCreatesBothSchemasAndTheViewYieldsTheWrapperText) {
  const std::string text = wrapped(R"({"id":"doc-1","title":"Étude"})");
  commit_ok(text);
  sqlite::Connection other = store_fixture::reader(path_);
  for (const char* name : {"command_receipts", "undo_history", "redo_history", "document_chunks", "document_manifest"})
    EXPECT_EQ(count(other, fmt::format("SELECT count(*) FROM sqlite_master WHERE type='table' AND name='{}'", name)), 1)
        << name;
  EXPECT_EQ(count(other, "SELECT count(*) FROM sqlite_master WHERE type='view' AND name='document_snapshot'"), 1);
  EXPECT_EQ(count(other, "SELECT count(*) FROM sqlite_master WHERE type='trigger' AND name LIKE 'document_snapshot_%'"), 2);
  EXPECT_EQ(count(other, "SELECT count(*) FROM pragma_journal_mode WHERE journal_mode='wal'"), 1);
  // A text shorter than a chunk is one piece, stored with its digest.
  EXPECT_EQ(count(other, "SELECT count(*) FROM document_chunks WHERE length(digest)=32"), 1);
}

TEST_F(Store, AnOlderSnapshotTableBecomesTheView) {
  ASSERT_TRUE(connection_->execute_batch("CREATE TABLE document_snapshot (id INTEGER PRIMARY KEY, json TEXT NOT NULL);"
                                         "INSERT INTO document_snapshot VALUES (1, 'old');"));
  commit_ok(wrapped(R"({"id":"doc-1"})"));
  EXPECT_EQ(count(path_, "SELECT count(*) FROM sqlite_master WHERE type='view' AND name='document_snapshot'"), 1);
}

TEST_F(Store, TheSameTextAgainWritesNothingWithTheMemoAndOnlyTheManifestWithout) {
  const std::string json = R"(["head","aaaaaaaa","bbbbbbbb","tail"])";
  const std::string text = wrapped(json);
  const std::vector<KnownSpan> spans = spans_at(json, {0, 8, 19, 30});
  persist::CommitMemo memo = commit_ok(text, &spans);
  log_writes();

  WriteCounts before = writes();
  memo = commit_ok(text, &spans, std::move(memo));
  EXPECT_EQ(store_fixture::since(before, writes()), WriteCounts{});

  before = writes();
  commit_ok(text, &spans);
  // Without a memo the manifest is rewritten, but every piece is found by digest.
  EXPECT_EQ(store_fixture::since(before, writes()), (WriteCounts{{"seq+", 4}, {"seq-", 4}}));
}

TEST_F(Store, KnownSpansSpareHashingInnerPiecesAndEqualPiecesShareOneChunk) {
  const std::string json = R"([0,"xxxxxxxx","xxxxxxxx","xxxxxxxx",0])";
  const std::vector<KnownSpan> spans = spans_at(json, {0, 3, 14, 25, 36});
  const std::uint64_t hits = persist::known_digest_hits();
  commit_ok(wrapped(json), &spans);
  // The first and the last piece carry the wrapper and are always hashed.
  EXPECT_EQ(persist::known_digest_hits() - hits, 3u);
  EXPECT_EQ(count(path_, "SELECT count(*) FROM document_manifest"), 5);
  EXPECT_EQ(count(path_, "SELECT count(*) FROM document_chunks"), 3);
  EXPECT_EQ(count(path_, "SELECT count(DISTINCT chunk_id) FROM document_manifest WHERE seq BETWEEN 1 AND 3"), 1);
}

TEST_F(Store, AShorterTextCutsTheManifestAndDeletesAChunkReferencedTwiceOnce) {
  const std::string json = R"([0,"xxxxxxxx","xxxxxxxx","yyyyyyyy",0])";
  const std::vector<KnownSpan> spans = spans_at(json, {0, 3, 14, 25, 36});
  persist::CommitMemo memo = commit_ok(wrapped(json), &spans);
  log_writes();
  const std::string shorter = R"([1])";
  const WriteCounts before = writes();
  const std::vector<KnownSpan> one = spans_at(shorter, {0});
  memo = commit_ok(wrapped(shorter), &one, std::move(memo));
  EXPECT_EQ(store_fixture::since(before, writes()), (WriteCounts{{"chunk+", 1}, {"chunk-", 4}, {"seq-", 4}, {"seq~", 1}}));
  EXPECT_EQ(count(path_, "SELECT count(*) FROM document_chunks"), 1);
  EXPECT_EQ(memo.snapshot.chunks.size(), 1u);
}

TEST_F(Store, ALongerTextAppendsManifestRowsAndKeepsMovedChunks) {
  const std::string json = R"([0,"aaaaaaaa",0])";
  persist::CommitMemo memo;
  {
    const std::vector<KnownSpan> spans = spans_at(json, {0, 3, 14});
    memo = commit_ok(wrapped(json), &spans);
  }
  const std::string longer = R"([0,"bbbbbbbb","aaaaaaaa","cccccccc",0])";
  const std::vector<KnownSpan> spans = spans_at(longer, {0, 3, 14, 25, 36});
  memo = commit_ok(wrapped(longer), &spans, std::move(memo));
  commit_ok(wrapped(longer), &spans, std::move(memo));
  EXPECT_EQ(count(path_, "SELECT count(*) FROM document_chunks WHERE id NOT IN (SELECT chunk_id FROM document_manifest)"), 0);
  EXPECT_EQ(count(path_, "SELECT count(*) FROM document_chunks WHERE text='\"aaaaaaaa\",'"), 1);
}

TEST_F(Store, CutsInsideACharacterMoveToTheNextCharacter) {
  // "é" and "€" are two and three bytes long; every span but the first
  // starts inside one.
  const std::string json = "[\"aé\",\"b€\",\"cé\"]";
  const std::vector<KnownSpan> spans = spans_at(json, {0, 4, 10, 17});
  commit_ok(wrapped(json), &spans);
  sqlite::Connection other = store_fixture::reader(path_);
  auto texts = other.prepare("SELECT c.text FROM document_manifest m JOIN document_chunks c ON c.id=m.chunk_id ORDER BY m.seq");
  ASSERT_TRUE(texts);
  std::vector<std::string> pieces;
  while (texts->step().value_or(false)) pieces.push_back(texts->read<std::string>(0).value());
  EXPECT_EQ(pieces, (std::vector<std::string>{wrapped("").substr(0, 31) + "[\"aé", "\",\"b€", "\",\"cé", "\"]}"}));
}

TEST_F(Store, APieceThatIsNotUtf8IsRefusedAndNothingIsStored) {
  const std::string first = wrapped(R"("fine")");
  commit_ok(first);
  auto refused = commit(RowText::text(wrapped("\"\xff\"")));
  ASSERT_FALSE(refused);
  EXPECT_EQ(refused.error(), "write working document: invalid utf-8 sequence from index 32");
  EXPECT_FALSE(connection_->in_transaction());
  EXPECT_EQ(view_text(path_), first);
}

TEST_F(Store, ACommitByAnotherConnectionDropsTheMemoAndTheNextCommitWritesInFull) {
  const std::string json = R"([0,"aaaaaaaa","bbbbbbbb",0])";
  const std::vector<KnownSpan> spans = spans_at(json, {0, 3, 14, 25});
  persist::CommitMemo memo = commit_ok(wrapped(json), &spans);
  {
    // A writer through the view replaces every piece with one undigested piece.
    auto other = persist::open_working_store_connection(path_);
    ASSERT_TRUE(other);
    ASSERT_TRUE(other->execute_batch("INSERT INTO document_snapshot (id, json) VALUES (1, 'other');"));
  }
  EXPECT_EQ(view_text(path_), "other");
  EXPECT_EQ(count(path_, "SELECT count(*) FROM document_chunks WHERE digest IS NULL"), 1);
  log_writes();
  const WriteCounts before = writes();
  commit_ok(wrapped(json), &spans, std::move(memo));
  EXPECT_EQ(store_fixture::since(before, writes()), (WriteCounts{{"chunk+", 4}, {"chunk-", 1}, {"seq+", 4}, {"seq-", 1}}));
}

TEST_F(Store, AnUndigestedChunkIsNeverTakenForAPiece) {
  ASSERT_TRUE(connection_->execute_batch(persist::kSnapshotSchemaBatch));
  ASSERT_TRUE(connection_->execute_batch("INSERT INTO document_snapshot (id, json) VALUES (1, 'x');"
                                         "INSERT INTO document_chunks (digest, text) VALUES (x'00', 'short digest');"));
  commit_ok(wrapped("1"));
  EXPECT_EQ(count(path_, "SELECT count(*) FROM document_chunks"), 1);
}

TEST_F(Store, TheViewTriggersStoreAWholeTextAsOnePiece) {
  commit_ok(wrapped("[1,2]"));
  ASSERT_TRUE(connection_->execute_batch("UPDATE document_snapshot SET json='replaced' WHERE id=1;"));
  EXPECT_EQ(view_text(path_), "replaced");
  EXPECT_EQ(count(path_, "SELECT count(*) FROM document_chunks"), 1);
  ASSERT_TRUE(connection_->execute_batch("DELETE FROM document_manifest;"));
  EXPECT_EQ(view_text(path_), std::nullopt);  // an empty manifest shows no row
}

TEST_F(Store, AnInjectedFaultLeavesTheLastGoodCommitAndIsConsumed) {
  const std::string good = wrapped(R"("good")");
  persist::CommitMemo memo = commit_ok(good);
  persist::fail_next_working_store_commit();
  auto failed = commit(RowText::text(wrapped(R"("lost")")), std::nullopt, std::move(memo));
  ASSERT_FALSE(failed);
  EXPECT_EQ(failed.error(), "commit working store: injected fault");
  EXPECT_FALSE(connection_->in_transaction());
  EXPECT_EQ(view_text(path_), good);
  // The flag was consumed; the next commit, memo-less, succeeds.
  commit_ok(wrapped(R"("next")"));
}

TEST_F(Store, TheInjectedFaultBelongsToTheThreadThatArmedIt) {
  std::thread([] { persist::fail_next_working_store_commit(); }).join();
  commit_ok(wrapped(R"("unaffected")"));
}

TEST_F(Store, ACommitClearsTheExportIntentsOfStoredCommands) {
  commit_ok(wrapped("1"));
  for (const char* id : {"c-receipt", "c-tombstone", "c-pending"})
    ASSERT_TRUE(persist::record_export_intent(path_, id, std::string(id) + ".pdf"));
  ASSERT_TRUE(connection_->execute_batch(
      "INSERT INTO command_receipts VALUES ('c-receipt', '{}', '{}');"
      "INSERT INTO history_tombstones (command_id, digest) VALUES ('c-tombstone', '" + std::string(64, 'a') + "');"));
  commit_ok(wrapped("2"));
  for (const auto& [id, left] : std::vector<std::pair<std::string, std::optional<std::string>>>{
           {"c-receipt", std::nullopt}, {"c-tombstone", std::nullopt}, {"c-pending", "c-pending.pdf"}}) {
    auto found = persist::export_intent(path_, id);
    ASSERT_TRUE(found) << found.error();
    EXPECT_EQ(*found, left) << id;
  }
}


// A payload of three owned pieces: ["ab", then "cé", then 1].
history::PayloadBytes three_pieces() {
  history::PayloadBytes payload;
  payload.buffer = "[\"ab\",\"c\xc3\xa9\",1]";
  const std::uint64_t cuts[] = {0, 6, 12, 14};
  for (int k = 0; k < 3; ++k)
    payload.pieces.push_back(history::PayloadPiece{cuts[k], cuts[k + 1] - cuts[k], history::OwnedRange{cuts[k], cuts[k + 1]}});
  payload.total = 14;
  return payload;
}

TEST(RowTextBytes, ThePayloadFormSpellsThePrefixThePayloadAndTheClosingBrace) {
  const history::PayloadBytes payload = three_pieces();
  const RowText row = RowText::payload(payload);
  const std::string expected = wrapped(payload.buffer);
  ASSERT_EQ(row.size(), expected.size());
  std::string spelled;
  for (std::uint64_t k = 0; k < row.size(); ++k) spelled.push_back(static_cast<char>(row.byte(k)));
  EXPECT_EQ(spelled, expected);
  std::string scratch;
  for (std::uint64_t from : {0, 20, 31, 36, 44, 45})
    for (std::uint64_t to = from; to <= row.size(); ++to)
      EXPECT_EQ(row.slice(from, to, scratch), expected.substr(from, to - from)) << from << ".." << to;
}

TEST_F(Store, APayloadIsStoredAsTheWrapperTextWithAndWithoutSpans) {
  const history::PayloadBytes payload = three_pieces();
  const std::string expected = wrapped(payload.buffer);
  for (const bool with_spans : {false, true}) {
    const std::vector<KnownSpan> spans = spans_at(payload.buffer, {0, 6, 12});
    auto done = commit(RowText::payload(payload),
                       with_spans ? std::optional<std::span<const KnownSpan>>(spans) : std::nullopt);
    ASSERT_TRUE(done) << done.error();
    EXPECT_EQ(view_text(path_), expected);
    EXPECT_EQ(count(path_, "SELECT count(*) FROM document_manifest"), with_spans ? 3 : 1);
  }
}

TEST_F(Store, SpansThatAreNoCutOfTheTextAreIgnored) {
  const std::string json = R"([0,"aaaaaaaa",0])";
  const std::vector<std::vector<KnownSpan>> cases{
      {KnownSpan{0, {}}, KnownSpan{40, {}}},                       // past the end
      {KnownSpan{0, {}}, KnownSpan{9, {}}, KnownSpan{3, {}}},      // not rising
      {KnownSpan{0, {}}, KnownSpan{~std::uint64_t{0} - 5, {}}},    // would wrap
  };
  for (const auto& spans : cases) {
    const std::uint64_t hits = persist::known_digest_hits();
    commit_ok(wrapped(json), &spans);
    EXPECT_EQ(persist::known_digest_hits(), hits);
    EXPECT_EQ(count(path_, "SELECT count(*) FROM document_manifest"), 1);
  }
  // Spans are only trusted for a wrapper text.
  const std::vector<KnownSpan> spans = spans_at(json, {0, 3});
  commit_ok("[1,2]", &spans);
  EXPECT_EQ(count(path_, "SELECT count(*) FROM document_manifest"), 1);
}

TEST_F(Store, ADamagedSnapshotIsRewrittenWholeByTheNextCommitWithoutAMemo) {
  const std::string json = R"([0,"aaaaaaaa","bbbbbbbb",0])";
  const std::vector<KnownSpan> spans = spans_at(json, {0, 3, 14, 25});
  commit_ok(wrapped(json), &spans);
  struct Damage {
    const char* name;
    const char* sql;
  };
  for (const Damage& damage : {
           Damage{"chunk rows missing", "DELETE FROM document_chunks WHERE id IN (SELECT chunk_id FROM document_manifest WHERE seq=1);"},
           Damage{"chunk not UTF-8", "UPDATE document_chunks SET text=CAST(x'ff' AS TEXT), digest=NULL WHERE id IN (SELECT chunk_id FROM document_manifest WHERE seq=2);"},
           Damage{"manifest gap", "DELETE FROM document_manifest WHERE seq=1;"},
           Damage{"snapshot row missing", "DELETE FROM document_manifest;"},
       }) {
    {
      auto other = sqlite::Connection::open(path_);  // foreign keys off, as any plain tool has them
      ASSERT_TRUE(other);
      ASSERT_TRUE(other->execute_batch(damage.sql)) << damage.name;
    }
    commit_ok(wrapped(json), &spans);
    EXPECT_EQ(count(path_, "SELECT count(*) FROM document_chunks WHERE id NOT IN (SELECT chunk_id FROM document_manifest)"), 0)
        << damage.name;
  }
}

TEST_F(Store, ACommitWaitsOutAnotherWritersLock) {
  commit_ok(wrapped("1"));
  auto other = persist::open_working_store_connection(path_);
  ASSERT_TRUE(other);
  ASSERT_TRUE(sqlite::execute(*other, "BEGIN IMMEDIATE"));
  std::thread holder([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    (void)sqlite::execute(*other, "COMMIT");
  });
  commit_ok(wrapped("2"));  // without the busy time-out this fails at once
  holder.join();
}

TEST_F(Store, ManyReplacedEntriesKeepTheChunksStillInUse) {
  // Twenty small pieces; the second text drops the first and adds one at the
  // end, so every manifest row changes but only one chunk goes.
  const auto text_of = [](int first) {
    std::string json = "[";
    std::vector<std::uint64_t> starts{0};
    for (int k = first; k < first + 20; ++k) {
      starts.push_back(json.size());
      json += fmt::format("\"{:02}\",", k);
    }
    starts.push_back(json.size());
    json += "0]";
    return std::pair(json, spans_at(json, starts));
  };
  const auto [json1, spans1] = text_of(0);
  persist::CommitMemo memo = commit_ok(wrapped(json1), &spans1);
  log_writes();
  const WriteCounts before = writes();
  const auto [json2, spans2] = text_of(1);
  memo = commit_ok(wrapped(json2), &spans2, std::move(memo));
  EXPECT_EQ(store_fixture::since(before, writes()), (WriteCounts{{"chunk+", 1}, {"chunk-", 1}, {"seq~", 20}}));
  EXPECT_EQ(count(path_, "SELECT count(*) FROM document_chunks"), 22);
  EXPECT_EQ(memo.snapshot.chunks.size(), 22u);
}

}  // namespace
