#pragma once
// Router routes that build a whole new version of the document and put it in
// place of the working one, or change it in place and then decide whether
// anything really moved; and the restores of a passage and of a named version.

#include <cstdint>

#include "command/fail.h"
#include "command/route_table.h"
#include "json/value.h"
#include "model/document.h"

namespace command {

Outcome idea_sketch(model::Document& document, const json::Value& command);
Outcome level_passage(model::Document& document, const json::Value& command);
Outcome creative_variation(model::Document& document, const json::Value& command);
Outcome set_harp_pedals(model::Document& document, const json::Value& command);
Outcome apply_harp_pedaling(model::Document& document, const json::Value& command);
Outcome restore_passage_original(model::Document& document, const json::Value& command);
Outcome restore_named_version(model::Document& document, const json::Value& command);
Outcome apply_mockup_import(model::Document& document, const json::Value& command);
Outcome bootstrap_first_light(model::Document& document);

// The decision that a creative variation records for its first new passage
// alternative, or null when there is none or the selection is empty.
json::Value variation_decision(const model::Document& document, const model::Document& candidate,
                               std::string_view text, const std::vector<std::string>& selection,
                               const std::vector<std::string>& labels);

}  // namespace command
