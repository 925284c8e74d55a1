#pragma once
// The details of a chord symbol that lost its place: what a proofreading item
// keeps so that the user can put it back by hand.

#include "json/value.h"
#include "model/chord_lookups.h"

namespace paste {

// {chord_id, last_contents: {measure_id, onset, staff_id, text},
//  reason: "no_event_at_its_time"}
json::Value orphan_chord_detail(const model::ChordPlacement& placement);

}  // namespace paste
