#pragma once
// The identity of a payload (its digest text and chunk starts) and the
// thread's last capture that lets the next identity skip hashing whatever
// did not change. Also the flat functions the working store's chunked
// document snapshot uses.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "history_state/hex.h"
#include "history/last_capture.h"
#include "history/payload_bytes.h"
#include "model/text_cache.h"

namespace history {

// The snapshot digest text of a chunk list: the single chunk's digest, else
// the SHA-256 of a tag and all chunk digests in payload order.
std::string chunk_digest_text(std::span<const ChunkStart> chunks);

struct PayloadIdentity {
  std::string digest;
  std::vector<ChunkStart> chunk_starts;
  bool unchanged = false;  // the last capture's own key and starts
};

PayloadIdentity identity_with_spans(const PayloadBytes& payload, std::span<const model::SerializedSpan> record_spans);

// Makes the payload the thread's last capture (forgets it when the payload is
// over the size limit).
void remember_with_spans(const SharedPayload& payload, const std::string& digest,
                         std::span<const ChunkStart> chunk_starts, std::span<const model::SerializedSpan> fragment_spans);

// The last capture's chunk starts when it holds this payload (the same object
// or equal bytes).
std::optional<std::vector<ChunkStart>> remembered_cut(const PayloadBytes& payload);
// The last capture's chunk ends when its payload is exactly these bytes.
std::optional<std::vector<std::uint64_t>> remembered_ends(std::string_view bytes);
// Chunk ends of flat bytes, reusing the last capture's cuts where proven.
std::vector<std::uint64_t> chunk_ends(std::string_view bytes);
// The digest of one chunk, from the last capture when it holds the same bytes.
Digest32 chunk_digest(std::string_view bytes);

}  // namespace history
