#pragma once
// The original Standard MIDI File of a retained MIDI take, checked against
// its digest.

#include <cstdint>
#include <expected>
#include <string>
#include <vector>

#include "model/midi_take.h"

namespace midi {

std::expected<std::vector<std::uint8_t>, std::string> original_smf(const MidiSourceTake& take);

}  // namespace midi
