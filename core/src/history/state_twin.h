#pragma once
// The thread's memo of the last live payload: a twin of the document as it
// was captured, so that capturing an unchanged document again needs neither
// serialization nor hashing.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "history_state/fault.h"
#include "history/payload_bytes.h"
#include "model/document.h"

namespace history {

struct StateTwin {
  std::vector<model::DeliveryRecord> deliveries;  // as at capture time
  std::string digest;
  // The document without its history fields, revision 0, no deliveries.
  std::shared_ptr<const model::Document> twin;
  std::uint64_t revision = 0;
};

struct LivePayload {
  std::string digest;
  SharedPayload payload;
};

// The shared payload of the document's JSON text. `clean`, when given, is a
// shared document the caller knows to equal this one (in twin form). The
// document's history fields are set aside for the call and always put back.
Result<LivePayload> live_payload_with_clean(model::Document& document,
                                            const std::shared_ptr<const model::Document>& clean);

// The calling thread's memo, or null.
const StateTwin* state_twin();
void forget_state_twin();

// Per-thread count of serializations done by live captures.
std::uint64_t live_serializations();

}  // namespace history
