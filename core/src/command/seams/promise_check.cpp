#include "command/seams/promise_check.h"

namespace promises {

// Stand-in: every promise holds.
BeforeVerdict validate_before(const json::Value&, const model::Document&) { return BeforeVerdict::Holds; }

}  // namespace promises
