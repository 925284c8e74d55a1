#pragma once
// The repair on reading for ties between two unpitched notes that show
// different drum-kit pieces: such a tie cannot be kept, so it is dropped and
// the loss is written into the document's import report.

#include <cstddef>

#include "model/document.h"

namespace persist {

// Drops every broken tie and records them in the "degraded_ties" row;
// answers how many ties were broken (0: the document is unchanged).
std::size_t repair_kit_piece_ties(model::Document& document);

}  // namespace persist
