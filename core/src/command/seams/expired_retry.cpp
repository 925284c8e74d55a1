#include "command/seams/expired_retry.h"

namespace history {

// Stand-in with the tombstone rule, so that compacted ids are refused before
// the history's own check replaces it.
std::optional<RetryRefusal> expired_retry(const model::Document& document, std::string_view command_id,
                                          std::string_view command_digest) {
  const auto& tombstones = document.history.tombstones;
  auto tomb = tombstones.find(std::string(command_id));
  if (tomb == tombstones.end()) return std::nullopt;
  if (tomb->second == command_digest)
    return RetryRefusal{"history_expired", "command receipt expired at an explicit checkpoint; it cannot be replayed"};
  return RetryRefusal{"command_id_collision", "expired command id reused with a different payload"};
}

}  // namespace history
