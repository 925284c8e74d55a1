#pragma once
// The pitches an event shows in a layout: written for the layout's
// transposition, with the octave line in force on its display staff applied.

#include <string_view>
#include <vector>

#include "model/document.h"
#include "pitch/pitch.h"

namespace engraving {

// Never fails: a transposition that cannot be computed shows the event's own
// pitches; a pitchless event shows its unpitched display position, if any.
std::vector<pitch::Pitch> display_pitches(const model::Document& document, std::string_view layout_id,
                                          const model::Event& event);

}  // namespace engraving
