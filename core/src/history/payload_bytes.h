#pragma once
// A history payload: the document's JSON text as a sequence of pieces, each
// a range of an owned buffer or a whole shared record text. Large record
// texts are referenced, never copied, so a payload costs little more than
// the bytes that changed since the texts were cached.

#include <algorithm>
#include <array>
#include <cstdint>
#include <expected>
#include <memory>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "history_state/hex.h"
#include "model/text_cache.h"

namespace history {

struct OwnedRange {
  std::uint64_t begin = 0;  // offsets into PayloadBytes::buffer
  std::uint64_t end = 0;
};

using PayloadSeg = std::variant<OwnedRange, model::SharedText>;

struct PayloadPiece {
  std::uint64_t start = 0;  // payload offset
  std::uint64_t length = 0;
  PayloadSeg seg;
};

using ChunkHead = std::array<std::uint8_t, 32>;

struct PayloadBytes {
  // Mutable so that the last owner of a dropped payload can take the buffer
  // back for the next serialization on its thread.
  mutable std::string buffer;
  std::vector<PayloadPiece> pieces;  // tile [0, total) in order
  std::uint64_t total = 0;

  // One owned piece over the whole of `bytes` (none when empty).
  static PayloadBytes from_bytes(std::string bytes);

  // The bytes of [from, to): borrowed when the range is empty or inside one
  // piece, else assembled into `scratch`. Requires from <= to <= total.
  std::string_view slice(std::uint64_t from, std::uint64_t to, std::string& scratch) const;

  // Whether `length` bytes at `from` equal `length` bytes of `other` at
  // `other_from`; ranges inside the same shared text at the same text offset
  // count as equal without reading them.
  bool eq_range(std::uint64_t from, const PayloadBytes& other, std::uint64_t other_from, std::uint64_t length) const;
  bool eq_range_slice(std::uint64_t from, std::string_view bytes) const;

  // The up to 32 bytes at `offset`, zero-filled.
  ChunkHead chunk_head_at(std::uint64_t offset) const;
  // Whether the 64 bytes before `offset` make a strong content-defined cut.
  bool content_cut_at(std::uint64_t offset) const;

  // Appends the payload as text; each owned piece must be valid UTF-8.
  std::expected<void, std::string> push_utf8_into(std::string& text) const;

  // SHA-256 of [from, to), hashed across pieces without copying.
  Digest32 sha256(std::uint64_t from, std::uint64_t to) const;

  // Calls f(view) for each run of bytes in [from, to) in order; stops early
  // when f returns false. Returns whether it ran to the end.
  template <class F>
  bool for_each_run(std::uint64_t from, std::uint64_t to, F&& f) const {
    if (from >= to) return true;
    for (std::size_t k = piece_index(from); k < pieces.size() && from < to; ++k) {
      const std::string_view piece = piece_bytes(pieces[k]);
      const std::uint64_t begin = from - pieces[k].start;
      const std::uint64_t take = std::min<std::uint64_t>(pieces[k].length - begin, to - from);
      if (!f(piece.substr(begin, take))) return false;
      from += take;
    }
    return true;
  }

  // Index of the piece holding `offset` (< total): the first whose end lies
  // beyond it.
  std::size_t piece_index(std::uint64_t offset) const;
  std::string_view piece_bytes(const PayloadPiece& piece) const;

  friend bool operator==(const PayloadBytes& a, const PayloadBytes& b) {
    return a.total == b.total && a.eq_range(0, b, 0, a.total);
  }
};

using SharedPayload = std::shared_ptr<const PayloadBytes>;

// The head key of flat bytes at `offset`: as PayloadBytes::chunk_head_at.
ChunkHead chunk_head_of(std::string_view bytes, std::uint64_t offset);

Digest32 sha256_of(std::string_view bytes);

}  // namespace history
