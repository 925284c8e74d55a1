#include "command/seams/projection_edits.h"

#include "command/musical_child.h"

namespace command {

std::optional<Fail> validate_projection_edit(const json::Value& child) { return validate_musical_child(child, true); }

}  // namespace command
