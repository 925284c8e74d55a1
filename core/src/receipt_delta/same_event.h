#pragma once
// Whether an event came through a change unchanged: the very same shared
// record, an equal record, or a record whose JSON form is identical. JSON is
// written only when the cheaper tests fail.

#include "model/events_table.h"

namespace receipt_delta {

bool same_event(const model::SharedEvent& before, const model::SharedEvent& after);

}  // namespace receipt_delta
