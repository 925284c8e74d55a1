#pragma once
// Stand-in for the engraving style options, which are not built yet.

#include <expected>
#include <string>
#include <vector>

#include "command/route_table.h"
#include "json/value.h"
#include "model/document.h"

namespace engraving_options {

// Stand-in: refuses with "unknown command set_style_layers".
std::expected<std::vector<std::string>, command::CodeMessage> set_layers(model::Document& document,
                                                                         const json::Value& command);
// Stand-in: refuses with "unknown command set_engraving_tokens".
std::expected<bool, command::CodeMessage> set_tokens(model::Document& document, const json::Value& command);

}  // namespace engraving_options
