#include "command/seams/decision_targets.h"

namespace command {

void mark_deleted_decision_targets(const model::Document&, model::Document&, std::uint64_t) {}

}  // namespace command
