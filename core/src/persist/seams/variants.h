#pragma once
// Rules of the document's variants, as the candidate check calls them.

#include "model/document.h"
#include "persist/check.h"

namespace variants {

persist::Check validate(const model::Document& doc);

}  // namespace variants
