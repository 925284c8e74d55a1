#pragma once
// The end of the generic road for a command that is not previewed: a no-op
// answer, a selection-only commit, or the candidate becoming the working
// document at the next revision. The answer is stored as the receipt.

#include <cstdint>
#include <string_view>

#include "command/road_candidate.h"
#include "json/value.h"
#include "model/document.h"

namespace command {

// 2^53 - 2: the last revision that may still advance, so every revision
// stays an exact JSON number.
inline constexpr std::uint64_t kLastAdvancingRevision = 9007199254740990ULL;

json::Value commit_applied(model::Document& document, RoadCandidate road, const RoadCall& call,
                           const json::Value& envelope, std::string_view command_digest);

}  // namespace command
