#pragma once
// Stand-ins for placing preview rows in the score, which the preview-row
// builders' subsystem provides; every row counts as placed.

#include <cstdint>
#include <string_view>
#include <vector>

#include "json/value.h"
#include "model/document.h"

namespace command {

// Stand-in: adds no location and leaves no row unplaced; the unplaced rows.
std::vector<json::Value> enrich_preview_locations(std::vector<json::Value>& rows, const model::Document& document,
                                                  const model::Document& candidate);

// Stand-in: the refusal of a preview whose rows could not all be placed.
json::Value preview_location_refusal(const json::Value& result, std::string_view command_id,
                                     std::uint64_t base_revision, std::uint64_t current_revision,
                                     const std::vector<json::Value>& unplaced);

}  // namespace command
