#include "command/seams/note_commands.h"

namespace command {

Outcome transpose_events(model::Document&, const json::Value&) {
  return fail("unsupported_command", "unknown command transpose_events");
}

}  // namespace command

namespace transpose {

pitch::Pitch semitone_spelling(const pitch::Pitch& pitch) { return pitch; }

}  // namespace transpose
