#pragma once
// The chord-playback settings in force for a document: its own when it has
// them, else the defaults, switched on where no chordal instrument already
// plays notes.

#include <string_view>

#include "model/document.h"
#include "model/playback_settings.h"

namespace chord_playback {

ChordPlayback effective(const model::Document& document);

// The defaults' `enabled` for a document with readable chord symbols and no
// settings of its own: true unless an instrument that plays chords itself
// sounds a note.
bool enabled_by_default(const model::Document& document);

// The lower-cased name holds "piano", "organ", "guitar", "electric_bass",
// "harp", "vibraphone" or "marimba".
bool is_chordal_instrument(std::string_view name);

}  // namespace chord_playback
