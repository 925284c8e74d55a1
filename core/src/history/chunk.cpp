#include <algorithm>

#include "history/chunk_identity.h"
#include "history/raw_deflate.h"
#include "history/snapshot.h"

namespace history {

std::shared_ptr<const Chunk> Chunk::packed(const Digest32& digest, std::uint64_t raw_bytes,
                                           std::vector<std::uint8_t> deflate) {
  auto chunk = std::make_shared<Chunk>();
  chunk->digest = digest;
  chunk->raw_bytes = raw_bytes;
  chunk->deflate_ = std::move(deflate);
  chunk->ready_.store(true, std::memory_order_release);
  return chunk;
}

std::shared_ptr<const Chunk> Chunk::lazy(const Digest32& digest, SharedPayload payload, std::uint64_t start,
                                         std::uint64_t raw_bytes) {
  auto chunk = std::make_shared<Chunk>();
  chunk->digest = digest;
  chunk->raw_bytes = raw_bytes;
  chunk->source_ = std::move(payload);
  chunk->source_start_ = start;
  return chunk;
}

const std::vector<std::uint8_t>& Chunk::deflate() const {
  if (ready_.load(std::memory_order_acquire)) return deflate_;
  std::lock_guard lock(mutex_);
  if (!ready_.load(std::memory_order_relaxed)) {
    // Taking the source releases the payload once no lazy chunk needs it.
    SharedPayload source = std::move(source_);
    source_.reset();
    if (source) {
      std::string scratch;
      deflate_ = deflate_raw(source->slice(source_start_, source_start_ + raw_bytes, scratch));
    } else {
      deflate_ = deflate_raw({});
    }
    ready_.store(true, std::memory_order_release);
  }
  return deflate_;
}

std::uint64_t Chunk::compressed_bound() const {
  if (has_deflate()) return deflate_.size();
  const std::uint64_t n = raw_bytes;
  return std::max(n + n / 10, n + 5 * (n / 31744) + 5) + 128;
}

std::string root_of(const ChunkList& chunks) {
  std::vector<ChunkStart> starts;
  starts.reserve(chunks.size());
  for (const auto& chunk : chunks) starts.push_back(ChunkStart{0, chunk->digest});
  return chunk_digest_text(starts);
}

}  // namespace history
