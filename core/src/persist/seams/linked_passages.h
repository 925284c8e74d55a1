#pragma once
// Rules of the document's linked passages, as the candidate check calls them.

#include "model/document.h"
#include "persist/check.h"

namespace linked_passages {

persist::Check validate(const model::Document& doc);

}  // namespace linked_passages
