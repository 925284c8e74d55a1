#pragma once
// What one connection already holds of the history, kept between writes on
// that connection so that the next write can skip work. Valid only for the
// connection that produced it; dropping it is always safe.

#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>

#include "history_state/hex.h"
#include "json/value.h"

namespace history {

// Seam: a receipt as last written, held by the same shared references as the
// document's receipt table, so that identity tells whether it was replaced.
struct WrittenReceipt {
  std::shared_ptr<const std::string> canonical;
  std::shared_ptr<const json::Value> result;
};

// Chunk digests are SHA-256 values: any eight of their bytes hash well.
struct Digest32Hash {
  std::size_t operator()(const Digest32& digest) const {
    std::uint64_t word = 0;
    std::memcpy(&word, digest.data(), sizeof(word));
    return static_cast<std::size_t>(word);
  }
};

struct RuntimeMemo {
  std::unordered_map<std::string, WrittenReceipt> receipts;  // by command id
  std::unordered_set<std::string> payload_digests;         // rows present in history_payloads
  std::unordered_set<Digest32, Digest32Hash> chunk_digests; // rows present in history_chunks
};

}  // namespace history
