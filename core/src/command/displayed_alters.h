#pragma once
// The accidental display records with the alteration of the pitch each one
// refers to, taken before and after a pitch-changing command so that records
// whose pitch changed its alteration can be dropped.

#include <optional>
#include <utility>
#include <vector>

#include "model/document.h"
#include "rational/rational.h"

namespace command {

// One entry per record, in table order; none when the event or the pitch row
// does not exist.
using DisplayedAlter = std::pair<model::AccidentalDisplay, std::optional<rational::Rational>>;

std::vector<DisplayedAlter> displayed_alters(const model::Document& document);

}  // namespace command
