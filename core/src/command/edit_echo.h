#pragma once
// The edit echo: a short playback plan of the notes whose pitches an applied
// pitch edit changed, handed to the application with the answer.

#include <cstdint>
#include <optional>
#include <string_view>

#include "json/value.h"
#include "model/document.h"

namespace command {

// The echo of the last dispatch on this thread.
extern thread_local std::optional<json::Value> EDIT_ECHO;
// Events the echo walks looked at on this thread, over its life.
extern thread_local std::uint64_t ECHO_EVENTS_VISITED;

std::uint64_t edit_echo_events_visited();

// The command types whose applied edits are echoed.
bool echoes_pitch_edit(std::string_view command_type);

// From the live document before the command, the working copy after it, the
// result and the envelope. Nothing when no pitch changed, or when more than
// 8 attacks would sound.
std::optional<json::Value> build_edit_echo(const model::Document& before, const model::Document& after,
                                           const json::Value& result, const json::Value& envelope);

// The dispatch's part: the echo of an applied command of mode "apply" and an
// echoed type goes into EDIT_ECHO; anything else leaves the slot empty.
void settle_edit_echo(const model::Document& before, const model::Document& after, const json::Value& result,
                      const json::Value& envelope);

}  // namespace command
