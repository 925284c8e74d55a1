#pragma once
// The keys of an edit sent through a projection ("edit_projection_source")
// or turned into a variant ("create_variant_and_edit"), checked before any
// handler runs.

#include <optional>
#include <string>

#include "json/value.h"

namespace command {

// None when the wrapper is well formed, else the message of the envelope's
// schema_invalid failure.
std::optional<std::string> validate_projection_wrapper_shape(const json::Value& command);

}  // namespace command
