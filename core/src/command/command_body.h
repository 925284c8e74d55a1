#pragma once
// The wrapper every command body runs through: the saved revision is not a
// body's to change, and an accidental display override whose pitch changed
// its alteration no longer says anything true, so it goes.

#include <string_view>

#include "command/dispatch_context.h"
#include "command/fail.h"
#include "json/value.h"
#include "model/document.h"

namespace command {

// Command types around which the overrides are watched.
bool is_pitch_edit_type(std::string_view type);

Outcome apply_command_with_delivery_cache(model::Document& document, const json::Value& command,
                                          std::string_view command_id, DeliveryCache* delivery_cache);
Outcome apply_command(model::Document& document, const json::Value& command, std::string_view command_id);

}  // namespace command
