#pragma once
// How other parts of the core learn what a command would change: the command
// runs in preview mode on the given document, exactly like a preview the
// shell sends (a kept preview included).

#include <string_view>

#include "json/value.h"
#include "model/document.h"
#include "schema/contract.h"

namespace command {

// The answer of the road for an envelope with mode "preview", the document's
// id and its current revision as base revision.
json::Value preview(model::Document& document, std::string_view command_id, json::Value command,
                    const schema::ContractSchema& schema);

}  // namespace command
