#pragma once
// TEMPORARY stand-ins for functions other branches build (the body router and
// the small road helpers). Deleted when those branches land.

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "command/dispatch_context.h"
#include "command/fail.h"
#include "json/value.h"
#include "model/document.h"

namespace command {

// Stand-in registry behind apply_command_body: a body per command type.
using CommandBody = std::function<Outcome(model::Document&, const json::Value&, std::string_view)>;
void register_command_body(std::string type, CommandBody body);
void clear_command_bodies();

// Stand-in: no chord needs settling.
std::vector<std::string> chord_seam(const model::Document& before, model::Document& candidate);

// Appends each id not yet in `ids`.
void extend_unique(std::vector<std::string>& ids, const std::vector<std::string>& more);

// Stand-in: no pin position is known.
std::optional<json::Value> pin_last_known(const model::Document& document, std::string_view object_id);

// A copy of the candidate for a preview record, without preview records of its own.
model::Document held_candidate(const model::Document& candidate);

}  // namespace command

namespace paste {

// Stand-in: no pin is retired; the ids of the pins retired otherwise.
std::vector<std::string> retire_pins_gone_since(const model::Document& before, model::Document& candidate);

}  // namespace paste
