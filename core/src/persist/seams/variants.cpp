// Stand-in until the variants subsystem fills it: every document passes.
#include "persist/seams/variants.h"

namespace variants {

persist::Check validate(const model::Document&) { return {}; }

}  // namespace variants
