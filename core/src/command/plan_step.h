#pragma once
// The plan step a needs-choice entry unblocks, as its `unblocks_step` value.

#include <cstdint>
#include <optional>

#include "json/value.h"

namespace command {

// "step_{n + 1}" for statement index n; null when there is no step.
json::Value plan_statement_step(std::optional<std::uint64_t> statement_index);

}  // namespace command
