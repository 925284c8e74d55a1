#pragma once
// Chord symbols after an edit: those whose anchor still holds stay, those that
// lost it are re-homed at the place they had, and those that cannot be placed
// are removed and filed as "orphan_chord_symbol" proofreading items.

#include <string>
#include <vector>

#include "model/document.h"

namespace command {

// Returns the ids of the chord symbols removed from `after`: first those
// without a placement, then those that re-homing could not place.
std::vector<std::string> chord_seam(const model::Document& before, model::Document& after);

}  // namespace command
