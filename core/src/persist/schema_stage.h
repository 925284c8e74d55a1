#pragma once
// The contract schema check of a candidate, split into the score slice
// without its events and the events table, both incremental with the calling
// thread's validator.

#include "model/document.h"
#include "persist/check.h"
#include "schema/contract.h"

namespace persist {

// "invalid score at {path}: {message}" for the error a check of the whole
// score slice, member by member in key order, would meet first.
Check validate_schema_incremental(const model::Document& doc, const schema::ContractSchema& schema);

// Forgets the calling thread's memo of the last clean slice and events table.
void forget_thread_schema_memo();

}  // namespace persist
