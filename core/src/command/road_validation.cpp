// The checks a settled candidate passes before it is previewed or committed,
// and the values the answer reports about it.
#include <fmt/format.h>
#include <fmt/ranges.h>

#include <algorithm>
#include <unordered_set>
#include <utility>

#include "command/road_candidate.h"
#include "command/seams/promise_checks.h"
#include "command/seams/variant_values.h"
#include "model/grace_validation.h"
#include "model/reports_json.h"
#include "model/tablature.h"
#include "model/timing_validation.h"
#include "persist/clean_twin.h"
#include "persist/seams/linked_passages.h"
#include "persist/seams/variants.h"
#include "persist/validate.h"
#include "records/api.h"
#include "schema/canonical.h"

namespace command {
namespace {

constexpr std::string_view kUnsupportedPrefix = "unsupported_construct:";

bool skips_delta_check(std::string_view type) {
  return type == "filter_selection" || type == "select_passage" || type == "select_objects" ||
         type == "select_events" || type == "select_phrase";
}

// Promises that are new in the candidate or differ from the working document's.
std::expected<void, std::string> check_protected_material(const model::Document& document,
                                                          const model::Document& candidate) {
  // By canonical text, so that many promises sharing an id stay linear.
  std::unordered_set<std::string> held;
  for (const auto& value : document.promises) held.insert(schema::canonical_json(value));
  std::optional<promises::DocumentMaterial> material;
  for (const auto& value : candidate.promises) {
    if (held.contains(schema::canonical_json(value))) continue;
    const promises::Promise promise = promises::Promise::read(value);
    if (promise.released) continue;
    if (!material) material = promises::DocumentMaterial::of(candidate);
    auto gone = promises::Promise::deleted_material(promise, *material);
    if (!gone.empty())
      return std::unexpected(
          fmt::format("promise {} protects material that does not resolve: {}", promise.id, fmt::join(gone, ", ")));
  }
  return {};
}

json::Value delta_issues(const model::Document& candidate, const schema::ContractSchema& schema,
                         const std::string& message) {
  json::Array issues;
  for (const auto& issue : persist::validate_candidate_all(candidate, schema))
    issues.push_back(persist::ValidationIssue::to_json(issue));
  if (issues.empty())
    issues.emplace_back(json::Object{{"code", json::Value("invalid_relation")},
                                     {"message", json::Value(message)},
                                     {"object_ids", json::Value(json::Array{})}});
  return json::Value(std::move(issues));
}

json::Value promise_item(const promises::Promise& promise, const promises::ValidationAnswer& answer) {
  std::string_view code = "promise_preserved", validation = "preserved";
  std::string message = "preserved by the reviewed candidate";
  bool blocks = false;
  switch (answer.validation) {
    case promises::Validation::Preserved:
      break;
    case promises::Validation::Violated:
      code = "blocked_promise", validation = "violated", message = answer.text, blocks = true;
      break;
    case promises::Validation::CannotVerify:
      code = "blocked_promise", validation = "cannot_verify", message = answer.text, blocks = true;
      break;
    case promises::Validation::Released:
      validation = "released", message = "released";
      break;
  }
  model::ProofreadingItem item{std::string(code),
                               {{"promise_id", json::Value(promise.id)},
                                {"validation", json::Value(validation)},
                                {"message", json::Value(message)},
                                {"blocks_apply", json::Value(blocks)}}};
  return records::to_value(item);
}

bool selection_is_empty(const model::Document& candidate) {
  return candidate.caret_marks.empty() && !candidate.selection;
}

}  // namespace

std::string_view timing_refusal_code(std::string_view text) {
  return text.size() > 21 && text.starts_with(kUnsupportedPrefix) ? "unsupported_construct" : "invalid_relation";
}

std::expected<void, json::Value> validate_settled(const model::Document& document, RoadCandidate& road,
                                                  const RoadCall& call, const schema::ContractSchema& schema,
                                                  bool remember_clean) {
  const std::string& type = call.facts.type;
  model::Document& candidate = road.candidate;

  if (auto timing = model::validate_timing_tracks(candidate); !timing) {
    return std::unexpected(road_refusal(call, timing_refusal_code(timing.error()), timing.error()));
  }
  if (auto graces = zudadava::validate_graces(candidate); !graces)
    return std::unexpected(road_refusal(call, "invalid_relation", graces.error()));

  if (!call.previewed && !skips_delta_check(type)) {
    auto delta = persist::validate_candidate_delta(document, candidate, schema);
    if (!delta) {
      json::Value answer = road_refusal(call, "invalid_relation", delta.error());
      answer.as_object().insert_or_assign("issues", delta_issues(candidate, schema, delta.error()));
      return std::unexpected(std::move(answer));
    }
    if (*delta && remember_clean) persist::remember_clean_candidate(candidate, schema);
  }
  if (type != "restore_named_version" && type != "restore_scoped_version")
    if (auto fault = model::validate_tab_transition(candidate, document))
      return std::unexpected(road_refusal(call, "invalid_relation", *fault));
  if (auto protectedness = check_protected_material(document, candidate); !protectedness)
    return std::unexpected(road_refusal(call, "invalid_relation", protectedness.error()));
  if (auto linked = linked_passages::validate(candidate); !linked)
    return std::unexpected(road_refusal(call, "invalid_relation", linked.error()));
  if (auto variants = variants::validate(candidate); !variants)
    return std::unexpected(road_refusal(call, "invalid_relation", variants.error()));
  if (!call.previewed && type != "release_promise") {
    auto blocked = promises::gate(document.promises, candidate);
    if (!blocked.empty())
      return std::unexpected(road_refusal(
          call, "invalid_relation", fmt::format("promise(s) violated or unverifiable: {}", fmt::join(blocked, ", "))));
  }
  return {};
}

void collect_for_answer(const model::Document& document, RoadCandidate& road, const RoadCall& call) {
  model::Document& candidate = road.candidate;
  for (const auto& item : candidate.proofreading_items) road.issues.push_back(records::to_value(item));
  if (call.facts.mode == "preview") {
    for (const auto& value : document.promises) {
      const promises::Promise promise = promises::Promise::read(value);
      if (promise.released) continue;
      road.issues.push_back(promise_item(promise, promises::validate_before(promise, candidate)));
    }
  }
  for (const auto& position : candidate.tab_positions)
    if (auto fault = model::tab_position_fault(candidate, position))
      road.issues.push_back(records::to_value(model::ProofreadingItem{
          "tab_position_fault", {{"message", json::Value(*fault)}, {"tab_position_id", json::Value(position.id)}}}));
  if (call.facts.type == "filter_selection" && selection_is_empty(candidate))
    road.issues.emplace_back(json::Object{{"code", json::Value("filter_matched_nothing")}});

  candidate.retain_live_selection_objects();
  road.exceptions = candidate.bulk_transform_exceptions;
  for (const auto& result : candidate.batch_import_results)
    road.per_document_results.push_back(records::to_value(result));
  road.policy_name = candidate.paste_policy_name;
  for (const auto& variant : candidate.variants) {
    const bool known = std::any_of(document.variants.begin(), document.variants.end(),
                                   [&](const model::Variant& v) { return v.id == variant.id; });
    if (!known) {
      road.new_variant = variant_result_value(variant);
      break;
    }
  }
}

}  // namespace command
