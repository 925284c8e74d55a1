#pragma once
// The member check of the extended command types, which the contract schema
// does not describe: each may carry `type` and its own members only.

#include <optional>
#include <string>

#include "json/value.h"
#include "schema/contract.h"

namespace command::extended_fields {

// Nothing when the command passes; else the first problem, labelled once per
// level of nesting ("batch child 2: undo has no member `x`").
std::optional<std::string> unknown_member(const json::Value& command, const schema::ContractSchema& schema);

}  // namespace command::extended_fields
