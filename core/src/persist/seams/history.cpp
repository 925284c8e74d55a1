// Stand-in until the history subsystem fills it: every document passes.
#include "persist/seams/history.h"

namespace history {

std::expected<void, MetadataFault> validate_sql_metadata(const model::Document&, const schema::ContractSchema&) {
  return {};
}

}  // namespace history
