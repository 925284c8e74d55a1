#include "command/candidate_routes.h"

#include <fmt/format.h>
#include <fmt/ranges.h>

#include <algorithm>
#include <limits>
#include <set>
#include <utility>

#include "command/change_comparisons.h"
#include "command/receipts.h"
#include "command/route_registrations.h"
#include "command/seams/assistant_planning.h"
#include "command/seams/candidate_planning.h"
#include "history/named_versions.h"
#include "command/undo_redo.h"

namespace command {
namespace {

std::string text_member(const json::Value& value, std::string_view key) {
  const json::Value* member = value.is_object() ? value.get(key) : nullptr;
  return member && member->is_string() ? member->as_string() : std::string();
}

Outcome as_outcome(std::expected<Applied, Fail> answer) {
  if (answer) return std::move(*answer);
  return std::move(answer.error());
}

Fail failed(const CodeMessage& failure) { return fail(failure.code, failure.message); }

// The candidate takes the working document's place; the answer follows the
// content digest taken before planning.
Outcome swap_in(model::Document& document, model::Document candidate, const std::string& before) {
  std::vector<std::string> changed = changed_event_ids(document, candidate);
  document = std::move(candidate);
  return as_outcome(unmoved(document, before, std::move(changed)));
}

template <class Handler>
Outcome in_place(model::Document& document, const json::Value& command, Handler handler) {
  auto before = content_digest(document);
  if (!before) return std::move(before.error());
  auto ids = handler(document, command);
  if (!ids) return failed(ids.error());
  return as_outcome(unmoved(document, *before, std::move(*ids)));
}

}  // namespace

Outcome idea_sketch(model::Document& document, const json::Value& command) {
  auto before = content_digest(document);
  if (!before) return std::move(before.error());
  auto plan = sketch_candidate(document, command);
  if (!plan) return std::move(plan.error());
  return swap_in(document, std::move(plan->candidate), *before);
}

Outcome level_passage(model::Document& document, const json::Value& command) {
  auto before = content_digest(document);
  if (!before) return std::move(before.error());
  auto plan = level_candidate(document, command);
  if (!plan) {
    if (plan.error().code == "no_op") return Applied{"no_op", {}};
    return std::move(plan.error());
  }
  return swap_in(document, std::move(plan->candidate), *before);
}

json::Value variation_decision(const model::Document& document, const model::Document& candidate,
                               std::string_view text, const std::vector<std::string>& selection,
                               const std::vector<std::string>& labels) {
  if (selection.empty()) return json::Value();
  std::set<std::string> known;
  for (const json::Value& alternative : document.passage_alternatives) known.insert(text_member(alternative, "id"));
  const json::Value* fresh = nullptr;
  for (const json::Value& alternative : candidate.passage_alternatives)
    if (!known.contains(text_member(alternative, "id"))) {
      fresh = &alternative;
      break;
    }
  if (fresh == nullptr) return json::Value();

  std::string described(text);
  std::vector<std::string_view> distinct;
  for (const std::string& label : labels)
    if (std::ranges::find(distinct, label) == distinct.end()) distinct.push_back(label);
  if (!distinct.empty()) described = fmt::format("{}: {}", text, fmt::join(distinct, "; "));
  const std::uint64_t revision =
      document.revision == std::numeric_limits<std::uint64_t>::max() ? document.revision : document.revision + 1;
  return json::Object{
      {"alternatives", json::Array{json::Object{{"label", json::Value("Original passage")}}}},
      {"id", json::Value(fmt::format("reason_{}", text_member(*fresh, "id")))},
      {"origin", json::Value("engine_rule")},
      {"revision", json::Value(revision)},
      {"target", json::Object{{"id", json::Value(selection.front())}, {"kind", json::Value("measure")}}},
      {"text", json::Value(std::move(described))},
  };
}

Outcome creative_variation(model::Document& document, const json::Value& command) {
  auto before = content_digest(document);
  if (!before) return std::move(before.error());
  auto request = variation::parse_request(document, command);
  if (!request) return failed(request.error());
  auto generated = variation::generate(document, *request);
  if (!generated) return failed(generated.error());
  json::Value decision =
      variation_decision(document, generated->candidate, request->text, request->selection, generated->labels);
  if (!decision.is_null()) reasons::DecisionStore::record(generated->candidate.decision_records, decision);
  return swap_in(document, std::move(generated->candidate), *before);
}

Outcome set_harp_pedals(model::Document& document, const json::Value& command) {
  return in_place(document, command, arrange::harp::set_mark);
}

Outcome apply_harp_pedaling(model::Document& document, const json::Value& command) {
  return in_place(document, command, arrange::harp::apply);
}

Outcome restore_passage_original(model::Document& document, const json::Value& command) {
  const json::Value* alternative = command.get("alternative_id");
  if (alternative == nullptr || !alternative->is_string())
    return fail("schema_invalid", "restore_passage_original needs alternative_id");
  for (const auto& [key, value] : command.as_object())
    if (key != "type" && key != "alternative_id")
      return fail("schema_invalid", fmt::format("restore_passage_original has no member `{}`", key));
  auto candidate = variation::restore(document, alternative->as_string());
  if (!candidate) return failed(candidate.error());
  std::vector<std::string> ids = changed_event_ids(document, *candidate);
  ids.push_back(alternative->as_string());
  document = std::move(*candidate);
  return Applied{"applied", std::move(ids)};
}

Outcome restore_named_version(model::Document& document, const json::Value& command) {
  auto version = history::named_version_state(document, text_member(command, "version_id"));
  if (!version) return fail(version.error().code, std::move(version.error().message));
  restore_music(document, *version);
  return Applied{"applied", {document.document_id}};
}

Outcome apply_mockup_import(model::Document& document, const json::Value& command) {
  const json::Value* overrides = command.get("overrides");
  auto reimported = jobs::mockup_import::reimport_document(document, overrides ? *overrides : json::Value());
  if (!reimported) return fail("import_failure", std::move(reimported.error()));
  document = std::move(*reimported);
  return Applied{"applied", {document.document_id}};
}

Outcome bootstrap_first_light(model::Document& document) {
  if (auto built = first_light::bootstrap(document); !built) return fail("internal_fault", std::move(built.error()));
  return Applied{"applied", {document.document_id}};
}

void register_candidate_routes(RouteTable& table) {
  table.add("idea_sketch", make_route<CallForm::DocumentCommand>(&idea_sketch));
  table.add("level_passage", make_route<CallForm::DocumentCommand>(&level_passage));
  table.add("creative_variation", make_route<CallForm::DocumentCommand>(&creative_variation));
  table.add("set_harp_pedals", make_route<CallForm::DocumentCommand>(&set_harp_pedals));
  table.add("apply_harp_pedaling", make_route<CallForm::DocumentCommand>(&apply_harp_pedaling));
  table.add("restore_passage_original", make_route<CallForm::DocumentCommand>(&restore_passage_original));
  table.add("restore_named_version", make_route<CallForm::DocumentCommand>(&restore_named_version));
  table.add("apply_mockup_import", make_route<CallForm::DocumentCommand>(&apply_mockup_import));
  table.add("bootstrap_first_light", make_route<CallForm::DocumentOnly>(&bootstrap_first_light));
}

}  // namespace command
