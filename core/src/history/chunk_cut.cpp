#include "history/chunk_cut.h"

#include <algorithm>
#include <unordered_map>

#include "history/gear.h"

namespace history {

namespace {

// Head route: a remembered chunk with the same first 32 bytes whose deciding
// bytes are equal here ends here after the same length.
template <class Equal>
std::optional<CutEntry> head_route(const LastCapture& last, const ChunkHead& head, std::uint64_t g, std::uint64_t n,
                                   Equal&& equal) {
  auto it = last.heads.find(head);
  if (it == last.heads.end()) return std::nullopt;
  const PayloadBytes& old = *last.payload;
  const std::uint64_t t = old.total;
  const auto& candidates = it->second.candidates;
  for (std::size_t k = 0; k < candidates.size() && k < kHeadCandidatesTried; ++k) {
    const HeadCandidate& c = candidates[k];
    std::uint64_t m = 0;
    if (c.start + c.length == t) {
      // The old last chunk ended with its data, not at a cut.
      if (g + c.length != n) continue;
      m = n - g;
    } else {
      m = old.content_cut_at(c.start + c.length) ? c.length : kMaxChunk;
      if (n - g < m) continue;
    }
    if (t - c.start < m || !equal(c.start, g, m)) continue;
    return CutEntry{g + c.length, true, c.digest};
  }
  return std::nullopt;
}

struct Mapping {
  std::uint64_t start = 0;  // in the new payload
  std::uint64_t old = 0;    // in the remembered payload
  std::uint64_t length = 0;
};

std::vector<Mapping> map_spans(std::span<const model::SerializedSpan> record_spans, const LastCapture& last,
                               std::uint64_t n) {
  std::unordered_map<const std::string*, std::vector<const model::SerializedSpan*>> by_text;
  for (const model::SerializedSpan& s : last.spans)
    if (s.text) by_text[s.text.get()].push_back(&s);
  const std::uint64_t t = last.payload->total;
  std::vector<Mapping> maps;
  for (const model::SerializedSpan& s : record_spans) {
    if (s.length == 0 || !s.text || s.output_offset > n || s.length > n - s.output_offset) continue;
    auto it = by_text.find(s.text.get());
    if (it == by_text.end()) continue;
    for (const model::SerializedSpan* r : it->second) {
      if (r->text_offset > s.text_offset || r->text_offset + r->length < s.text_offset + s.length) continue;
      const std::uint64_t old = r->output_offset + (s.text_offset - r->text_offset);
      if (old <= t && s.length <= t - old) maps.push_back(Mapping{s.output_offset, old, s.length});
      break;
    }
  }
  std::stable_sort(maps.begin(), maps.end(), [](const Mapping& a, const Mapping& b) { return a.start < b.start; });
  return maps;
}

// Span route: the chunk start lies in a stretch written from the same text
// as a stretch of the remembered payload, a remembered chunk starts at the
// corresponding place, and the stretch covers the bytes that decided that
// chunk's end. Object identity of the text proves the bytes equal.
class SpanRoute {
 public:
  SpanRoute(std::span<const model::SerializedSpan> record_spans, const LastCapture& last, std::uint64_t n)
      : last_(last), n_(n), maps_(map_spans(record_spans, last, n)) {}

  std::optional<CutEntry> at(std::uint64_t m) {
    while (next_map_ < maps_.size() && maps_[next_map_].start + maps_[next_map_].length <= m) ++next_map_;
    if (next_map_ == maps_.size() || maps_[next_map_].start > m) return std::nullopt;
    const Mapping& map = maps_[next_map_];
    const std::uint64_t u = map.old + (m - map.start);
    const std::vector<CutRecord>& records = last_.cut_records;
    std::size_t k = records.size();
    if (used_ + 1 < records.size() && records[used_ + 1].start == u) {
      k = used_ + 1;
    } else {
      auto it = std::partition_point(records.begin(), records.end(), [u](const CutRecord& r) { return r.start < u; });
      if (it != records.end() && it->start == u) k = static_cast<std::size_t>(it - records.begin());
    }
    if (k == records.size()) return std::nullopt;
    const CutRecord& r = records[k];
    const std::uint64_t reach = map.start + map.length;
    if (k + 1 < records.size()) {
      if (reach < m + r.decision) return std::nullopt;
    } else if (m + r.length != n_ || reach < m + r.length) {
      return std::nullopt;
    }
    used_ = k;
    capture_cells::count_proven_span_hit();
    return CutEntry{m + r.length, true, r.digest};
  }

