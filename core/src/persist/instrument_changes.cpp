// Placeholder until the instrument-change rules land: every document passes.
#include "persist/instrument_changes.h"

namespace persist {

Check validate_instrument_changes(const model::Document&) { return {}; }

}  // namespace persist
