#pragma once
// The gear rolling hash and the content-defined cut rule. Because the hash
// doubles at every byte, it depends only on the last 64 bytes hashed, so a
// cut depends only on the bytes just before it.

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

namespace history {

// 256 well-mixed values indexed by byte value. Stored chunks are named by
// their digests, so no stored boundary is ever recomputed from this table;
// it must nonetheless never change, or consecutive captures would stop
// sharing chunks with the history kept before the change.
extern const std::array<std::uint64_t, 256> kGear;

inline constexpr std::uint64_t kCutSkip = 16320;      // hashing starts this far into a chunk
inline constexpr std::uint64_t kMinChunk = 16384;     // no cut makes a shorter chunk
inline constexpr std::uint64_t kMaxChunk = 262144;    // no chunk is longer
inline constexpr std::uint64_t kStrongCut = 1ULL << 48;  // h below: cut here
inline constexpr std::uint64_t kWeakCut = 1ULL << 54;    // h below: a candidate
inline constexpr std::uint64_t kCutWindow = 64;       // bytes a hash depends on

inline std::uint64_t gear_step(std::uint64_t h, unsigned char byte) { return (h << 1) + kGear[byte]; }

// The cut rule from one chunk start, fed the data in consecutive runs, so
// that a payload made of pieces is scanned without copying.
class GearScan {
 public:
  // `start` is the chunk start; the first byte fed must be at first_hashed().
  explicit GearScan(std::uint64_t start) : start_(start), at_(start + kCutSkip) {}

  std::uint64_t first_hashed() const { return at_; }
  // Past this position no byte is needed: the chunk has ended by then.
  std::uint64_t last_needed() const { return start_ + kMaxChunk; }

  // Hashes the bytes at first_hashed() on; the end of the chunk once decided.
  std::optional<std::uint64_t> feed(std::string_view bytes);

 private:
  std::uint64_t start_;
  std::uint64_t at_;  // position of the next byte
  std::uint64_t h_ = 0;
  std::uint64_t candidate_ = 0;
  bool weak_seen_ = false;
};

// The end of the chunk starting at `start` of `data` by the plain rule.
std::uint64_t gear_cut(std::string_view data, std::uint64_t start);

// Whether the 64 bytes ending just before `window.end()` make a strong cut;
// `window` must hold exactly 64 bytes.
bool strong_cut_window(std::string_view window);

}  // namespace history
