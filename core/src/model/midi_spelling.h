#pragma once
// Spelling MIDI key numbers as written pitches: sharps by default, flats for
// the black keys in a flat key. Key 60 is C4; key 0 is C-1.

#include <cstdint>

#include "pitch/pitch.h"

namespace midi {

pitch::Pitch midi_to_pitch(std::uint8_t key);
// `fifths` counts the key signature, negative for flats.
pitch::Pitch midi_to_pitch_in_key(std::uint8_t key, std::int8_t fifths);

}  // namespace midi
