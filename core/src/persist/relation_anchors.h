#pragma once
// Ties, slurs and glissandos join two different events of the document.

#include <string>
#include <string_view>

#include "persist/id_set.h"

namespace persist {

inline bool relation_anchors_hold(std::string_view from, std::string_view to, const IdSet& event_ids) {
  return from != to && contains(event_ids, from) && contains(event_ids, to);
}

// "relation {id} has a missing or identical event anchor".
std::string relation_anchor_message(std::string_view relation_id);

}  // namespace persist
