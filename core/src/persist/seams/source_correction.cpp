// Stand-in until the source-correction subsystem fills it: every document passes.
#include "persist/seams/source_correction.h"

namespace source_correction {

persist::Check validate(const model::Document&, const schema::ContractSchema&) { return {}; }

}  // namespace source_correction
