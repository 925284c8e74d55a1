#pragma once
// A guitar technique (a bend, say) carried by one event of the score.

#include <cstdint>
#include <string>

namespace guitar {

struct GuitarTechnique {
  std::string id;
  std::string kind;
  std::string event_id;
  std::uint8_t bend_semitones = 0;

  friend bool operator==(const GuitarTechnique&, const GuitarTechnique&) = default;
};

}  // namespace guitar
