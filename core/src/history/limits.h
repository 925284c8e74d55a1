#pragma once
// Size limits of the history.

#include <cstddef>
#include <cstdint>

namespace history {

inline constexpr std::uint64_t kMaxPayloadRawBytes = 268435456;         // one payload, uncompressed
inline constexpr std::uint64_t kMaxPayloadCompressedBytes = 67108864;   // one payload, compressed
inline constexpr std::uint64_t kMaxStoredCompressedBytes = 67108864;    // all payloads and chunks, compressed
inline constexpr std::uint64_t kMaxProtectedCompressedBytes = 67108864; // protected history over the budget
inline constexpr std::size_t kVerifiedChunksCapacity = 65536;           // process-wide set, emptied when full

}  // namespace history
