// Stand-in until the sound subsystem lands: it has no carriers to migrate
// yet, so every document is left exactly as it was read.
#include "persist/seams/default_carriers.h"

namespace sound_map {

void migrate_default_carriers(model::Document&) {}

}  // namespace sound_map
