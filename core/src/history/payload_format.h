#pragma once
// How a snapshot is stored in a history_payloads row: the stored format and
// what the row's deflate column holds.

#include <cstdint>
#include <span>
#include <vector>

#include "history_state/fault.h"
#include "history_state/hex.h"
#include "history/snapshot.h"

namespace history {

// Stored formats: 1 holds the single chunk's deflate bytes; 2 and 3 hold a
// chunk manifest, 2 for a payload whose digest is the SHA-256 of the whole
// payload, 3 for one whose digest is the tree digest over its chunks.
inline constexpr std::uint32_t kStoredWhole = 1;
inline constexpr std::uint32_t kStoredManifestPayloadDigest = 2;
inline constexpr std::uint32_t kStoredManifestTreeDigest = 3;

// The stored format of a snapshot: 1 for a single chunk, else 3 for an
// in-memory format 3 and 2 otherwise. A single chunk is always stored whole:
// a loader reads formats 2 and 3 as manifests, and the digest of a one-chunk
// payload is the same under formats 1 and 3.
std::uint32_t stored_format(const Snapshot& snapshot);

// The in-memory format of a stored one: 1 for stored 2; any other value is
// kept for the shape check to refuse.
std::uint32_t in_memory_format(std::uint32_t stored);

// The chunk digests concatenated in payload order.
std::vector<std::uint8_t> chunk_manifest(const ChunkList& chunks);

// The digests that a stored manifest lists; a manifest that is empty or not
// a multiple of 32 bytes long is invalid history.
Result<std::vector<Digest32>> manifest_digests(std::span<const std::uint8_t> manifest);

}  // namespace history
