#pragma once
// Rules of the readings corrected against a source, as the candidate check
// calls them.

#include "model/document.h"
#include "persist/check.h"
#include "schema/contract.h"

namespace source_correction {

persist::Check validate(const model::Document& doc, const schema::ContractSchema& schema);

}  // namespace source_correction
