#include "command/seams/capture_cleanup.h"

namespace capture_cleanup {

json::Value tuplet_tradeoffs(const model::Document&, const json::Value&) { return json::Value(json::Array{}); }

}  // namespace capture_cleanup
