#include "history/payload_serialize.h"

#include <fmt/format.h>

#include <memory>
#include <optional>
#include <string>

#include "history/chunk_identity.h"
#include "history/last_capture.h"
#include "history/limits.h"
#include "history/payload_writer.h"
#include "model/document_json.h"

namespace history {

HistoryFault payload_write_fault(const std::optional<std::string>& output_error) {
  if (output_error)
    return HistoryFault{std::string(kHistoryStorageLimit),
                        fmt::format("snapshot exceeds {} bytes: {}", kMaxPayloadRawBytes, *output_error)};
  // The writer refused nothing, yet the write failed.
  return HistoryFault{std::string(kInvalidHistory), "serialize snapshot: JSON write failed"};
}

std::optional<PayloadBytes> pieces_from_segments(SegmentedBuf& buf, const std::vector<model::SerializedSpan>& fragments) {
  PayloadBytes out;
  out.pieces.reserve(buf.segments.size());
  std::uint64_t offset = 0;
  std::size_t next_fragment = 0;
  for (const Segment& seg : buf.segments) {
    if (seg.kind == Segment::Owned) {
      if (seg.b == seg.a) continue;
      out.pieces.push_back(PayloadPiece{offset, seg.b - seg.a, OwnedRange{seg.a, seg.b}});
      offset += seg.b - seg.a;
      continue;
    }
    auto matches = [&](const model::SerializedSpan& s) {
      return s.output_offset == seg.a && s.length == seg.b && s.text_offset == 0 && s.text && s.text->size() == seg.b;
    };
    while (next_fragment < fragments.size() && fragments[next_fragment].output_offset < seg.a) ++next_fragment;
    std::size_t k = next_fragment;
    while (k < fragments.size() && fragments[k].output_offset == seg.a && !matches(fragments[k])) ++k;
    if (k == fragments.size() || !matches(fragments[k])) return std::nullopt;
    out.pieces.push_back(PayloadPiece{offset, seg.b, fragments[k].text});
    offset += seg.b;
  }
  if (offset != buf.total) return std::nullopt;
  out.total = buf.total;
  out.buffer = std::move(buf.bytes);
  return out;
}

Result<SerializedPayload> serialize_limited_with_spans(const model::Document& document) {
  auto buf = std::make_unique<SegmentedBuf>();
  buf->bytes = capture_cells::take_recycled_buffer();
  buf->segments.reserve(16);
  SegmentedWriter writer(std::move(buf));
  auto [records, ok, fragments] = model::with_json_cache_recorded([&] {
    SpanFormatter formatter(writer);
    records::StreamSink& sink = formatter;
    records::Codec<model::Document>::write(sink, document);
    sink.flush();
    return sink.ok();
  });
  if (!ok) return std::unexpected(payload_write_fault(writer.error()));

  std::unique_ptr<SegmentedBuf> written = writer.take();
  const std::uint64_t first_total = written->total;
  if (auto payload = pieces_from_segments(*written, fragments))
    return SerializedPayload{std::move(*payload), std::move(records), std::move(fragments)};

  // A referenced text the model did not report: write again, copying all.
  written.reset();
  LimitedBytes plain(first_total);
  auto [records2, ok2, fragments2] = model::with_json_cache_recorded([&] {
    records::StreamSink sink(plain);
    records::Codec<model::Document>::write(sink, document);
    sink.flush();
    return sink.ok();
  });
  if (!ok2) return std::unexpected(payload_write_fault(plain.error()));
  return SerializedPayload{PayloadBytes::from_bytes(std::move(plain.bytes())), std::move(records2),
                           std::move(fragments2)};
}

}  // namespace history
