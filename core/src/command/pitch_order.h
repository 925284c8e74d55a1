#pragma once
// A strict order on spelled pitches that agrees with their equality (step
// text, octave, alteration by value), for sets and maps of pitches.

#include "pitch/pitch.h"

namespace command {

struct PitchLess {
  bool operator()(const pitch::Pitch& a, const pitch::Pitch& b) const {
    if (a.step != b.step) return a.step < b.step;
    if (a.octave != b.octave) return a.octave < b.octave;
    return a.alter < b.alter;
  }
};

}  // namespace command
