#pragma once
// STAND-IN, to be deleted at the merge: the storage budget measures and the
// restore of music from a snapshot are built elsewhere. The declarations keep
// their final names and signatures; the merge includes history/budget.h and
// command/undo_redo.h instead of this header.

#include <cstdint>

#include "model/document.h"

namespace history {

// Stand-in: the history always fits its budget.
bool within_budget(const model::Document& document);
// Stand-in: nothing is counted.
std::uint64_t resident_bytes(const model::Document& document);

}  // namespace history

namespace command {

// Stand-in: the restored document's music replaces the document's, which
// keeps its identity, saved revision, revision, history, receipts, previews,
// tasks, episodes and source bindings.
void restore_music(model::Document& document, const model::Document& restored);

}  // namespace command
