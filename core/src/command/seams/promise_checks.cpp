#include "command/seams/promise_checks.h"

namespace promises {

std::vector<std::string> gate(const std::vector<json::Value>&, const model::Document&) { return {}; }

ValidationAnswer validate_before(const Promise&, const model::Document&) { return {}; }

}  // namespace promises
