#pragma once
// The command body router: command type -> the handler that edits the
// candidate document. Handlers register themselves from their own modules.

#include <string_view>

#include "command/dispatch_context.h"
#include "command/fail.h"
#include "json/value.h"
#include "model/document.h"

namespace command {

// Runs the body of `command` (the envelope's `command` object) on `document`.
// An unregistered type answers "unsupported_command", "unknown command {type}".
Outcome apply_command_body(model::Document& document, const json::Value& command, std::string_view command_id,
                           DeliveryCache* delivery_cache);

}  // namespace command
