// The shape check, full and cheap verification, restore and the set of
// validated payloads.

#include <set>

#include "history/raw_deflate.h"
#include "history/validated_payloads.h"
#include "persist/persisted_document.h"
#include "snapshot_fixture.h"

namespace {

using namespace snapshot_fixture;
using history::Chunk;
using history::Snapshot;

std::string letters(std::size_t n) {
  std::string s;
  for (std::size_t k = 0; k < n; ++k) s.push_back(static_cast<char>('a' + k % 23));
  return s;
}

std::shared_ptr<const Chunk> repacked(const Chunk& c, std::uint64_t raw, std::vector<std::uint8_t> deflate) {
  return Chunk::packed(c.digest, raw, std::move(deflate));
}

struct FaultCase {
  const char* name;
  std::function<Snapshot(Snapshot)> spoil;
  const char* code;
  std::string message;
};

TEST(SnapshotVerify, EachFaultHasItsMessage) {
  const Snapshot good = encode_bytes(letters(300), {100, 250});  // chunks of 100, 150 and 50 bytes
  const auto& c = *good.chunks;
  const std::vector<FaultCase> cases = {
      {"format 2", [](Snapshot s) { s.format = 2; return s; }, "invalid_history", "unsupported history payload version"},
      {"format 0", [](Snapshot s) { s.format = 0; return s; }, "invalid_history", "unsupported history payload version"},
      {"over the raw limit", [](Snapshot s) { s.raw_bytes = 268435457; return s; }, "history_storage_limit",
       "history payload exceeds size limit"},
      // At the limit the size step passes and the chunk sizes decide.
      {"at the raw limit", [](Snapshot s) { s.raw_bytes = 268435456; return s; }, "invalid_history",
       "history chunk sizes differ from the payload size"},
      {"chunk sizes", [&](Snapshot s) { return with_chunks(s, {c[0], c[1], repacked(*c[2], 51, c[2]->deflate())}); },
       "invalid_history", "history chunk sizes differ from the payload size"},
      {"sizes that wrap",
       [&](Snapshot s) {
         return with_chunks(s, {repacked(*c[0], ~std::uint64_t{0}, c[0]->deflate()), repacked(*c[1], 301, c[1]->deflate()),
                                c[2]});
       },
       "invalid_history", "history chunk sizes differ from the payload size"},
      {"corrupt stream",
       [&](Snapshot s) { return with_chunks(s, {c[0], repacked(*c[1], 150, {0xff, 0xff, 0xff}), c[2]}); },
       "invalid_history", "bounded history inflate: invalid block type"},
      {"stream longer than claimed",
       [&](Snapshot s) { return with_chunks(s, {repacked(*c[0], 99, c[0]->deflate()), repacked(*c[1], 151, c[1]->deflate()), c[2]}); },
       "invalid_history", "bounded history inflate: inflated output exceeds the expected length"},
      {"stream shorter than claimed",
       [&](Snapshot s) { return with_chunks(s, {repacked(*c[0], 101, c[0]->deflate()), repacked(*c[1], 149, c[1]->deflate()), c[2]}); },
       "invalid_history", "history chunk size differs"},
      {"chunk digest",
       [&](Snapshot s) {
         history::Digest32 other = c[1]->digest;
         other[0] ^= 1;
         return with_chunks(s, {c[0], Chunk::packed(other, 150, c[1]->deflate()), c[2]});
       },
       "invalid_history", "history chunk SHA-256 differs"},
      {"snapshot digest", [](Snapshot s) { s.digest[0] = s.digest[0] == '0' ? '1' : '0'; return s; }, "invalid_history",
       "history payload size or SHA-256 differs"},
      {"swapped chunks", [&](Snapshot s) { return with_chunks(s, {c[0], c[2], c[1]}); }, "invalid_history",
       "history payload size or SHA-256 differs"},
  };
  ASSERT_TRUE(Snapshot::verified_bytes(good));
  for (const FaultCase& fc : cases) {
    auto r = Snapshot::verified_bytes(fc.spoil(good));
    ASSERT_FALSE(r) << fc.name;
    EXPECT_EQ(r.error().code, fc.code) << fc.name;
    EXPECT_EQ(r.error().message, fc.message) << fc.name;
  }
}

TEST(SnapshotVerify, Format1HeldAsSeveralChunksChecksOnlyTheWholePayload) {
  const std::string bytes = letters(300);
  Snapshot s = encode_bytes(bytes, {100});
  history::Digest32 wrong{};
  s = with_chunks(s, {Chunk::packed(wrong, 100, (*s.chunks)[0]->deflate()), (*s.chunks)[1]});
  s.format = 1;
  s.digest = history::hex(history::sha256_of(bytes));
  auto r = Snapshot::verified_bytes(s);
  ASSERT_TRUE(r) << r.error();
  EXPECT_EQ(*r, bytes);
}

TEST(SnapshotRestore, AnotherDocumentIsRefusedBeforeAnyInflation) {
  Snapshot s = encode_bytes(letters(50), {}, "doc-1");
  s = with_chunks(s, {Chunk::packed((*s.chunks)[0]->digest, 50, {0xff})});  // would fail to inflate
  const history::HistoryFault expected{"invalid_history", "history document identity differs from live score"};
  auto restored = Snapshot::restore_for(s, "doc-2");
  ASSERT_FALSE(restored);
  EXPECT_EQ(restored.error(), expected);
  auto verified = Snapshot::verify_for(s, "doc-1 ");
  ASSERT_FALSE(verified);
  EXPECT_EQ(verified.error(), expected);
  auto loaded = Snapshot::verify_loaded(s, "DOC-1", {});
  ASSERT_FALSE(loaded);
  EXPECT_EQ(loaded.error(), expected);
}

TEST(SnapshotRestore, CaptureRestoresTheSameDocument) {
  on_fresh_thread([] {
    const model::Document d = long_score(300);
    auto s = Snapshot::capture(d);
    ASSERT_TRUE(s) << s.error();
    EXPECT_GT(s->chunk_count(), 1u);
    EXPECT_EQ(s->format, 3u);
    auto restored = Snapshot::restore_for(*s, "doc-1");
    ASSERT_TRUE(restored) << restored.error();
    EXPECT_EQ(persist::serialize_persisted_document(*restored), persist::serialize_persisted_document(d));
  });
}

TEST(SnapshotRestore, ParseRefusesMismatchedMetadataBadTextAndInvalidDocuments) {
  const model::Document d = clean_score();
  const std::string text = *persist::serialize_persisted_document(d);
  Snapshot s;
  s.document_id = "doc-1";
  s.revision = d.revision;
  ASSERT_TRUE(Snapshot::parse_validated(s, text));

  Snapshot later = s;
  later.revision += 1;
  EXPECT_EQ(Snapshot::parse_validated(later, text).error().message, "history metadata differs from decoded document");
  Snapshot other = s;
  other.document_id = "doc-9";
  EXPECT_EQ(Snapshot::parse_validated(other, text).error().message, "history metadata differs from decoded document");

  EXPECT_EQ(Snapshot::parse_validated(s, std::string("{\"a\":\"\xc3\x28\"}")).error().message,
            "invalid utf-8 sequence from index 6");
  auto not_json = Snapshot::parse_validated(s, "{");
  ASSERT_FALSE(not_json);
  EXPECT_EQ(not_json.error().code, "invalid_history");

  model::Document broken = d;
  broken.ties.push_back(model::Tie{"t_self", "e10", "e10"});
  auto refused = Snapshot::parse_validated(s, *persist::serialize_persisted_document(broken));
  ASSERT_FALSE(refused);
  EXPECT_EQ(refused.error().code, "invalid_history");
  EXPECT_EQ(refused.error().message, persist::validate_document(broken).error());
}

TEST(SnapshotVerify, VerifyForRemembersTheKeyAndVerifyLoadedTrustsProvenChunks) {
  on_fresh_thread([] {
    model::Document d = clean_score();
    d.revision = 123457;  // a key no other test makes
    auto s = Snapshot::capture(d);
    ASSERT_TRUE(s) << s.error();
    EXPECT_FALSE(Snapshot::was_validated(*s));
    std::set<history::Digest32> proven;
    for (const auto& c : *s->chunks) proven.insert(c->digest);

    ASSERT_TRUE(Snapshot::verify_for(*s, "doc-1"));
    EXPECT_TRUE(Snapshot::was_validated(*s));

    // Cheap route: a spoiled stream goes unnoticed because the chunks were
    // proven during the load; a spoiled root does not.
    Snapshot cheap = with_chunks(*s, {Chunk::packed((*s->chunks)[0]->digest, s->raw_bytes,
                                                    history::deflate_raw(std::string(s->raw_bytes, ' ')))});
    EXPECT_TRUE(Snapshot::verify_loaded(cheap, "doc-1", proven));
    // Without the proof it falls back to full verification.
    EXPECT_EQ(Snapshot::verify_loaded(cheap, "doc-1", {}).error().message, "history payload size or SHA-256 differs");
    Snapshot wrong_root = *s;
    wrong_root.digest = std::string(64, 'f');
    EXPECT_FALSE(Snapshot::verify_loaded(wrong_root, "doc-1", proven));
  });
}

TEST(ValidatedPayloads, EmptiesItselfWhenFull) {
  history::ValidatedPayloads set;
  for (std::uint64_t k = 0; k < history::kValidatedPayloadsCapacity; ++k) set.insert({"d", "doc", false, k});
  EXPECT_EQ(set.size(), 4096u);
  EXPECT_TRUE(set.contains({"d", "doc", false, 0}));
  set.insert({"d", "doc", true, 0});
  EXPECT_EQ(set.size(), 1u);
  EXPECT_TRUE(set.contains({"d", "doc", true, 0}));
  EXPECT_FALSE(set.contains({"d", "doc", false, 0}));
}

}  // namespace
