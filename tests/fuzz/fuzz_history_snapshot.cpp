// Snapshot readers on hostile input. The first byte picks the reader:
//   0: Snapshot::from_legacy_json over the rest;
//   1: Snapshot::verified_bytes over chunks described by the input: a format
//      byte, a flags byte, then per chunk (at most 8) a claimed raw size (3
//      bytes), a digest fill byte, a stream length (2 bytes) and the stream;
//   2: the rest deflated for real, then verified under a claimed size that
//      the next byte moves by -2..+2, so that the success path is reached.
// Inflation must stay within the claimed sizes and never read past a stream.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "history/raw_deflate.h"
#include "history/snapshot.h"

namespace {

class Reader {
 public:
  Reader(const std::uint8_t* data, std::size_t size) : rest_(data, size) {}
  bool empty() const { return rest_.empty(); }
  std::uint64_t number(std::size_t bytes) {
    std::uint64_t v = 0;
    for (std::size_t k = 0; k < bytes && !rest_.empty(); ++k) {
      v = v << 8 | rest_.front();
      rest_ = rest_.subspan(1);
    }
    return v;
  }
  std::vector<std::uint8_t> bytes(std::size_t n) {
    n = std::min(n, rest_.size());
    std::vector<std::uint8_t> out(rest_.begin(), rest_.begin() + static_cast<std::ptrdiff_t>(n));
    rest_ = rest_.subspan(n);
    return out;
  }
  std::span<const std::uint8_t> all() { return std::exchange(rest_, {}); }

 private:
  std::span<const std::uint8_t> rest_;
};

void check(const history::Snapshot& s) {
  auto bytes = history::Snapshot::verified_bytes(s);
  if (bytes && bytes->size() != s.raw_bytes) __builtin_trap();
}

void described_chunks(Reader& in) {
  history::Snapshot s;
  s.document_id = "doc";
  s.format = static_cast<std::uint32_t>(in.number(1) % 4);
  const std::uint64_t flags = in.number(1);
  auto chunks = std::make_shared<history::ChunkList>();
  std::uint64_t total = 0;
  while (!in.empty() && chunks->size() < 8) {
    const std::uint64_t raw = in.number(3);
    history::Digest32 digest;
    digest.fill(static_cast<std::uint8_t>(in.number(1)));
    const std::size_t length = static_cast<std::size_t>(in.number(2));
    chunks->push_back(history::Chunk::packed(digest, raw, in.bytes(length)));
    total += raw;
  }
  s.raw_bytes = (flags & 1) ? total + (flags >> 1 & 3) : total;
  s.chunks = std::move(chunks);
  s.digest = (flags & 8) ? history::root_of(*s.chunks) : std::string(64, '0');
  check(s);
}

void real_stream(Reader& in) {
  const std::int64_t shift = static_cast<std::int64_t>(in.number(1) % 5) - 2;
  const auto rest = in.all();
  const std::string_view raw(reinterpret_cast<const char*>(rest.data()), rest.size());
  const history::Digest32 digest = history::sha256_of(raw);
  const std::uint64_t claimed =
      shift < 0 && raw.size() < static_cast<std::uint64_t>(-shift) ? 0 : raw.size() + shift;
  history::Snapshot s;
  s.document_id = "doc";
  s.format = 3;
  s.raw_bytes = claimed;
  s.chunks = std::make_shared<const history::ChunkList>(
      history::ChunkList{history::Chunk::packed(digest, claimed, history::deflate_raw(raw))});
  s.digest = history::hex(digest);
  auto bytes = history::Snapshot::verified_bytes(s);
  if (static_cast<bool>(bytes) != (claimed == raw.size())) __builtin_trap();
  if (bytes && *bytes != raw) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  Reader in(data, size);
  switch (in.number(1) % 3) {
    case 0: {
      const auto rest = in.all();
      (void)history::Snapshot::from_legacy_json(std::string_view(reinterpret_cast<const char*>(rest.data()), rest.size()));
      break;
    }
    case 1:
      described_chunks(in);
      break;
    default:
      real_stream(in);
      break;
  }
  return 0;
}
