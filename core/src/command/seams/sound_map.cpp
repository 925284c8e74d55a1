#include "command/seams/sound_map.h"

namespace sound_map {

Sound resolve(const model::Instrument& /*instrument*/) { return Sound{}; }

}  // namespace sound_map
