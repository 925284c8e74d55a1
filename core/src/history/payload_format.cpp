#include "history/payload_format.h"

#include <algorithm>

namespace history {

std::uint32_t stored_format(const Snapshot& snapshot) {
  if (snapshot.chunk_count() <= 1) return kStoredWhole;
  return snapshot.format == 3 ? kStoredManifestTreeDigest : kStoredManifestPayloadDigest;
}

std::uint32_t in_memory_format(std::uint32_t stored) { return stored == kStoredManifestPayloadDigest ? 1 : stored; }

std::vector<std::uint8_t> chunk_manifest(const ChunkList& chunks) {
  std::vector<std::uint8_t> manifest;
  manifest.reserve(chunks.size() * sizeof(Digest32));
  for (const auto& chunk : chunks) manifest.insert(manifest.end(), chunk->digest.begin(), chunk->digest.end());
  return manifest;
}

Result<std::vector<Digest32>> manifest_digests(std::span<const std::uint8_t> manifest) {
  if (manifest.empty() || manifest.size() % sizeof(Digest32) != 0) {
    return invalid("history manifest is not a list of chunk digests");
  }
  std::vector<Digest32> digests(manifest.size() / sizeof(Digest32));
  for (std::size_t k = 0; k < digests.size(); ++k) {
    std::copy_n(manifest.begin() + static_cast<std::ptrdiff_t>(k * sizeof(Digest32)), sizeof(Digest32),
                digests[k].begin());
  }
  return digests;
}

}  // namespace history
