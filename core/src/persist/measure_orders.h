#pragma once
// Bar orders must be unique within each timing track (and among the bars no
// track lists): a bar is keyed by the track that lists it (the last such
// track in document order) and its order.

#include <string>
#include <vector>

#include "model/document.h"

namespace persist {

// Bars whose key an earlier bar already took, in document order; only the
// first when `first_only`.
std::vector<const model::Measure*> duplicate_measure_orders(const model::Document& doc, bool first_only);

// "duplicate measure order {order}".
std::string duplicate_measure_order_message(const model::Measure& bar);

}  // namespace persist