 private:
  const LastCapture& last_;
  std::uint64_t n_;
  std::vector<Mapping> maps_;
  std::size_t next_map_ = 0;
  std::size_t used_ = static_cast<std::size_t>(-1);
};

}  // namespace

std::uint64_t gear_cut(const PayloadBytes& payload, std::uint64_t start) {
  const std::uint64_t n = payload.total;
  if (start + kCutSkip >= n) return n;
  GearScan scan(start);
  const std::uint64_t to = std::min(scan.last_needed(), n);
  std::optional<std::uint64_t> end;
  payload.for_each_run(scan.first_hashed(), to, [&](std::string_view run) {
    end = scan.feed(run);
    return !end;
  });
  return end.value_or(n);
}

std::uint64_t decision_length(const PayloadBytes& payload, std::uint64_t start, std::uint64_t end) {
  if (end == payload.total || payload.content_cut_at(end)) return end - start;
  return kMaxChunk;
}

std::vector<CutEntry> cut_plain(const PayloadBytes& payload) {
  std::vector<CutEntry> cuts;
  if (payload.total == 0) return {CutEntry{0, false, {}}};
  for (std::uint64_t g = 0; g < payload.total;) {
    g = gear_cut(payload, g);
    cuts.push_back(CutEntry{g, false, {}});
  }
  return cuts;
}

std::vector<std::uint64_t> cut_plain(std::string_view bytes) {
  std::vector<std::uint64_t> ends;
  if (bytes.empty()) return {0};
  for (std::uint64_t g = 0; g < bytes.size();) {
    g = gear_cut(bytes, g);
    ends.push_back(g);
  }
  return ends;
}

std::vector<CutEntry> cut_with_reuse(const PayloadBytes& payload, const LastCapture& last,
                                     std::span<const model::SerializedSpan> record_spans) {
  const std::uint64_t n = payload.total;
  if (n == 0 || !last.payload) return cut_plain(payload);
  std::optional<SpanRoute> spans;
  if (!record_spans.empty() && !last.spans.empty()) spans.emplace(record_spans, last, n);
  const PayloadBytes& old = *last.payload;
  auto equal = [&](std::uint64_t old_at, std::uint64_t at, std::uint64_t m) { return old.eq_range(old_at, payload, at, m); };
  std::vector<CutEntry> cuts;
  for (std::uint64_t g = 0; g < n;) {
    std::optional<CutEntry> cut;
    if (spans) cut = spans->at(g);
    if (!cut) cut = head_route(last, payload.chunk_head_at(g), g, n, equal);
    if (!cut) cut = CutEntry{gear_cut(payload, g), false, {}};
    g = cut->end;
    cuts.push_back(*cut);
  }
  return cuts;
}

std::vector<std::uint64_t> cut_with_reuse(std::string_view bytes, const LastCapture& last) {
  const std::uint64_t n = bytes.size();
  if (n == 0 || !last.payload) return cut_plain(bytes);
  const PayloadBytes& old = *last.payload;
  auto equal = [&](std::uint64_t old_at, std::uint64_t at, std::uint64_t m) {
    return old.eq_range_slice(old_at, bytes.substr(at, m));
  };
  std::vector<std::uint64_t> ends;
  for (std::uint64_t g = 0; g < n;) {
    if (auto cut = head_route(last, chunk_head_of(bytes, g), g, n, equal)) g = cut->end;
    else g = gear_cut(bytes, g);
    ends.push_back(g);
  }
  return ends;
}

}  // namespace history
