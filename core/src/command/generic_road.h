#pragma once
// The road of every command type without a dedicated handler: a candidate
// document, the command body on it, settlement of what the edit left
// dangling, validation, then a preview answer or the commit.

#include <optional>
#include <string>
#include <string_view>

#include "command/dispatch_context.h"
#include "json/value.h"
#include "model/document.h"
#include "schema/contract.h"

namespace command {

// Fills `result` with the command's answer. `previewed` is true for mode
// "preview" and for the commands the dispatcher previews in apply mode.
void run_generic_road(json::Value& result, model::Document& document, const json::Value& envelope,
                      const json::Value& command, const EnvelopeFacts& facts, bool previewed,
                      const schema::ContractSchema& schema, std::string_view command_digest,
                      const std::optional<std::string>& store_path, DeliveryCache* delivery_cache);

}  // namespace command
