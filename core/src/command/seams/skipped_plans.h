#pragma once
// Stand-ins for the plans that tell, before a command runs, what it will skip:
// chord diagrams (guitar road) and chord symbols from a harmony analysis.
// Neither subsystem is built yet; nothing is skipped.

#include <expected>
#include <string>
#include <vector>

#include "json/value.h"
#include "model/document.h"

namespace guitar {
// Stand-in: no chord diagram is skipped.
std::vector<json::Value> chord_diagrams_skipped(const model::Document& document, const json::Value& command);
}  // namespace guitar

namespace harmony_symbols {
struct Plan {
  std::vector<json::Value> skipped;
};
// Stand-in: a plan that skips nothing.
std::expected<Plan, std::string> plan(const model::Document& document, const json::Value& command);
}  // namespace harmony_symbols
