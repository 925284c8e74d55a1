#pragma once
// Stand-in for the chord-inversion naming of the harmony text, not built yet.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "pitch/pitch.h"

namespace chord_inversion {

struct Name {
  std::optional<std::uint32_t> position;
  std::vector<std::string> notes;
};

// Stand-in: names no position and no notes.
Name name(const std::vector<pitch::Pitch>& pitches);

}  // namespace chord_inversion
