#include "history/payload_bytes.h"

#include <openssl/evp.h>

#include <algorithm>
#include <cstring>

#include "history/gear.h"
#include "json/utf8.h"

namespace history {

namespace {

struct Sha256 {
  EVP_MD_CTX* ctx = EVP_MD_CTX_new();
  Sha256() { EVP_DigestInit_ex(ctx, EVP_sha256(), nullptr); }
  ~Sha256() { EVP_MD_CTX_free(ctx); }
  Sha256(const Sha256&) = delete;
  Sha256& operator=(const Sha256&) = delete;
  void update(std::string_view bytes) { EVP_DigestUpdate(ctx, bytes.data(), bytes.size()); }
  Digest32 finish() {
    Digest32 out{};
    unsigned int length = 0;
    EVP_DigestFinal_ex(ctx, out.data(), &length);
    return out;
  }
};

}  // namespace

Digest32 sha256_of(std::string_view bytes) {
  Sha256 sha;
  sha.update(bytes);
  return sha.finish();
}

PayloadBytes PayloadBytes::from_bytes(std::string bytes) {
  PayloadBytes p;
  p.total = bytes.size();
  if (!bytes.empty()) p.pieces.push_back(PayloadPiece{0, p.total, OwnedRange{0, p.total}});
  p.buffer = std::move(bytes);
  return p;
}

std::size_t PayloadBytes::piece_index(std::uint64_t offset) const {
  auto it = std::partition_point(pieces.begin(), pieces.end(),
                                 [offset](const PayloadPiece& piece) { return piece.start + piece.length <= offset; });
  return static_cast<std::size_t>(it - pieces.begin());
}

std::string_view PayloadBytes::piece_bytes(const PayloadPiece& piece) const {
  if (const auto* owned = std::get_if<OwnedRange>(&piece.seg))
    return std::string_view(buffer).substr(owned->begin, owned->end - owned->begin);
  return *std::get<model::SharedText>(piece.seg);
}

std::string_view PayloadBytes::slice(std::uint64_t from, std::uint64_t to, std::string& scratch) const {
  // Outside the rule from <= to <= total nothing is read past the payload.
  to = std::min(to, total);
  if (from >= to) return {};
  const std::size_t k = piece_index(from);
  const PayloadPiece& piece = pieces[k];
  if (to <= piece.start + piece.length) return piece_bytes(piece).substr(from - piece.start, to - from);
  scratch.clear();
  scratch.reserve(to - from);
  for_each_run(from, to, [&](std::string_view run) {
    scratch.append(run);
    return true;
  });
  return scratch;
}

bool PayloadBytes::eq_range(std::uint64_t from, const PayloadBytes& other, std::uint64_t other_from,
                            std::uint64_t length) const {
  if (length == 0) return true;
  if (from > total || length > total - from || other_from > other.total || length > other.total - other_from)
    return false;
  std::size_t i = piece_index(from);
  std::size_t j = other.piece_index(other_from);
  std::uint64_t a = from;
  std::uint64_t b = other_from;
  const std::uint64_t end = from + length;
  while (a < end) {
    const PayloadPiece& pa = pieces[i];
    const PayloadPiece& pb = other.pieces[j];
    const std::uint64_t in_a = a - pa.start;
    const std::uint64_t in_b = b - pb.start;
    const std::uint64_t step = std::min({pa.length - in_a, pb.length - in_b, end - a});
    const auto* ta = std::get_if<model::SharedText>(&pa.seg);
    const auto* tb = std::get_if<model::SharedText>(&pb.seg);
    // The same text at the same place: equal without reading it.
    const bool same_text = ta && tb && ta->get() == tb->get() && in_a == in_b;
    if (!same_text && std::memcmp(piece_bytes(pa).data() + in_a, other.piece_bytes(pb).data() + in_b, step) != 0)
      return false;
    a += step;
    b += step;
    if (a - pa.start == pa.length) ++i;
    if (b - pb.start == pb.length) ++j;
  }
  return true;
}

bool PayloadBytes::eq_range_slice(std::uint64_t from, std::string_view bytes) const {
  if (bytes.empty()) return true;
  if (from > total || bytes.size() > total - from) return false;
  std::uint64_t done = 0;
  return for_each_run(from, from + bytes.size(), [&](std::string_view run) {
    if (std::memcmp(run.data(), bytes.data() + done, run.size()) != 0) return false;
    done += run.size();
    return true;
  });
}

ChunkHead PayloadBytes::chunk_head_at(std::uint64_t offset) const {
  ChunkHead head{};
  if (offset >= total) return head;
  std::size_t at = 0;
  for_each_run(offset, std::min<std::uint64_t>(total, offset + head.size()), [&](std::string_view run) {
    std::memcpy(head.data() + at, run.data(), run.size());
    at += run.size();
    return true;
  });
  return head;
}

ChunkHead chunk_head_of(std::string_view bytes, std::uint64_t offset) {
  ChunkHead head{};
  if (offset >= bytes.size()) return head;
  const std::string_view run = bytes.substr(offset, head.size());
  std::memcpy(head.data(), run.data(), run.size());
  return head;
}

bool PayloadBytes::content_cut_at(std::uint64_t offset) const {
  if (offset < kCutWindow || offset > total) return false;
  std::uint64_t h = 0;
  for_each_run(offset - kCutWindow, offset, [&](std::string_view run) {
    for (unsigned char c : run) h = gear_step(h, c);
    return true;
  });
  return h < kStrongCut;
}

std::expected<void, std::string> PayloadBytes::push_utf8_into(std::string& text) const {
  text.reserve(text.size() + total);
  for (const PayloadPiece& piece : pieces) {
    const std::string_view bytes = piece_bytes(piece);
    if (std::holds_alternative<OwnedRange>(piece.seg) && !json::is_valid_utf8(bytes))
      return std::unexpected(std::string("invalid utf-8 sequence in history payload"));
    text.append(bytes);
  }
  return {};
}

Digest32 PayloadBytes::sha256(std::uint64_t from, std::uint64_t to) const {
  Sha256 sha;
  for_each_run(from, to, [&](std::string_view run) {
    sha.update(run);
    return true;
  });
  return sha.finish();
}

}  // namespace history
