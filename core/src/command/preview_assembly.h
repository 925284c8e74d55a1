#pragma once
// The preview answer of a command on the generic road and the preview record
// that keeps its candidate for a later "apply_preview".

#include <expected>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "command/fail.h"
#include "command/road_candidate.h"
#include "json/value.h"
#include "model/document.h"

namespace command {

inline constexpr std::uint64_t kPreviewLifetimeMs = 1800000;

// The rows a preview builder describes the changes with.
struct PreviewRows {
  std::vector<json::Value> rows;
  // {"movement_ids", "layout_ids", "object_ids"}; null leaves all three empty.
  json::Value scope;
  bool had_changes = false;
  std::vector<json::Value> batch_rows;
};

using PreviewBuilder = std::function<std::expected<PreviewRows, Fail>(
    const model::Document& document, const model::Document& candidate, const json::Value& command,
    const std::vector<std::string>& affected_ids)>;

// Owners of a command type register how its preview is described; a type
// without a builder gets no rows.
void register_preview_builder(std::string type, PreviewBuilder builder);

// "preview_{command_id}".
std::string preview_key(std::string_view command_id);

// The preview answer; keeps, replaces or (for a no-op body) removes the
// document's record under the command's preview key.
json::Value assemble_preview(model::Document& document, RoadCandidate road, const RoadCall& call,
                             std::string_view command_digest);

// A body that answered "preview" in apply mode: the answer and a record
// without rows.
json::Value keep_body_preview(model::Document& document, RoadCandidate road, const RoadCall& call,
                              std::string_view command_digest);

}  // namespace command
