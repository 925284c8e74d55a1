// The in-memory records: equality rules and how a snapshot is stored.

#include <gtest/gtest.h>

#include <memory>

#include "history/payload_format.h"
#include "history_state/state.h"

namespace {

std::shared_ptr<const history::Chunk> chunk(std::uint8_t fill, std::uint64_t raw_bytes) {
  history::Digest32 digest;
  digest.fill(fill);
  return history::Chunk::packed(digest, raw_bytes, {fill, fill});
}

history::Snapshot snapshot(std::uint32_t format, std::vector<std::shared_ptr<const history::Chunk>> chunks,
                           std::uint64_t revision = 1) {
  history::Snapshot made;
  made.document_id = "doc";
  made.digest = std::string(64, 'a');
  made.chunks = std::make_shared<const history::ChunkList>(std::move(chunks));
  made.revision = revision;
  made.format = format;
  return made;
}

TEST(HistoryState, EqualityIgnoresTheSessionOpenRecord) {
  history::HistoryState a;
  a.applied_groups.push_back({"c1", snapshot(1, {chunk(1, 5)}, 1), snapshot(1, {chunk(2, 5)}, 2)});
  a.named_versions["v"] = {"v", "Draft", snapshot(1, {chunk(1, 5)}), json::Array{json::Value("src")}};
  a.tombstones["c0"] = std::string(64, '0');
  history::HistoryState b = a;
  b.session_open = history::SessionOpen{snapshot(1, {chunk(3, 5)})};
  EXPECT_EQ(a, b);
  // A copy shares chunk lists instead of copying their bytes.
  EXPECT_EQ(a.applied_groups[0].before.chunks.get(), b.applied_groups[0].before.chunks.get());

  b.tombstones["c0"] = std::string(64, '1');
  EXPECT_NE(a, b);
  b = a;
  b.named_versions["v"].source_refs = json::Array{};
  EXPECT_NE(a, b);
  b = a;
  b.applied_groups[0].after.revision = 3;
  EXPECT_NE(a, b);
  EXPECT_TRUE(history::NamedVersion{}.source_refs.is_array());
}

TEST(PayloadFormat, SingleChunksAreStoredWholeAndSeveralAsAManifest) {
  const struct {
    std::uint32_t format;
    std::size_t chunks;
    std::uint32_t stored;
  } cases[] = {
      {1, 1, 1},
      {3, 1, 1},  // a single chunk stored under 3 would be read back as a manifest
      {1, 2, 2},
      {3, 2, 3},
      {3, 5, 3},
  };
  for (const auto& c : cases) {
    std::vector<std::shared_ptr<const history::Chunk>> chunks;
    for (std::size_t k = 0; k < c.chunks; ++k) chunks.push_back(chunk(static_cast<std::uint8_t>(k + 1), 10));
    EXPECT_EQ(history::stored_format(snapshot(c.format, chunks)), c.stored) << c.format << "/" << c.chunks;
  }
  EXPECT_EQ(history::in_memory_format(1), 1u);
  EXPECT_EQ(history::in_memory_format(2), 1u);
  EXPECT_EQ(history::in_memory_format(3), 3u);
}

TEST(PayloadFormat, ManifestListsThe32ByteDigestsInPayloadOrder) {
  const history::ChunkList chunks{chunk(7, 10), chunk(9, 4), chunk(7, 10)};
  const auto manifest = history::chunk_manifest(chunks);
  ASSERT_EQ(manifest.size(), 32u * 3);
  EXPECT_EQ(manifest[0], 7);
  EXPECT_EQ(manifest[32], 9);
  EXPECT_EQ(manifest[95], 7);
  const auto digests = history::manifest_digests(manifest);
  ASSERT_TRUE(digests.has_value());
  ASSERT_EQ(digests->size(), 3u);
  EXPECT_EQ((*digests)[1], chunks[1]->digest);

  for (const std::size_t size : {0u, 31u, 33u, 65u}) {
    const std::vector<std::uint8_t> bad(size, 1);
    const auto refused = history::manifest_digests(bad);
    ASSERT_FALSE(refused.has_value()) << size;
    EXPECT_EQ(refused.error().to_string(), "invalid_history: history manifest is not a list of chunk digests");
  }
}

}  // namespace
