#pragma once
// Byte strings with cuts placed by hand: a quiet filler (a run of one byte
// whose 64-byte gear hash is neither a strong cut nor a weak candidate) with
// 64-byte windows that end in a strong cut or a weak candidate. Windows are
// searched once so that the filler around them adds no candidate of its own.

#include <cstdint>
#include <string>

#include "history/gear.h"

namespace chunk_fixture {

inline std::uint64_t splitmix64(std::uint64_t& state) {
  std::uint64_t z = (state += 0x9e3779b97f4a7c15ULL);
  z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
  z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
  return z ^ (z >> 31);
}

inline std::string random_bytes(std::uint64_t& state, std::size_t n) {
  std::string out(n, '\0');
  for (std::size_t i = 0; i < n; i += 8) {
    const std::uint64_t v = splitmix64(state);
    for (std::size_t k = 0; k < 8 && i + k < n; ++k) out[i + k] = static_cast<char>(v >> (8 * k));
  }
  return out;
}

// The hash of a full window of one repeated byte c is -G[c].
inline char quiet_byte() {
  for (int c = 'a'; c < 256; ++c)
    if (std::uint64_t(0) - history::kGear[static_cast<unsigned char>(c)] >= history::kWeakCut) return static_cast<char>(c);
  return 'a';
}

enum class Mark { Strong, Weak };

// A 64-byte window whose hash at its last byte is a strong cut (or a weak
// candidate that is not strong), and whose neighbourhood in the filler has
// no other candidate.
inline std::string window(Mark mark) {
  const char f = quiet_byte();
  std::uint64_t state = mark == Mark::Strong ? 1 : 2;
  for (;;) {
    const std::string w = random_bytes(state, 64);
    const std::string around = std::string(64, f) + w + std::string(64, f);
    std::uint64_t h = 0;
    bool clean = true;
    for (std::size_t i = 0; i < around.size() && clean; ++i) {
      h = history::gear_step(h, static_cast<unsigned char>(around[i]));
      if (i < 64) continue;
      const bool at_end = i == 127;
      const bool weak = h < history::kWeakCut;
      const bool strong = h < history::kStrongCut;
      if (at_end) clean = mark == Mark::Strong ? strong : (weak && !strong);
      else clean = !weak;
    }
    if (clean) return w;
  }
}

// Filler of length n with windows ending at the given offsets.
struct Marked {
  std::string bytes;
  explicit Marked(std::size_t n) : bytes(n, quiet_byte()) {}
  Marked& at(std::size_t end, Mark mark) {
    static const std::string strong = window(Mark::Strong);
    static const std::string weak = window(Mark::Weak);
    bytes.replace(end - 64, 64, mark == Mark::Strong ? strong : weak);
    return *this;
  }
};

}  // namespace chunk_fixture
