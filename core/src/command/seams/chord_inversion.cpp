#include "command/seams/chord_inversion.h"

namespace chord_inversion {

Name name(const std::vector<pitch::Pitch>& /*pitches*/) { return Name{}; }

}  // namespace chord_inversion
