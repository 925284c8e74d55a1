#pragma once
// Byte scanning for the JSON readers: skipping whitespace, finding where a
// string body stops, and reading the short integers that make up most
// numbers. Sixteen bytes at a time with SSE2, eight with plain words
// elsewhere; no branch per byte on the common paths.

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace json::scan {

constexpr bool is_digit(int c) { return c >= '0' && c <= '9'; }
constexpr bool is_ws(char c) { return c == ' ' || c == '\n' || c == '\t' || c == '\r'; }

// Index of the first byte from `i` on that is not whitespace (or `n`).
[[gnu::always_inline]] inline std::size_t skip_ws(const char* p, std::size_t i, std::size_t n) {
  while (i < n && is_ws(p[i])) ++i;
  return i;
}

struct StringStop {
  std::size_t at;  // the first quote, backslash or control byte, or the end
  bool non_ascii;  // whether a byte before it was above 0x7f
};

// Where a string body from `i` stops.
[[gnu::always_inline]] inline StringStop find_string_stop(const char* p, std::size_t i, std::size_t n) {
  unsigned high = 0;
#if defined(__SSE2__)
  const __m128i quote = _mm_set1_epi8('"');
  const __m128i backslash = _mm_set1_epi8('\\');
  const __m128i below_space = _mm_set1_epi8(0x1f);
  while (n - i >= 16) {
    const __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + i));
    // Unsigned x <= 0x1f exactly when max(x, 0x1f) is 0x1f.
    const __m128i stops = _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(x, quote), _mm_cmpeq_epi8(x, backslash)),
                                       _mm_cmpeq_epi8(_mm_max_epu8(x, below_space), below_space));
    const unsigned mask = static_cast<unsigned>(_mm_movemask_epi8(stops));
    const unsigned hi = static_cast<unsigned>(_mm_movemask_epi8(x));
    if (mask != 0) {
      high |= hi & ((mask & (0 - mask)) - 1);  // only bytes before the stop
      return {i + static_cast<std::size_t>(std::countr_zero(mask)), high != 0};
    }
    high |= hi;
    i += 16;
  }
#endif
  if constexpr (std::endian::native == std::endian::little) {
    constexpr std::uint64_t kOnes = 0x0101010101010101ull;
    constexpr std::uint64_t kHigh = 0x8080808080808080ull;
    std::uint64_t seen = 0;
    while (n - i >= 8) {
      std::uint64_t w;
      std::memcpy(&w, p + i, 8);
      const std::uint64_t q = w ^ (kOnes * '"');
      const std::uint64_t b = w ^ (kOnes * '\\');
      // The lowest flagged byte is exact: false flags only sit above a true one.
      const std::uint64_t stop = (((q - kOnes) & ~q) | ((b - kOnes) & ~b) | ((w - kOnes * 0x20) & ~w)) & kHigh;
      if (stop != 0) {
        const int k = std::countr_zero(stop) >> 3;
        seen |= w & ((std::uint64_t{1} << (8 * k)) - 1);
        return {i + static_cast<std::size_t>(k), high != 0 || (seen & kHigh) != 0};
      }
      seen |= w;
      i += 8;
    }
    high |= (seen & kHigh) != 0;
  }
  for (; i < n; ++i) {
    const auto c = static_cast<unsigned char>(p[i]);
    if (c < 0x20 || c == '"' || c == '\\') break;
    high |= c >> 7;
  }
  return {i, high != 0};
}

// The digits of a non-negative integer from `i`, when there are one to
// eighteen of them (so the value fits any 64-bit integer), with no leading
// zero, and neither a fraction, an exponent nor another digit follows.
// Returns the index after them, or 0 when the number is not of that form.
[[gnu::always_inline]] inline std::size_t short_integer(const char* p, std::size_t i, std::size_t n,
                                                        std::uint64_t& value) {
  const std::size_t start = i;
  std::uint64_t v = 0;
  while (i < n && is_digit(static_cast<unsigned char>(p[i])) && i - start < 18) v = v * 10 + (p[i++] - '0');
  const std::size_t count = i - start;
  if (count == 0 || (count > 1 && p[start] == '0')) return 0;
  if (i < n) {
    const char c = p[i];
    if (is_digit(static_cast<unsigned char>(c)) || c == '.' || c == 'e' || c == 'E') return 0;
  }
  value = v;
  return i;
}

}  // namespace json::scan
