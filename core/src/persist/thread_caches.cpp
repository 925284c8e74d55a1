#include "persist/thread_caches.h"

#include "persist/events_checked.h"
#include "persist/schema_stage.h"
#include "persist/ties_delta.h"

namespace persist {

void clear_thread_caches() {
  events_checked_slot().reset();
  // Without a delta the tie check cannot take its delta path, and its
  // snapshot matches only the very events table it was taken of.
  ties_delta_slot().reset();
  forget_thread_schema_memo();
}

}  // namespace persist
