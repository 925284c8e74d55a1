#pragma once
// Rules for time-scoped instrument changes.

#include "model/document.h"
#include "persist/check.h"

namespace persist {

Check validate_instrument_changes(const model::Document& doc);

}  // namespace persist
