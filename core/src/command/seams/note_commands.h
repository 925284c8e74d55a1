#pragma once
// Stand-ins for note commands and spelling helpers not built yet.

#include "command/fail.h"
#include "json/value.h"
#include "model/document.h"
#include "pitch/pitch.h"

namespace command {

// Stand-in: refuses with "unknown command transpose_events".
Outcome transpose_events(model::Document& document, const json::Value& command);

}  // namespace command

namespace transpose {

// Stand-in: the pitch as it is.
pitch::Pitch semitone_spelling(const pitch::Pitch& pitch);

}  // namespace transpose
