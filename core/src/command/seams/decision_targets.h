#pragma once
// Stand-in for the marking of decision records whose targets an edit
// deleted; the decision store's own work is not built yet.

#include <cstdint>

#include "model/document.h"

namespace command {

// Stand-in: decision records are not marked.
void mark_deleted_decision_targets(const model::Document& before, model::Document& candidate,
                                   std::uint64_t new_revision);

}  // namespace command
