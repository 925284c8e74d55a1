#pragma once
// Stand-in for the ensemble commands' check of an edit made through a
// projection, which is not built yet.

#include <optional>

#include "command/fail.h"
#include "json/value.h"

namespace command {

// Stand-in: the musical-child admission with entry commands allowed, without
// the paste policy.
std::optional<Fail> validate_projection_edit(const json::Value& child);

}  // namespace command
