#include "command/preview_assembly.h"

#include <map>
#include <mutex>
#include <optional>
#include <utility>

#include "command/result.h"
#include "command/seams/preview_locations.h"
#include "command/held_candidate.h"

namespace command {
namespace {

std::mutex builders_mutex;
std::map<std::string, PreviewBuilder, std::less<>>& builders() {
  static std::map<std::string, PreviewBuilder, std::less<>> table;
  return table;
}

PreviewBuilder builder_for(std::string_view type) {
  std::lock_guard lock(builders_mutex);
  auto it = builders().find(type);
  return it == builders().end() ? PreviewBuilder{} : it->second;
}

json::Value full_scope(const json::Value& scope) {
  json::Object out;
  for (std::string_view key : {"movement_ids", "layout_ids", "object_ids"}) {
    const json::Value* ids = scope.is_object() ? scope.get(key) : nullptr;
    out.insert_or_assign(std::string(key), ids && ids->is_array() ? *ids : json::Value(json::Array{}));
  }
  return json::Value(std::move(out));
}

std::vector<std::string> answer_choices(const json::Value& answer) {
  std::vector<std::string> ids;
  const json::Value* choices = answer.get("choices");
  if (!choices || !choices->is_array()) return ids;
  for (const auto& choice : choices->as_array()) {
    if (choice.is_string())
      ids.push_back(choice.as_string());
    else if (const json::Value* id = choice.is_object() ? choice.get("id") : nullptr; id && id->is_string())
      ids.push_back(id->as_string());
  }
  return ids;
}

void keep_record(model::Document& document, RoadCandidate& road, const RoadCall& call, std::string_view command_digest,
                 const json::Value& answer, PreviewRows rows) {
  model::pending::PreviewRecord record(held_candidate(road.candidate), model::preview_monotonic_ms(),
                                       kPreviewLifetimeMs);
  record.document_id = document.document_id;
  record.command_id = call.facts.command_id;
  record.base_revision = call.facts.base_revision;
  record.command_digest = std::string(command_digest);
  record.issues = road.issues;
  record.had_changes = rows.had_changes;
  record.scope = full_scope(rows.scope);
  record.changes = std::move(rows.rows);
  record.choices = answer_choices(answer);
  record.affected_ids = road.affected_ids;
  record.batch_rows = std::move(rows.batch_rows);
  document.previews.insert_or_assign(preview_key(call.facts.command_id), std::move(record));
}

}  // namespace

void register_preview_builder(std::string type, PreviewBuilder builder) {
  std::lock_guard lock(builders_mutex);
  builders().insert_or_assign(std::move(type), std::move(builder));
}

std::string preview_key(std::string_view command_id) { return "preview_" + std::string(command_id); }

json::Value assemble_preview(model::Document& document, RoadCandidate road, const RoadCall& call,
                             std::string_view command_digest) {
  const auto& facts = call.facts;
  json::Value answer =
      result_ok(facts.command_id, "preview", facts.base_revision, call.current_revision, road.affected_ids);
  auto& members = answer.as_object();
  if (road.policy_name) members.insert_or_assign("policy_name", json::Value(*road.policy_name));
  if (road.skipped)
    members.insert_or_assign("skipped", json::Value(json::Array(road.skipped->begin(), road.skipped->end())));
  if (!road.issues.empty())
    members.insert_or_assign("issues", json::Value(json::Array(road.issues.begin(), road.issues.end())));
  if (!road.exceptions.empty())
    members.insert_or_assign("exceptions", json::Value(json::Array(road.exceptions.begin(), road.exceptions.end())));

  PreviewRows rows;
  if (PreviewBuilder builder = builder_for(facts.type)) {
    auto built = builder(document, road.candidate, call.command, road.affected_ids);
    if (!built)
      return fail_result(std::move(built.error()), facts.command_id, facts.base_revision, call.current_revision);
    rows = std::move(*built);
  }
  if (auto unplaced = enrich_preview_locations(rows.rows, document, road.candidate); !unplaced.empty())
    return preview_location_refusal(answer, facts.command_id, facts.base_revision, call.current_revision, unplaced);
  if (rows.had_changes)
    members.insert_or_assign("changes", json::Value(json::Array(rows.rows.begin(), rows.rows.end())));

  if (road.body_status == "no_op") {
    document.previews.erase(preview_key(facts.command_id));
    members.insert_or_assign("status", json::Value("no_op"));
    members.erase("preview_token");
    members.erase("creative_candidate");
    return answer;
  }
  keep_record(document, road, call, command_digest, answer, std::move(rows));
  if (facts.mode == "preview") document.preview_set.insert(facts.command_id);
  return answer;
}

json::Value keep_body_preview(model::Document& document, RoadCandidate road, const RoadCall& call,
                              std::string_view command_digest) {
  const auto& facts = call.facts;
  json::Value answer =
      result_ok(facts.command_id, "preview", facts.base_revision, call.current_revision, road.affected_ids);
  keep_record(document, road, call, command_digest, answer, PreviewRows{});
  return answer;
}

}  // namespace command
