// Placeholder until the tuplet rules land: every document passes.
#include "persist/tuplets.h"

namespace persist {

Check validate_tuplets(const model::Document&) { return {}; }
Check validate_tuplets_in(const model::Document&, const IdSet&) { return {}; }

}  // namespace persist
