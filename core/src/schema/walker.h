#pragma once
// The validator's entry with a schema's index, for ContractSchema.

#include <memory>

#include "schema/contract.h"

namespace schema {

std::shared_ptr<const SchemaIndex> build_index(const json::Value& root);

Check walk_indexed(const SchemaIndex* index, const json::Value& root, const json::Value& node,
                   const json::Value& value, const json::Value* previous, const Ptr& ptr, WalkStats* stats);

}  // namespace schema
