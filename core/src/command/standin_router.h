#pragma once
// TEMPORARY stand-in for the dispatch road's command body wrapper, so that
// the router's composite routes link and can be tested; the road's own
// declaration replaces this file when it lands.

#include <string_view>

#include "command/dispatch_context.h"
#include "command/fail.h"
#include "json/value.h"
#include "model/document.h"

namespace command {

// Stand-in: runs `apply_command_body` and keeps the document's
// saved_revision as it was.
Outcome apply_command_with_delivery_cache(model::Document& document, const json::Value& command,
                                          std::string_view command_id, DeliveryCache* delivery_cache);

}  // namespace command
