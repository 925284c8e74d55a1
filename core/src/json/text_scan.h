#pragma once
// Byte-level helpers of the JSON text writers: whether a text needs any
// escape, and a copy routine tuned for the short texts of records.

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

namespace json::text {

// True when no byte of the word needs an escape.
constexpr bool plain_word(std::uint64_t w) {
  constexpr std::uint64_t kOnes = 0x0101010101010101ull;
  constexpr std::uint64_t kHigh = 0x8080808080808080ull;
  const std::uint64_t quote = w ^ (kOnes * '"');
  const std::uint64_t backslash = w ^ (kOnes * '\\');
  return ((((quote - kOnes) & ~quote) | ((backslash - kOnes) & ~backslash) | ((w - kOnes * 0x20) & ~w)) & kHigh) == 0;
}

inline std::uint64_t load8(const char* p) {
  std::uint64_t w;
  std::memcpy(&w, p, 8);
  return w;
}
inline std::uint32_t load4(const char* p) {
  std::uint32_t w;
  std::memcpy(&w, p, 4);
  return w;
}

// True when no byte of `s` needs an escape. Eight bytes at a time; a short
// text is read as words of its own bytes, some read twice.
inline bool is_plain(std::string_view s) {
  const char* p = s.data();
  const std::size_t n = s.size();
  if constexpr (std::endian::native == std::endian::little) {
    if (n >= 8) {
      for (std::size_t i = 0; i + 8 < n; i += 8)
        if (!plain_word(load8(p + i))) return false;
      return plain_word(load8(p + n - 8));
    }
    if (n >= 4) return plain_word(load4(p) | std::uint64_t{load4(p + n - 4)} << 32);
    if (n > 0) {
      const auto b = [&](std::size_t k) { return std::uint64_t{static_cast<unsigned char>(p[k])}; };
      const std::uint64_t x = b(0) | b(n / 2) << 8 | b(n - 1) << 16;
      return plain_word(x | x << 24 | (x & 0xff) << 48 | (x & 0xff) << 56);
    }
    return true;
  } else {
    for (char c : s) {
      const auto u = static_cast<unsigned char>(c);
      if (u < 0x20 || u == '"' || u == '\\') return false;
    }
    return true;
  }
}

// Copies with a few fixed-size moves up to 16 bytes (no call for the short
// texts that make up most of a document), memcpy beyond.
inline void copy_text(char* d, const char* s, std::size_t n) {
  if (n > 16) {
    std::memcpy(d, s, n);
  } else if (n >= 8) {
    const std::uint64_t a = load8(s), b = load8(s + n - 8);
    std::memcpy(d, &a, 8);
    std::memcpy(d + n - 8, &b, 8);
  } else if (n >= 4) {
    const std::uint32_t a = load4(s), b = load4(s + n - 4);
    std::memcpy(d, &a, 4);
    std::memcpy(d + n - 4, &b, 4);
  } else if (n > 0) {
    d[0] = s[0];
    d[n / 2] = s[n / 2];
    d[n - 1] = s[n - 1];
  }
}

}  // namespace json::text
