#include "command/seams/skipped_plans.h"

namespace guitar {
std::vector<json::Value> chord_diagrams_skipped(const model::Document&, const json::Value&) { return {}; }
}  // namespace guitar

namespace harmony_symbols {
std::expected<Plan, std::string> plan(const model::Document&, const json::Value&) { return Plan{}; }
}  // namespace harmony_symbols
