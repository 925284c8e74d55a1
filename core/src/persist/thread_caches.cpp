#include "persist/thread_caches.h"

#include "model/event_index.h"
#include "persist/events_checked.h"
#include "persist/schema_stage.h"
#include "persist/ties.h"
#include "persist/ties_delta.h"

namespace persist {

void clear_thread_caches() {
  events_checked_slot().reset();
  ties_delta_slot().reset();
  forget_ties_snapshot();
  forget_thread_schema_memo();
  model::forget_event_indexes();
}

}  // namespace persist
