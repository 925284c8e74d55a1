#pragma once
// Routes that run a list of child commands on one working document.

#include <span>
#include <string_view>

#include "command/fail.h"
#include "json/value.h"
#include "model/document.h"

namespace command {

// How many children a "command_batch" may hold: 4096 when every child is
// "set_lyric", or every child is "set_marking"; 1024 when every child is
// "set_break", or every child is "set_page_setup"; else 32.
std::size_t command_batch_cap(std::span<const json::Value> children);

// Runs the children in order as "{command_id}_{position}" (from 1). The
// first failure is returned; a status other than "applied" or "no_op" stops
// the run with "unsupported_command" and `review_message` (whose {} is the
// position). The result is "applied" with the ids seen, each once, or
// "no_op" when there are none.
Outcome run_steps(model::Document& document, std::span<const json::Value> children, std::string_view command_id,
                  std::string_view review_message);

Outcome command_batch(model::Document& document, const json::Value& command, std::string_view command_id);
Outcome apply_marking_proposals(model::Document& document, const json::Value& command,
                                std::string_view command_id);
Outcome convert_cue(model::Document& document, const json::Value& command, std::string_view command_id);
Outcome score_doctor_apply(model::Document& document, const json::Value& command, std::string_view command_id);
Outcome ready_for_players_apply(model::Document& document, const json::Value& command,
                                std::string_view command_id);
Outcome orchestrate_by_precedent(model::Document& document, const json::Value& command,
                                 std::string_view command_id);
// "bring_in_accept_alternative" and "bring_in_resolve_group".
Outcome bring_in_accept(model::Document& document, const json::Value& command);
Outcome add_chord_symbols_from_harmony(model::Document& document, const json::Value& command);

}  // namespace command
