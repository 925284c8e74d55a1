#pragma once
// The kinds of playing technique a technique marking names.

#include <cstdint>

namespace techniques {

enum class TechniqueKind : std::uint8_t {
  UpBow,
  DownBow,
  Harmonic,
  ArtificialHarmonic,
  OpenString,
  Stopped,
  SnapPizzicato,
  LeftHandPizzicato,
  Pizzicato,
  Arco,
  Fingering,
  StringNumber,
  LaissezVibrer,
};

}  // namespace techniques
