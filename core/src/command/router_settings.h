#pragma once
// Small setting commands the router carries out itself. Every check comes
// before the one change each makes.

#include "command/fail.h"
#include "json/value.h"
#include "model/document.h"

namespace command {

Outcome set_title(model::Document& document, const json::Value& command);
Outcome set_composer(model::Document& document, const json::Value& command);
Outcome set_layout_offset(model::Document& document, const json::Value& command);
Outcome set_chord_playback(model::Document& document, const json::Value& command);
Outcome set_style_layers(model::Document& document, const json::Value& command);
Outcome set_engraving_tokens(model::Document& document, const json::Value& command);

// After a successful "transpose_events": a transposition by exactly one
// chromatic semitone re-spells every pitch of the affected events.
void respell_after_semitone_transpose(model::Document& document, const json::Value& command,
                                      const Applied& transposed);

}  // namespace command
