#pragma once
// Tuplet rules: event tuplet records, tuplet relations, beam groups and
// authored exceptions.

#include "model/document.h"
#include "persist/check.h"
#include "persist/id_set.h"

namespace persist {

Check validate_tuplets(const model::Document& doc);
// The same, given the set of the document's event identities.
Check validate_tuplets_in(const model::Document& doc, const IdSet& event_ids);

}  // namespace persist
