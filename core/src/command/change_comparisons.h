#pragma once
// Two quick answers to "what did this change touch", for callers that need
// less than the receipt's record-by-record lists: the events that differ, and
// the top-level members of a JSON object that differ.

#include <string>
#include <vector>

#include "json/value.h"
#include "model/document.h"

namespace command {

// Changed and new events in the order of `after`, then deleted events in the
// order of `before`; unsorted, repeats kept.
std::vector<std::string> changed_event_ids(const model::Document& before, const model::Document& after);

// The differing member names, byte-sorted and joined with ", ";
// "proofreading_items" is shown with the codes on each side.
std::string differing_top_level_keys(const json::Value& first, const json::Value& second);

}  // namespace command
