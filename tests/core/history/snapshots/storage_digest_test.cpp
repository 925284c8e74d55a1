// The storage digest of a document's history and its per-thread memo.

#include "history/storage_digest.h"
#include "schema/canonical.h"
#include "snapshot_fixture.h"

namespace {

using namespace snapshot_fixture;

model::Receipt receipt(std::string canonical, json::Value result) {
  return model::Receipt::make(std::move(canonical), model::ReceiptResult(std::move(result)));
}

json::Value status(const char* word) { return json::Object{{"status", json::Value(word)}}; }

TEST(StorageDigest, AnEmptyHistoryDescribesItsDocumentOnly) {
  const model::Document d = model::Document::make("doc-1");
  const json::Value expected = json::Object{
      {"document_id", json::Value("doc-1")}, {"groups", json::Array{}},     {"receipts", json::Object{}},
      {"redo", json::Array{}},               {"tombstones", json::Object{}}, {"undo", json::Array{}},
      {"versions", json::Array{}},
  };
  EXPECT_EQ(history::storage_digest_uncached(d, {}), schema::canonical_sha256(expected));
}

TEST(StorageDigest, RowOrderDoesNotMatterButOneReceiptDoes) {
  model::Document a = model::Document::make("doc-1");
  model::Document b = model::Document::make("doc-1");
  for (int k = 0; k < 40; ++k)
    a.receipts.emplace("c" + std::to_string(k), receipt("{\"k\":" + std::to_string(k) + "}", status("applied")));
  for (int k = 39; k >= 0; --k)
    b.receipts.emplace("c" + std::to_string(k), receipt("{\"k\":" + std::to_string(k) + "}", status("applied")));
  history::HistoryState sa;
  sa.tombstones = {{"x", std::string(64, '1')}, {"y", std::string(64, '2')}};
  history::HistoryState sb;
  sb.tombstones.emplace("y", std::string(64, '2'));
  sb.tombstones.emplace("x", std::string(64, '1'));
  const std::string digest = history::storage_digest_uncached(a, {{}, {}, &sa});
  EXPECT_EQ(digest.size(), 64u);
  EXPECT_EQ(history::storage_digest_uncached(b, {{}, {}, &sb}), digest);

  b.receipts.at("c7") = receipt("{\"k\":7}", status("rejected"));
  EXPECT_NE(history::storage_digest_uncached(b, {{}, {}, &sb}), digest);
}

TEST(StorageDigest, TheMemoAnswersUntilTheHistoryChanges) {
  on_fresh_thread([] {
    model::Document d = clean_score();
    d.receipts.emplace("c1", receipt("{}", status("applied")));
    auto snapshot = history::Snapshot::capture(d);
    ASSERT_TRUE(snapshot);
    std::vector<model::HistoryEntry> undo{{"c1", *snapshot}};
    history::HistoryState state;
    state.tombstones.emplace("old", std::string(64, 'a'));
    state.named_versions["v1"] = history::NamedVersion{"v1", "Draft", *snapshot, json::Array{}};
    history::HeldHistory held{undo, {}, &state};

    const std::string first = history::storage_digest(d, held);
    EXPECT_EQ(history::storage_digest_computations(), 1u);
    EXPECT_EQ(history::storage_digest(d, held), first);
    EXPECT_EQ(history::storage_digest_computations(), 1u);

    struct Change {
      const char* name;
      std::function<void()> apply;
    };
    const std::vector<Change> changes = {
        {"one more undo entry", [&] { undo.push_back({"c2", *snapshot}); held.undo = undo; }},
        {"one tombstone less", [&] { state.tombstones.clear(); }},
        {"one receipt's result", [&] { d.receipts.at("c1") = receipt("{}", status("no_op")); }},
        {"a version's label", [&] { state.named_versions["v1"].label = "Final"; }},
    };
    std::uint64_t computed = 1;
    std::string last = first;
    for (const Change& change : changes) {
      change.apply();
      const std::string next = history::storage_digest(d, held);
      EXPECT_EQ(history::storage_digest_computations(), ++computed) << change.name;
      EXPECT_NE(next, last) << change.name;
      EXPECT_EQ(next, history::storage_digest_uncached(d, held)) << change.name;
      ++computed;
      last = next;
    }
  });
}

}  // namespace
