#pragma once
// The thread's record of its last captured payload: how it was cut and what
// its chunks hash to, so that the next capture on the thread can take chunk
// boundaries and digests from it instead of hashing again. Every cell here
// is per thread; nothing takes a lock.

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "history_state/hex.h"
#include "history/payload_bytes.h"
#include "model/text_cache.h"

namespace history {

struct ChunkStart {
  std::uint64_t start = 0;
  Digest32 digest{};
  friend bool operator==(const ChunkStart&, const ChunkStart&) = default;
};

struct CutRecord {
  std::uint64_t start = 0;
  std::uint64_t length = 0;
  std::uint64_t decision = 0;  // bytes from the start that decided the end
  Digest32 digest{};
};

struct HeadCandidate {
  std::uint64_t start = 0;
  std::uint64_t length = 0;
  Digest32 digest{};
};

// The chunks of the remembered payload that begin with one head, in the
// order they were added.
struct ChunkHeadEntry {
  std::vector<HeadCandidate> candidates;
};

// Candidates tried per head. Payloads whose chunks mostly begin alike (a run
// of one byte, say) would otherwise compare every chunk against every
// remembered one; past this many the plain rule decides, with the same result.
inline constexpr std::size_t kHeadCandidatesTried = 16;

struct ChunkHeadHash {
  std::size_t operator()(const ChunkHead& head) const noexcept;
};

using HeadMap = std::unordered_map<ChunkHead, ChunkHeadEntry, ChunkHeadHash>;

struct LastCapture {
  std::string key;  // digest text of the payload
  std::vector<ChunkStart> chunk_starts;
  std::vector<CutRecord> cut_records;
  HeadMap heads;
  std::vector<model::SerializedSpan> spans;  // fragment spans of the payload
  SharedPayload payload;
};

namespace capture_cells {

// The thread's last capture, or null (always null while the thread's storage
// is being torn down).
LastCapture* last_capture();
// Installs a new record; the replaced one is released on the drop-off
// thread, its payload's buffer kept for the next serialization when nothing
// else holds the payload.
void install(std::unique_ptr<LastCapture> record);
void forget();

// The buffer parked for the next serialization, emptied; a fresh one if none.
std::string take_recycled_buffer();

// Per-thread counters: digests taken from the last capture, and chunks taken
// through the span route.
void count_last_capture_hit(std::uint64_t n = 1);
void count_proven_span_hit();

}  // namespace capture_cells

std::uint64_t last_capture_hits();
std::uint64_t proven_span_hits();

}  // namespace history
