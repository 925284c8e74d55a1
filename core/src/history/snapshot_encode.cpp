#include <fmt/format.h>

#include <algorithm>
#include <thread>
#include <unordered_map>

#include "history/chunk_identity.h"
#include "history/limits.h"
#include "history/owed_deflate.h"
#include "history/raw_deflate.h"
#include "history/runtime_memo.h"
#include "history/snapshot.h"
#include "model/document.h"

namespace history {

namespace {

// Below this many new raw bytes, starting threads costs more than it saves.
constexpr std::uint64_t kParallelMinBytes = 32768;

struct NewChunk {
  std::uint64_t start = 0;
  std::uint64_t length = 0;
  Digest32 digest{};
  std::shared_ptr<const Chunk> made;
};

void compress(const PayloadBytes& payload, NewChunk& chunk) {
  std::string scratch;
  const std::string_view raw = payload.slice(chunk.start, chunk.start + chunk.length, scratch);
  chunk.made = Chunk::packed(chunk.digest, chunk.length, deflate_raw(raw));
}

void compress_all(const PayloadBytes& payload, std::vector<NewChunk>& created) {
  std::uint64_t raw_total = 0;
  for (const NewChunk& c : created) raw_total += c.length;
  const std::size_t cpus = std::max(1u, std::thread::hardware_concurrency());
  const std::size_t threads = std::min(created.size(), cpus);
  if (created.size() < 2 || threads < 2 || raw_total < kParallelMinBytes) {
    for (NewChunk& c : created) compress(payload, c);
    return;
  }
  const std::size_t group = (created.size() + threads - 1) / threads;
  std::vector<std::jthread> workers;
  workers.reserve(threads);
  for (std::size_t from = 0; from < created.size(); from += group) {
    const std::size_t to = std::min(created.size(), from + group);
    workers.emplace_back([&payload, &created, from, to] {
      for (std::size_t k = from; k < to; ++k) compress(payload, created[k]);
    });
  }
  workers.clear();  // joins every group before the list is read
}

bool tiles(std::span<const ChunkStart> starts, std::uint64_t total) {
  if (starts.empty() || starts.front().start != 0) return false;
  for (std::size_t k = 1; k < starts.size(); ++k)
    if (starts[k].start <= starts[k - 1].start || starts[k].start >= total) return false;
  return true;
}

}  // namespace

Result<Snapshot> Snapshot::encode(const SharedPayload& payload, const std::string& digest,
                                  std::span<const ChunkStart> chunk_starts, const model::Document& document,
                                  bool legacy_font_heal, const KnownChunks& known) {
  if (!payload || !tiles(chunk_starts, payload->total))
    return invalid("history chunk starts do not cover the payload");
  const std::uint64_t total = payload->total;

  std::vector<NewChunk> created;
  std::unordered_map<Digest32, std::size_t, Digest32Hash> created_at;
  for (std::size_t k = 0; k < chunk_starts.size(); ++k) {
    const std::uint64_t start = chunk_starts[k].start;
    const std::uint64_t end = k + 1 < chunk_starts.size() ? chunk_starts[k + 1].start : total;
    const Digest32& d = chunk_starts[k].digest;
    if (known.contains(d) || created_at.contains(d)) continue;
    created_at.emplace(d, created.size());
    created.push_back(NewChunk{start, end - start, d, nullptr});
  }

  if (OwedDeflate* owed = owed_deflate()) {
    for (NewChunk& c : created) {
      c.made = Chunk::lazy(c.digest, payload, c.start, c.length);
      owed->push_back(c.made);
    }
  } else {
    compress_all(*payload, created);
  }

  auto list = std::make_shared<ChunkList>();
  list->reserve(chunk_starts.size());
  for (const ChunkStart& s : chunk_starts) {
    auto found = created_at.find(s.digest);
    list->push_back(found != created_at.end() ? created[found->second].made : known.at(s.digest));
  }

  remember_with_spans(payload, digest, chunk_starts, {});

  Snapshot snapshot;
  snapshot.document_id = document.document_id;
  snapshot.digest = digest;
  snapshot.revision = document.revision;
  snapshot.raw_bytes = total;
  snapshot.format = list->size() == 1 ? 1 : 3;
  snapshot.legacy_font_heal = legacy_font_heal;
  snapshot.chunks = std::move(list);

  std::uint64_t bound = 0;
  for (const auto& chunk : *snapshot.chunks) bound += chunk->compressed_bound();
  if (bound > kMaxPayloadCompressedBytes && compressed_bytes(snapshot) > kMaxPayloadCompressedBytes)
    return fault("one compressed snapshot exceeds history storage limit");
  return snapshot;
}

std::uint64_t Snapshot::compressed_bytes(const Snapshot& snapshot) {
  std::uint64_t sum = 0;
  if (snapshot.chunks)
    for (const auto& chunk : *snapshot.chunks) sum += chunk->deflate().size();
  return sum;
}

}  // namespace history
