#pragma once
// Tie pitch lists follow pitch edits: a tie that connects only some pitches
// of a chord lists them in `tie_pitches`, and after rows change pitch the
// list must name the same rows under their new pitches.

#include "command/pitch_row.h"
#include "model/document.h"

namespace command {

// Rewrites each listed pitch that one of the tie's two notes holds in a
// changed row (the first row with that pitch counts; the from-note before
// the to-note), dropping repeats. Lists that come out equal are left alone;
// every new list is computed before any is written.
void retie_pitch_rows(model::Document& doc, const PitchChangeMap& changes);

}  // namespace command
