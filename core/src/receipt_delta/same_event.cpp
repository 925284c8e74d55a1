#include "receipt_delta/same_event.h"

#include "model/events_json.h"
#include "receipt_delta/json_form.h"

namespace receipt_delta {

bool same_event(const model::SharedEvent& before, const model::SharedEvent& after) {
  if (same_storage(before, after) || *before == *after) return true;
  // An event without a JSON form cannot be shown unchanged.
  auto b = json_form(*before);
  auto a = json_form(*after);
  return b && a && *b == *a;
}

}  // namespace receipt_delta
