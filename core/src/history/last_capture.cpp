#include "history/last_capture.h"

#include <cstring>
#include <utility>

#include "engraving/drop.h"
#include "history/limits.h"

namespace history {

std::size_t ChunkHeadHash::operator()(const ChunkHead& head) const noexcept {
  std::uint64_t words[4];
  std::memcpy(words, head.data(), sizeof words);
  std::uint64_t h = 0x9e3779b97f4a7c15ULL;
  for (std::uint64_t w : words) {
    h ^= w + 0x9e3779b97f4a7c15ULL + (h << 6) + (h >> 2);
    h *= 0xff51afd7ed558ccdULL;
  }
  return static_cast<std::size_t>(h ^ (h >> 33));
}

namespace {

struct Cells {
  std::unique_ptr<LastCapture> last;
  std::string recycled;
  bool has_recycled = false;
  std::uint64_t last_capture_hits = 0;
  std::uint64_t proven_span_hits = 0;
  ~Cells();
};

// Trivially destructible, so it stays readable while the cells go away.
thread_local bool cells_torn_down = false;
thread_local Cells cells;

Cells::~Cells() {
  cells_torn_down = true;
  last.reset();
}

Cells* live_cells() { return cells_torn_down ? nullptr : &cells; }

}  // namespace

namespace capture_cells {

LastCapture* last_capture() {
  Cells* c = live_cells();
  return c ? c->last.get() : nullptr;
}

void install(std::unique_ptr<LastCapture> record) {
  Cells* c = live_cells();
  if (!c) return;
  std::unique_ptr<LastCapture> old = std::exchange(c->last, std::move(record));
  if (!old) return;
  // Nothing else holds the old payload: its buffer serves the next
  // serialization here instead of being freed and allocated again.
  if (old->payload && old->payload.use_count() == 1 && old->payload->buffer.capacity() <= kMaxPayloadRawBytes) {
    std::string buffer = std::move(old->payload->buffer);
    buffer.clear();
    if (c->has_recycled) engraving::drop_off(std::move(c->recycled));
    c->recycled = std::move(buffer);
    c->has_recycled = true;
  }
  engraving::drop_off(std::move(old));
}

void forget() {
  Cells* c = live_cells();
  if (c && c->last) engraving::drop_off(std::move(c->last));
}

std::string take_recycled_buffer() {
  Cells* c = live_cells();
  if (!c || !c->has_recycled) return {};
  c->has_recycled = false;
  std::string out = std::move(c->recycled);
  out.clear();
  return out;
}

void count_last_capture_hit(std::uint64_t n) {
  if (Cells* c = live_cells()) c->last_capture_hits += n;
}

void count_proven_span_hit() {
  if (Cells* c = live_cells()) ++c->proven_span_hits;
}

}  // namespace capture_cells

std::uint64_t last_capture_hits() {
  const Cells* c = live_cells();
  return c ? c->last_capture_hits : 0;
}

std::uint64_t proven_span_hits() {
  const Cells* c = live_cells();
  return c ? c->proven_span_hits : 0;
}

}  // namespace history
