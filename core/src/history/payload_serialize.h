#pragma once
// Writes a document as a history payload, taking large cached record texts
// by reference, and reports the spans of record text the payload holds.

#include <optional>
#include <string>
#include <vector>

#include "history_state/fault.h"
#include "history/payload_bytes.h"
#include "model/document.h"
#include "model/text_cache.h"

namespace history {

struct SerializedPayload {
  PayloadBytes payload;
  // Stretches of the payload copied from cached record texts.
  std::vector<model::SerializedSpan> record_spans;
  // One span per cached record text written whole, text offset 0.
  std::vector<model::SerializedSpan> fragment_spans;
};

struct SegmentedBuf;

// The fault of a failed payload write: the size limit when the writer refused
// bytes (its output error given), else the JSON writer's own failure.
HistoryFault payload_write_fault(const std::optional<std::string>& output_error);

// The written segments as payload pieces, the buffer moved in; nothing when a
// referenced text is not among the fragment spans (its bytes are unknown
// here, and the document is then written again, copying everything).
std::optional<PayloadBytes> pieces_from_segments(SegmentedBuf& buf, const std::vector<model::SerializedSpan>& fragments);

Result<SerializedPayload> serialize_limited_with_spans(const model::Document& document);

}  // namespace history
