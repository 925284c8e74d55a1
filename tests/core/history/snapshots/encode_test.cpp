// The digest rule, encoding with shared chunks and deferred deflation.

#include "history/owed_deflate.h"
#include "history/raw_deflate.h"
#include "snapshot_fixture.h"

namespace {

using namespace snapshot_fixture;

std::string text(std::size_t n, char seed) {
  std::string s;
  for (std::size_t k = 0; k < n; ++k) s.push_back(static_cast<char>('a' + (k * 7 + seed) % 26));
  return s;
}

TEST(SnapshotDigest, OneChunkIsTheSha256OfThePayloadAndFormat1) {
  const history::Snapshot s = encode_bytes("{\"a\":1}");
  EXPECT_EQ(s.format, 1u);
  EXPECT_EQ(s.digest, history::hex(history::sha256_of("{\"a\":1}")));
  EXPECT_EQ(s.raw_bytes, 7u);
  EXPECT_EQ(s.document_id, "doc-1");
  EXPECT_EQ(s.revision, 7u);
  EXPECT_FALSE(s.legacy_font_heal);

  const history::Snapshot empty = encode_bytes("");
  ASSERT_EQ(empty.chunk_count(), 1u);
  EXPECT_EQ(empty.chunks->front()->raw_bytes, 0u);
  EXPECT_EQ(empty.format, 1u);
  EXPECT_EQ(empty.digest, "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855");
  EXPECT_TRUE(history::Snapshot::verified_bytes(empty));
}

TEST(SnapshotDigest, SeveralChunksTakeTheTaggedRootAndFormat3) {
  const std::string bytes = text(100, 1);
  const history::Snapshot s = encode_bytes(bytes, {40, 70});
  ASSERT_EQ(s.chunk_count(), 3u);
  EXPECT_EQ(s.format, 3u);
  std::string tagged("\0quillmark-history-merkle-1\0", 28);
  for (auto [from, to] : {std::pair{0, 40}, {40, 70}, {70, 100}}) {
    const history::Digest32 d = history::sha256_of(std::string_view(bytes).substr(from, to - from));
    tagged.append(reinterpret_cast<const char*>(d.data()), d.size());
  }
  EXPECT_EQ(s.digest, history::hex(history::sha256_of(tagged)));
  EXPECT_EQ(history::root_of(*s.chunks), s.digest);
  auto back = history::Snapshot::verified_bytes(s);
  ASSERT_TRUE(back) << back.error();
  EXPECT_EQ(*back, bytes);
}

TEST(SnapshotEncode, RepeatedAndKnownChunksAreSharedNotCompressedAgain) {
  const std::string part = text(50, 3);
  auto payload = std::make_shared<const history::PayloadBytes>(history::PayloadBytes::from_bytes(part + part + "tail"));
  const history::Digest32 d_part = history::sha256_of(part);
  const history::Digest32 d_tail = history::sha256_of("tail");
  const std::vector<history::ChunkStart> cut{{0, d_part}, {50, d_part}, {100, d_tail}};
  const model::Document owner = model::Document::make("doc-1");

  history::KnownChunks known;
  known.emplace(d_tail, history::Chunk::packed(d_tail, 4, history::deflate_raw("tail")));
  auto s = history::Snapshot::encode(payload, history::chunk_digest_text(cut), cut, owner, false, known);
  ASSERT_TRUE(s) << s.error();
  ASSERT_EQ(s->chunk_count(), 3u);
  EXPECT_EQ((*s->chunks)[0], (*s->chunks)[1]);  // one chunk per digest
  EXPECT_EQ((*s->chunks)[2], known.at(d_tail));
  EXPECT_TRUE(history::Snapshot::verified_bytes(*s));
}

TEST(SnapshotEncode, RefusesChunkStartsThatDoNotTileThePayload) {
  auto payload = std::make_shared<const history::PayloadBytes>(history::PayloadBytes::from_bytes("abcdef"));
  const model::Document owner = model::Document::make("doc-1");
  const history::Digest32 d{};
  for (const std::vector<history::ChunkStart>& cut : std::vector<std::vector<history::ChunkStart>>{
           {}, {{1, d}}, {{0, d}, {0, d}}, {{0, d}, {6, d}}, {{0, d}, {4, d}, {2, d}}}) {
    auto s = history::Snapshot::encode(payload, "x", cut, owner, false, {});
    ASSERT_FALSE(s);
    EXPECT_EQ(s.error().code, "invalid_history");
  }
}

TEST(SnapshotEncode, InsideADeferralScopeChunksStayLazyUntilAsked) {
  on_fresh_thread([] {
    const std::string bytes = text(40000, 5);
    history::Snapshot s;
    history::OwedDeflate owed;
    {
      history::DeferDeflation scope;
      s = encode_bytes(bytes, {20000});
      owed = scope.take();
    }
    ASSERT_EQ(owed.size(), 2u);
    for (const auto& chunk : *s.chunks) EXPECT_FALSE(chunk->has_deflate());
    EXPECT_TRUE(history::Snapshot::check_shape(s));
    for (const auto& chunk : *s.chunks) EXPECT_TRUE(chunk->has_deflate());
    EXPECT_GT(history::Snapshot::compressed_bytes(s), 0u);
    auto back = history::Snapshot::verified_bytes(s);
    ASSERT_TRUE(back) << back.error();
    EXPECT_EQ(*back, bytes);
  });
}

TEST(SnapshotEncode, ALazyChunkIsCompressedOnceWhateverThreadsAsk) {
  const std::string bytes = text(100000, 4);
  auto payload = std::make_shared<const history::PayloadBytes>(history::PayloadBytes::from_bytes(bytes));
  auto chunk = history::Chunk::lazy(history::sha256_of(bytes), payload, 0, bytes.size());
  EXPECT_EQ(chunk->compressed_bound(), 100000u + 10000u + 128u);
  std::vector<const std::vector<std::uint8_t>*> seen(8);
  {
    std::vector<std::jthread> askers;
    for (std::size_t k = 0; k < seen.size(); ++k) askers.emplace_back([&, k] { seen[k] = &chunk->deflate(); });
  }
  for (const auto* bytes_seen : seen) EXPECT_EQ(bytes_seen, seen[0]);
  EXPECT_EQ(*seen[0], history::deflate_raw(bytes));
  EXPECT_EQ(chunk->compressed_bound(), seen[0]->size());
  EXPECT_EQ(payload.use_count(), 1);  // the chunk let go of the payload
}

TEST(SnapshotEncode, ParallelCompressionGivesTheSameBytesAsOneByOne) {
  // Many chunks over 32768 bytes take the threaded route.
  std::string bytes = text(200000, 9);
  std::vector<std::uint64_t> starts;
  for (std::uint64_t at = 10000; at < bytes.size(); at += 10000) starts.push_back(at);
  const history::Snapshot s = encode_bytes(bytes, starts);
  ASSERT_EQ(s.chunk_count(), 20u);
  for (const auto& chunk : *s.chunks) ASSERT_TRUE(chunk->has_deflate());
  std::uint64_t from = 0;
  for (const auto& chunk : *s.chunks) {
    EXPECT_EQ(chunk->deflate(), history::deflate_raw(std::string_view(bytes).substr(from, chunk->raw_bytes)));
    from += chunk->raw_bytes;
  }
}

TEST(RawDeflate, InflationStopsAtTheExpectedLength) {
  const std::string bytes = text(5000, 2);
  const std::vector<std::uint8_t> stream = history::deflate_raw(bytes);
  std::string out;
  ASSERT_TRUE(history::inflate_bounded(stream, 5000, out));
  EXPECT_EQ(out, bytes);
  out.clear();
  auto over = history::inflate_bounded(stream, 4999, out);
  ASSERT_FALSE(over);
  EXPECT_EQ(over.error(), "inflated output exceeds the expected length");
  EXPECT_TRUE(out.empty());
  auto cut = history::inflate_bounded(std::span(stream).first(stream.size() / 2), 5000, out);
  ASSERT_FALSE(cut);
  EXPECT_EQ(cut.error(), "deflate stream ends early");
  const std::vector<std::uint8_t> junk{0xff, 0xff, 0xff};
  EXPECT_FALSE(history::inflate_bounded(junk, 100, out));
}

}  // namespace
