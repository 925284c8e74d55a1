#pragma once
// Stand-in for the capture clean-up road, which is not built yet.

#include "json/value.h"
#include "model/document.h"

namespace capture_cleanup {

// Stand-in: no tuplet trade-offs (an empty list).
json::Value tuplet_tradeoffs(const model::Document& document, const json::Value& command);

}  // namespace capture_cleanup
