#pragma once
// Healing the font digest of style records converted from legacy history.

#include "model/styles.h"

namespace style_store {

// Stand-in: leaves the record unchanged until the engraving subsystem
// supplies the digest of the default music-font theme to heal towards.
void heal_font_digest(model::StyleRecord& record);

}  // namespace style_store
