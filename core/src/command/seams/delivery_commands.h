#pragma once
// Stand-in for the export road's delivery command, which is not built yet.

#include <string_view>

#include "command/dispatch_context.h"
#include "command/fail.h"
#include "json/value.h"
#include "model/document.h"

namespace command {

// Stand-in: refuses as an unbuilt route, "unknown command {type}".
Outcome deliver_cmd(model::Document& document, const json::Value& command, std::string_view directory,
                    DeliveryCache* delivery_cache);

// True when the text holds '/' or '\' or starts with '~'.
bool is_filesystem_path(std::string_view text);

}  // namespace command
