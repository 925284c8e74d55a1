#pragma once
// The "set_pitch" command: one pitch row, and every row tied to it, gets a
// new spelled pitch; tie pitch lists and tablature frets follow.
//
// Fields: "pitch_id" (a pitch reference, "n12_p0") and "pitch" (the JSON
// form of `pitch::Pitch`). Changes `doc` in place; a failure after the first
// change leaves the copy for the caller to drop.

#include "command/fail.h"
#include "json/value.h"
#include "model/document.h"

namespace command {

Outcome set_pitch(model::Document& doc, const json::Value& command);

}  // namespace command
