#include "command/seams/expired_retry.h"

namespace history {

// Stand-in: nothing has expired.
std::optional<RetryRefusal> expired_retry(const model::Document&, std::string_view, std::string_view) {
  return std::nullopt;
}

}  // namespace history
