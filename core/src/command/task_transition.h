#pragma once
// The command "task_transition": the shell moves an assistant task, with the
// task's state version as an optimistic lock. Every failure leaves the stored
// record as it was.

#include "command/fail.h"
#include "json/value.h"
#include "model/document.h"
#include "schema/contract.h"

namespace command {

// "applied" naming the task id, or the failure; never changes the revision.
Outcome task_transition(model::Document& document, const json::Value& command, const schema::ContractSchema& schema);

}  // namespace command
