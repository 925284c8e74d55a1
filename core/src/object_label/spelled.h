#pragma once
// The spelled label of a pitch: step letter, accidental, octave (C♯4, B♭3).

#include <string>

#include "pitch/pitch.h"

namespace object_label {

// Whole alterations of ±1 and ±2 use the accidental signs, others are written
// in parentheses with their sign, (+3); fractions as (1/2).
std::string spelled(const pitch::Pitch& pitch);

}  // namespace object_label
