#pragma once
// Snapshots and their chunks: one complete state of the document as the
// history keeps it, its payload cut into content-defined chunks that are
// compressed with raw deflate and shared between snapshots.

#include <atomic>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "history_state/fault.h"
#include "history_state/hex.h"
#include "history/last_capture.h"
#include "history/payload_bytes.h"
#include "history_state/snapshot_record.h"

namespace history {

// One content-defined piece of a payload. Immutable once its compressed
// bytes exist; a lazy chunk holds its payload until the one computation of
// those bytes takes it.
class Chunk {
 public:
  Digest32 digest{};  // SHA-256 of the raw bytes
  std::uint64_t raw_bytes = 0;

  Chunk() = default;
  Chunk(const Chunk&) = delete;
  Chunk& operator=(const Chunk&) = delete;

  static std::shared_ptr<const Chunk> packed(const Digest32& digest, std::uint64_t raw_bytes,
                                             std::vector<std::uint8_t> deflate);
  static std::shared_ptr<const Chunk> lazy(const Digest32& digest, SharedPayload payload, std::uint64_t start,
                                           std::uint64_t raw_bytes);

  // One raw deflate stream (no zlib header), computed on first demand; later
  // callers wait for that computation and read the same bytes.
  const std::vector<std::uint8_t>& deflate() const;
  bool has_deflate() const { return ready_.load(std::memory_order_acquire); }
  // The compressed length when known, else a bound that deflate never exceeds.
  std::uint64_t compressed_bound() const;

 private:
  mutable std::mutex mutex_;
  mutable std::atomic<bool> ready_{false};
  mutable std::vector<std::uint8_t> deflate_;
  mutable SharedPayload source_;
  std::uint64_t source_start_ = 0;
};

// The snapshot digest text of a chunk list: the single chunk's digest, else
// the tagged root over all chunk digests.
std::string root_of(const ChunkList& chunks);


}  // namespace history
