#include "persist/ties_delta.h"

namespace persist {

std::optional<TiesDelta>& ties_delta_slot() {
  thread_local std::optional<TiesDelta> slot;
  return slot;
}

}  // namespace persist
