#pragma once
// Stand-in for the playback sound map, which is not built yet.

#include <cstdint>

#include "model/ensemble.h"

namespace sound_map {

struct Sound {
  std::uint8_t gm_program = 0;  // General MIDI program, 0 to 127
};

// Stand-in: every instrument sounds General MIDI program 0.
Sound resolve(const model::Instrument& instrument);

}  // namespace sound_map
