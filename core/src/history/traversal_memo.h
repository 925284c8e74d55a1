#pragma once
// The thread's memo of documents whose snapshots it just took: the commit
// remembers the states before and after an edit, so that undoing or redoing
// that edit restores a shared copy instead of inflating, parsing and
// validating the whole payload again, and recognises an unchanged document
// by comparing shared tables instead of serializing it.

#include <memory>

#include "history/snapshot.h"
#include "model/document.h"

namespace history {

// The document as the snapshot's payload holds it: no history, receipts,
// previews or other working state, and the snapshot's revision.
model::Document payload_form(const model::Document& document, std::uint64_t revision);

// `document` is the state `snapshot` was just captured from.
void remember_state(const Snapshot& snapshot, const model::Document& document);
// The remembered payload form of this snapshot, or null.
std::shared_ptr<const model::Document> recalled_state(const Snapshot& snapshot);
void forget_states();

}  // namespace history
