#pragma once
// The music fonts an engraving profile may draw with. The order is part of
// each theme's identity: metric tables and fingerprints use the index.

#include <cstdint>

namespace font_theme {

enum class MusicFontTheme : std::uint8_t { Bravura, Leland, Petaluma, FinaleMaestro };

}  // namespace font_theme
