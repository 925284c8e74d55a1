#pragma once
// Cut passes: where a payload's chunks end. The plain pass applies the gear
// rule from every chunk start. The reuse passes first try to take a chunk of
// the last capture whole: through the record spans the JSON writer reported
// (a stretch written from the same shared text as before), then through the
// chunk's first 32 bytes; a chunk is taken only when the bytes that decided
// its old end are proven equal here, so the cuts are always those of the
// plain pass.

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "history_state/hex.h"
#include "history/last_capture.h"
#include "history/payload_bytes.h"
#include "model/text_cache.h"

namespace history {

struct CutEntry {
  std::uint64_t end = 0;
  bool reused = false;
  Digest32 digest{};  // when reused: the last capture's digest of the chunk
};

// The end of the chunk at `start` by the gear rule.
std::uint64_t gear_cut(const PayloadBytes& payload, std::uint64_t start);

// How many bytes from `start` decided the end `end` of a chunk.
std::uint64_t decision_length(const PayloadBytes& payload, std::uint64_t start, std::uint64_t end);

std::vector<CutEntry> cut_plain(const PayloadBytes& payload);
std::vector<std::uint64_t> cut_plain(std::string_view bytes);

// Span route (when both span lists are non-empty), head route, gear rule.
std::vector<CutEntry> cut_with_reuse(const PayloadBytes& payload, const LastCapture& last,
                                     std::span<const model::SerializedSpan> record_spans);
// The flat form: no span route; bytes compared against the remembered payload.
std::vector<std::uint64_t> cut_with_reuse(std::string_view bytes, const LastCapture& last);

}  // namespace history
