#include "history/chunk_identity.h"

#include <memory>

#include "history/chunk_cut.h"
#include "history/limits.h"

namespace history {

namespace {

// A zero byte, "quillmark-history-merkle-1", a zero byte.
constexpr std::string_view kRootTag{"\0quillmark-history-merkle-1\0", 28};

// The remembered digest of a chunk with these exact bytes, if any.
template <class Equal>
const HeadCandidate* remembered_chunk(const LastCapture& last, const ChunkHead& head, std::uint64_t length,
                                      Equal&& equal) {
  auto it = last.heads.find(head);
  if (it == last.heads.end()) return nullptr;
  const auto& candidates = it->second.candidates;
  for (std::size_t k = 0; k < candidates.size() && k < kHeadCandidatesTried; ++k)
    if (candidates[k].length == length && equal(candidates[k].start)) return &candidates[k];
  return nullptr;
}

bool well_formed(std::span<const ChunkStart> starts, std::uint64_t total) {
  if (starts.empty() || starts.front().start != 0) return false;
  for (std::size_t k = 1; k < starts.size(); ++k)
    if (starts[k].start <= starts[k - 1].start) return false;
  return starts.back().start < total || (total == 0 && starts.size() == 1);
}

}  // namespace

std::string chunk_digest_text(std::span<const ChunkStart> chunks) {
  if (chunks.size() == 1) return hex(chunks.front().digest);
  std::string bytes(kRootTag);
  bytes.reserve(kRootTag.size() + 32 * chunks.size());
  for (const ChunkStart& c : chunks) bytes.append(reinterpret_cast<const char*>(c.digest.data()), c.digest.size());
  return hex(sha256_of(bytes));
}

PayloadIdentity identity_with_spans(const PayloadBytes& payload, std::span<const model::SerializedSpan> record_spans) {
  const LastCapture* last = capture_cells::last_capture();
  if (last && !last->payload) last = nullptr;
  const std::vector<CutEntry> cuts = last ? cut_with_reuse(payload, *last, record_spans) : cut_plain(payload);
  PayloadIdentity id;
  id.chunk_starts.reserve(cuts.size());
  bool all_reused = true;
  std::uint64_t from = 0;
  for (const CutEntry& cut : cuts) {
    ChunkStart start{from, {}};
    if (cut.reused) {
      start.digest = cut.digest;
      capture_cells::count_last_capture_hit();
    } else {
      all_reused = false;
      const HeadCandidate* known =
          last ? remembered_chunk(*last, payload.chunk_head_at(from), cut.end - from,
                                  [&](std::uint64_t at) { return last->payload->eq_range(at, payload, from, cut.end - from); })
               : nullptr;
      if (known) {
        start.digest = known->digest;
        capture_cells::count_last_capture_hit();
      } else {
        start.digest = payload.sha256(from, cut.end);
      }
    }
    id.chunk_starts.push_back(start);
    from = cut.end;
  }
  if (all_reused && last && last->payload->total == payload.total && id.chunk_starts == last->chunk_starts) {
    id.digest = last->key;
    id.unchanged = true;
    return id;
  }
  id.digest = chunk_digest_text(id.chunk_starts);
  return id;
}

void remember_with_spans(const SharedPayload& payload, const std::string& digest,
                         std::span<const ChunkStart> chunk_starts, std::span<const model::SerializedSpan> fragment_spans) {
  if (!payload || payload->total > kMaxPayloadRawBytes || !well_formed(chunk_starts, payload->total)) {
    capture_cells::forget();
    return;
  }
  if (LastCapture* last = capture_cells::last_capture(); last && last->payload == payload && last->key == digest) {
    if (!fragment_spans.empty()) last->spans.assign(fragment_spans.begin(), fragment_spans.end());
    return;
  }
  auto record = std::make_unique<LastCapture>();
  record->key = digest;
  record->chunk_starts.assign(chunk_starts.begin(), chunk_starts.end());
  record->cut_records.reserve(chunk_starts.size());
  for (std::size_t k = 0; k < chunk_starts.size(); ++k) {
    const std::uint64_t start = chunk_starts[k].start;
    const std::uint64_t end = k + 1 < chunk_starts.size() ? chunk_starts[k + 1].start : payload->total;
    const Digest32& digest32 = chunk_starts[k].digest;
    record->cut_records.push_back(CutRecord{start, end - start, decision_length(*payload, start, end), digest32});
    record->heads[payload->chunk_head_at(start)].candidates.push_back(HeadCandidate{start, end - start, digest32});
  }
  record->spans.assign(fragment_spans.begin(), fragment_spans.end());
  record->payload = payload;
  capture_cells::install(std::move(record));
}

std::optional<std::vector<ChunkStart>> remembered_cut(const PayloadBytes& payload) {
  const LastCapture* last = capture_cells::last_capture();
  if (!last || !last->payload) return std::nullopt;
  if (last->payload.get() != &payload && !(*last->payload == payload)) return std::nullopt;
  return last->chunk_starts;
}

std::optional<std::vector<std::uint64_t>> remembered_ends(std::string_view bytes) {
  const LastCapture* last = capture_cells::last_capture();
  if (!last || !last->payload || last->payload->total != bytes.size() || !last->payload->eq_range_slice(0, bytes))
    return std::nullopt;
  std::vector<std::uint64_t> ends;
  ends.reserve(last->chunk_starts.size());
  for (std::size_t k = 1; k < last->chunk_starts.size(); ++k) ends.push_back(last->chunk_starts[k].start);
  ends.push_back(bytes.size());
  return ends;
}

std::vector<std::uint64_t> chunk_ends(std::string_view bytes) {
  const LastCapture* last = capture_cells::last_capture();
  if (!last || !last->payload) return cut_plain(bytes);
  return cut_with_reuse(bytes, *last);
}

Digest32 chunk_digest(std::string_view bytes) {
  if (const LastCapture* last = capture_cells::last_capture(); last && last->payload) {
    const HeadCandidate* known = remembered_chunk(*last, chunk_head_of(bytes, 0), bytes.size(), [&](std::uint64_t at) {
      return last->payload->eq_range_slice(at, bytes);
    });
    if (known) {
      capture_cells::count_last_capture_hit();
      return known->digest;
    }
  }
  return sha256_of(bytes);
}

}  // namespace history
