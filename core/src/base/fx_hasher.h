#pragma once
// The hasher of the core's own hash maps and sets: a multiplicative hash over
// 64-bit words with the MurmurHash3 finaliser. It has no seed, so the same keys
// inserted in the same order give the same table layout on every run.

#include <bit>
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <functional>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_map>
#include <unordered_set>
#include <utility>

namespace base {

class FxHasher {
 public:
  static constexpr std::uint64_t kWordMultiplier = 0x517cc1b727220a95ULL;

  constexpr FxHasher() = default;

  constexpr std::uint64_t state() const { return state_; }

  // Bytes in runs of 8, each a little-endian word; a 1 to 7 byte tail is
  // zero-padded into one more word. An empty write changes nothing.
  constexpr void write(std::string_view bytes) {
    while (bytes.size() >= 8) {
      add_word(load_le(bytes.data(), 8));
      bytes.remove_prefix(8);
    }
    if (!bytes.empty()) add_word(load_le(bytes.data(), bytes.size()));
  }
  void write(const void* data, std::size_t size) { write(std::string_view(static_cast<const char*>(data), size)); }

  // Integers of up to 64 bits are one word step with their bits zero-extended
  // (a negative 32-bit value is its 32-bit pattern, not sign-extended).
  template <std::integral T>
    requires(sizeof(T) <= 8)
  constexpr void write_int(T value) {
    if constexpr (std::is_same_v<T, bool>) {
      add_word(value ? 1 : 0);
    } else {
      add_word(static_cast<std::uint64_t>(static_cast<std::make_unsigned_t<T>>(value)));
    }
  }
  constexpr void write_u8(std::uint8_t v) { write_int(v); }
  constexpr void write_u16(std::uint16_t v) { write_int(v); }
  constexpr void write_u32(std::uint32_t v) { write_int(v); }
  constexpr void write_u64(std::uint64_t v) { write_int(v); }
  constexpr void write_i8(std::int8_t v) { write_int(v); }
  constexpr void write_i16(std::int16_t v) { write_int(v); }
  constexpr void write_i32(std::int32_t v) { write_int(v); }
  constexpr void write_i64(std::int64_t v) { write_int(v); }
  // 128-bit integers are two word steps, low half first.
  constexpr void write_u128(unsigned __int128 v) {
    add_word(static_cast<std::uint64_t>(v));
    add_word(static_cast<std::uint64_t>(v >> 64));
  }
  constexpr void write_i128(__int128 v) { write_u128(static_cast<unsigned __int128>(v)); }

  // A text key: its UTF-8 bytes, then the byte 0xff so that ("ab", "c") and
  // ("a", "bc") differ as parts of a compound key.
  constexpr void write_str(std::string_view text) {
    write(text);
    write_u8(0xff);
  }

  // The MurmurHash3 64-bit finaliser of the state; the state is not changed.
  constexpr std::uint64_t finish() const {
    std::uint64_t h = state_;
    h ^= h >> 33;
    h *= 0xff51afd7ed558ccdULL;
    h ^= h >> 33;
    h *= 0xc4ceb9fe1a85ec53ULL;
    h ^= h >> 33;
    return h;
  }

 private:
  constexpr void add_word(std::uint64_t w) { state_ = (std::rotl(state_, 5) ^ w) * kWordMultiplier; }

  // n is 1 to 8; the bytes at lower addresses are the lower bits.
  static constexpr std::uint64_t load_le(const char* p, std::size_t n) {
    std::uint64_t w = 0;
    if (std::is_constant_evaluated()) {
      for (std::size_t i = 0; i < n; ++i) w |= std::uint64_t{static_cast<unsigned char>(p[i])} << (8 * i);
      return w;
    }
    std::memcpy(&w, p, n);
    if constexpr (std::endian::native == std::endian::big) w = __builtin_bswap64(w);
    return w;
  }

  std::uint64_t state_ = 0;
};

// How a key feeds a hasher. Other key types add an overload of
// `hash_append(base::FxHasher&, const T&)` in their own namespace, found by
// argument-dependent lookup; compound keys mix their parts in order.
template <class T>
  requires(std::integral<T> && sizeof(T) <= 8)
constexpr void hash_append(FxHasher& h, T value) {
  h.write_int(value);
}
constexpr void hash_append(FxHasher& h, __int128 value) { h.write_i128(value); }
constexpr void hash_append(FxHasher& h, unsigned __int128 value) { h.write_u128(value); }
template <class T>
  requires std::is_enum_v<T>
constexpr void hash_append(FxHasher& h, T value) {
  h.write_int(static_cast<std::underlying_type_t<T>>(value));
}
constexpr void hash_append(FxHasher& h, std::string_view text) { h.write_str(text); }
inline void hash_append(FxHasher& h, const std::string& text) { h.write_str(text); }
constexpr void hash_append(FxHasher& h, const char* text) { h.write_str(text); }
template <class A, class B>
constexpr void hash_append(FxHasher& h, const std::pair<A, B>& p) {
  hash_append(h, p.first);
  hash_append(h, p.second);
}

// The finished hash of one key, from a fresh hasher.
template <class T>
constexpr std::uint64_t fx_hash(const T& key) {
  FxHasher h;
  hash_append(h, key);
  return h.finish();
}

// Hash functor for the standard unordered containers. Transparent, so a map
// keyed by std::string can be searched with a std::string_view or literal
// without building a string. It is deliberately not noexcept: libstdc++ then
// keeps each node's hash, so walking a bucket does not rehash text keys.
struct FxHash {
  using is_transparent = void;

  template <class T>
  std::size_t operator()(const T& key) const {
    return static_cast<std::size_t>(fx_hash(key));
  }
};

// Heterogeneous lookup only for text keys: for integers a transparent lookup
// with a wider type would hash differently from the stored key.
template <class K>
using FxKeyEqual = std::conditional_t<std::is_same_v<K, std::string>, std::equal_to<>, std::equal_to<K>>;

template <class K, class V>
using FxHashMap = std::unordered_map<K, V, FxHash, FxKeyEqual<K>>;

template <class K>
using FxHashSet = std::unordered_set<K, FxHash, FxKeyEqual<K>>;

}  // namespace base
