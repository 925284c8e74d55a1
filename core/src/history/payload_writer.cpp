#include "history/payload_writer.h"

#include "model/text_cache.h"

namespace history {

bool fits_payload(std::uint64_t total, std::uint64_t length) {
  const std::uint64_t remaining = total >= kMaxPayloadRawBytes ? 0 : kMaxPayloadRawBytes - total;
  return length <= remaining;
}

bool SegmentedWriter::refuse() {
  error_ = std::string(kLimitError);
  return false;
}

bool SegmentedWriter::write(std::string_view bytes) {
  if (bytes.empty()) return true;
  SegmentedBuf& b = *buf_;
  if (!fits_payload(b.total, bytes.size())) return refuse();
  const std::uint64_t at = b.bytes.size();
  b.bytes.append(bytes);
  if (!b.segments.empty() && b.segments.back().kind == Segment::Owned && b.segments.back().b == at)
    b.segments.back().b = b.bytes.size();
  else
    b.segments.push_back(Segment{Segment::Owned, at, b.bytes.size()});
  b.total += bytes.size();
  model::advance_serialize_cursor(bytes.size());
  return true;
}

bool SegmentedWriter::write_raw_fragment(std::string_view text) {
  if (text.size() < kReferencedText) return write(text);
  SegmentedBuf& b = *buf_;
  if (!fits_payload(b.total, text.size())) return refuse();
  b.segments.push_back(Segment{Segment::Referenced, b.total, text.size()});
  b.total += text.size();
  model::advance_serialize_cursor(text.size());
  return true;
}

LimitedBytes::LimitedBytes(std::uint64_t reserve) {
  bytes_.reserve(std::min<std::uint64_t>(reserve, kMaxPayloadRawBytes));
}

bool LimitedBytes::write(std::string_view bytes) {
  if (!fits_payload(bytes_.size(), bytes.size())) {
    error_ = std::string(kLimitError);
    return false;
  }
  bytes_.append(bytes);
  model::advance_serialize_cursor(bytes.size());
  return true;
}

}  // namespace history
