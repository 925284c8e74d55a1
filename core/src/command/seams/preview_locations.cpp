#include "command/seams/preview_locations.h"

#include <fmt/format.h>

#include "command/result.h"

namespace command {

std::vector<json::Value> enrich_preview_locations(std::vector<json::Value>&, const model::Document&,
                                                  const model::Document&) {
  return {};
}

json::Value preview_location_refusal(const json::Value&, std::string_view command_id, std::uint64_t base_revision,
                                     std::uint64_t current_revision, const std::vector<json::Value>& unplaced) {
  return result_err(command_id, "rejected", base_revision, current_revision, "invalid_relation",
                    fmt::format("{} preview rows have no location", unplaced.size()));
}

}  // namespace command
