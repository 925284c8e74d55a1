#include "command/command_batches.h"

#include <algorithm>
#include <array>
#include <cstdint>

#include <fmt/format.h>

#include "command/musical_child.h"
#include "command/route_registrations.h"
#include "command/receipts.h"
#include "command/seams/assistant_planning.h"
#include "command/seams/delivery_commands.h"
#include "command/seams/planning.h"
#include "command/selection_helpers.h"
#include "command/command_body.h"

namespace command {
namespace {

std::string_view type_of(const json::Value& command) {
  const json::Value* t = command.get("type");
  return t != nullptr && t->is_string() ? std::string_view(t->as_string()) : std::string_view();
}

bool all_of_type(std::span<const json::Value> children, std::string_view type) {
  return std::ranges::all_of(children, [&](const json::Value& c) {
    const json::Value* t = c.get("type");
    return t != nullptr && t->is_string() && t->as_string() == type;
  });
}

std::optional<Fail> admit_all(std::span<const json::Value> children) {
  for (const json::Value& child : children)
    if (auto refusal = validate_musical_child(child, false)) return refusal;
  return std::nullopt;
}

Outcome ready_for_players_export(const RouteArgs& a) {
  auto request = jobs::deliver_impact::export_request(a.document, a.command);
  if (!request) return fail(request.error().code, std::move(request.error().message));
  const json::Value* dir = a.command.get("directory");
  const std::string directory = dir != nullptr && dir->is_string() ? dir->as_string() : std::string();
  auto sheet = jobs::deliver_reissue::change_sheet(a.document, a.command);
  Outcome delivered = deliver_cmd(a.document, request->delivery_command, directory, a.delivery_cache);
  if (std::holds_alternative<Fail>(delivered)) return delivered;
  if (sheet) jobs::deliver_reissue::write_change_sheet(a.document, directory, *sheet);
  jobs::deliver_impact::record_letter(a.document, request->letter);
  return delivered;
}

}  // namespace

std::size_t command_batch_cap(std::span<const json::Value> children) {
  if (all_of_type(children, "set_lyric") || all_of_type(children, "set_marking")) return 4096;
  if (all_of_type(children, "set_break") || all_of_type(children, "set_page_setup")) return 1024;
  return 32;
}

Outcome run_steps(model::Document& document, std::span<const json::Value> children, std::string_view command_id,
                  std::string_view review_message) {
  std::vector<std::string> collected;
  std::size_t position = 0;
  for (const json::Value& child : children) {
    ++position;
    Outcome outcome =
        apply_command_with_delivery_cache(document, child, fmt::format("{}_{}", command_id, position), nullptr);
    auto* applied = std::get_if<Applied>(&outcome);
    if (applied == nullptr) return outcome;
    if (applied->status != "applied" && applied->status != "no_op")
      return fail("unsupported_command", fmt::format(fmt::runtime(review_message), position));
    extend_unique(collected, applied->affected_ids);
  }
  Applied result;
  if (collected.empty()) result.status = "no_op";
  result.affected_ids = std::move(collected);
  return result;
}

Outcome command_batch(model::Document& document, const json::Value& command, std::string_view command_id) {
  const json::Value* commands = command.get("commands");
  if (commands == nullptr || !commands->is_array()) return fail("schema_invalid", "command_batch needs commands");
  const auto& children = commands->as_array();
  const std::size_t cap = command_batch_cap(children);
  if (children.empty() || children.size() > cap)
    return fail("schema_invalid", fmt::format("command_batch needs 1..{} musical commands", cap));
  if (auto refusal = admit_all(children)) return std::move(*refusal);
  return run_steps(document, children, command_id, "batch child {} needs separate review");
}

Outcome apply_marking_proposals(model::Document& document, const json::Value& command,
                                std::string_view command_id) {
  constexpr std::size_t kMaxProposals = 512;
  if (command.is_object()) {
    for (const auto& [name, value] : command.as_object())
      if (name != "type" && name != "commands" && name != "proposal_revision")
        return fail("schema_invalid", fmt::format("apply_marking_proposals has no member `{}`", name));
  }
  if (const json::Value* revision = command.get("proposal_revision"); revision != nullptr && !revision->is_null()) {
    if (revision->kind() != json::Kind::Unsigned)
      return fail("schema_invalid", "proposal_revision must be a revision number");
    if (revision->as_unsigned() != document.revision)
      return fail("revision_conflict",
                  fmt::format("the proposals were computed at revision {} but the document is at {}",
                              revision->as_unsigned(), document.revision));
  }
  const json::Value* commands = command.get("commands");
  if (commands == nullptr || !commands->is_array())
    return fail("schema_invalid", "apply_marking_proposals needs commands");
  const auto& children = commands->as_array();
  if (children.empty() || children.size() > kMaxProposals)
    return fail("schema_invalid", fmt::format("apply_marking_proposals needs 1..{} marking commands", kMaxProposals));
  std::size_t position = 0;
  for (const json::Value& child : children) {
    ++position;
    const std::string_view type = type_of(child);
    if (type != "set_text" && type != "add_span" && type != "set_marking")
      return fail("unsupported_command", fmt::format("child {} ({}) is not a marking proposal", position, type));
    if (auto refusal = validate_musical_child(child, false)) return std::move(*refusal);
  }
  return run_steps(document, children, command_id, "marking proposal {} needs separate review");
}

Outcome convert_cue(model::Document& document, const json::Value& command, std::string_view command_id) {
  auto conversion = engraving::cue_convert::convert_steps(document, command);
  if (!conversion) return fail(conversion.error().code, std::move(conversion.error().message));
  Outcome run = run_steps(document, conversion->steps, command_id, "step {} needs separate review");
  auto* applied = std::get_if<Applied>(&run);
  if (applied == nullptr) return run;
  std::erase_if(document.cues, [&](const model::CueRecord& cue) { return cue.id == conversion->cue_id; });
  applied->status = "applied";
  applied->affected_ids.push_back(conversion->cue_id);
  return run;
}

Outcome score_doctor_apply(model::Document& document, const json::Value& command, std::string_view command_id) {
  auto fixes = jobs::score_doctor::fix_commands(document, command);
  if (!fixes) return fail(fixes.error().code, std::move(fixes.error().message));
  static constexpr std::array<std::string_view, 4> kUnchecked = {"apply_part_legibility", "reset_layout_override",
                                                                 "spelling_replace", "normalize_authored_tuplet"};
  for (const json::Value& fix : *fixes) {
    if (std::ranges::find(kUnchecked, type_of(fix)) != kUnchecked.end()) continue;
    if (auto refusal = validate_musical_child(fix, false)) return std::move(*refusal);
  }
  return run_steps(document, *fixes, command_id, "fix {} needs separate review");
}

Outcome ready_for_players_apply(model::Document& document, const json::Value& command,
                                std::string_view command_id) {
  if (const json::Value* reviewed = command.get("reviewed_revision");
      reviewed != nullptr && reviewed->kind() == json::Kind::Unsigned && reviewed->as_unsigned() != document.revision)
    return fail("stale_review", "the score changed since the review; choose Ready for the Players again");
  auto steps = jobs::ready_for_players::apply_commands(document, command);
  if (!steps) return fail(steps.error().code, std::move(steps.error().message));
  return run_steps(document, *steps, command_id, "step {} needs separate review");
}

Outcome orchestrate_by_precedent(model::Document& document, const json::Value& command,
                                 std::string_view command_id) {
  auto plan = arrange::orchestrate_cmd::plan(document, command, command_id);
  if (!plan) return fail(plan.error().code, std::move(plan.error().message));
  if (!plan->has_value()) return fail("no_candidate", "no orchestral precedent fits this selection and ensemble");
  auto before = content_digest(document);
  if (!before) return std::move(before.error());
  std::vector<std::string> collected;
  std::size_t position = 0;
  for (const json::Value& write : (*plan)->writes) {
    Outcome outcome =
        apply_command_with_delivery_cache(document, write, fmt::format("{}_orch_{}", command_id, position++), nullptr);
    auto* applied = std::get_if<Applied>(&outcome);
    if (applied == nullptr) return outcome;
    extend_unique(collected, applied->affected_ids);
  }
  reasons::DecisionStore::record(document.decision_records, (*plan)->decision);
  auto result = unmoved(document, *before, std::move(collected));
  if (!result) return std::move(result.error());
  return std::move(*result);
}

Outcome bring_in_accept(model::Document& document, const json::Value& command) {
  auto steps = jobs::bring_in::accept_steps(document, command);
  if (!steps) return fail(code_from_prefix(steps.error()), std::move(steps.error()));
  Applied result;
  for (const json::Value& step : *steps) {
    Outcome outcome = accept_reading(document, step);
    auto* applied = std::get_if<Applied>(&outcome);
    if (applied == nullptr) return outcome;
    result.affected_ids.insert(result.affected_ids.end(), applied->affected_ids.begin(), applied->affected_ids.end());
  }
  return result;
}

Outcome add_chord_symbols_from_harmony(model::Document& document, const json::Value& command) {
  auto plan = harmony_symbols::plan(document, command);
  if (!plan) return fail(plan.error().code, std::move(plan.error().message));
  if (plan->commands.empty())
    return fail("no_bounded_targets", "No confident harmony without written symbols is available");
  if (harmony_symbols::protecting()) return add_chord_symbols_only(document, plan->commands);
  Applied result;
  for (const json::Value& planned : plan->commands) {
    Outcome outcome = set_chord_symbol(document, planned);
    auto* applied = std::get_if<Applied>(&outcome);
    if (applied == nullptr) return outcome;
    result.affected_ids.insert(result.affected_ids.end(), applied->affected_ids.begin(), applied->affected_ids.end());
  }
  return result;
}

void register_composite_routes(RouteTable& table) {
  table.add("command_batch", make_route<CallForm::DocumentCommandId>(&command_batch));
  table.add("apply_marking_proposals", make_route<CallForm::DocumentCommandId>(&apply_marking_proposals));
  table.add("convert_cue", make_route<CallForm::DocumentCommandId>(&convert_cue));
  table.add("score_doctor_apply", make_route<CallForm::DocumentCommandId>(&score_doctor_apply));
  table.add("ready_for_players_apply", make_route<CallForm::DocumentCommandId>(&ready_for_players_apply));
  table.add("ready_for_players_export", make_full_route(&ready_for_players_export));
  table.add("orchestrate_by_precedent", make_route<CallForm::DocumentCommandId>(&orchestrate_by_precedent));
  table.add("bring_in_accept_alternative", make_route<CallForm::DocumentCommand>(&bring_in_accept));
  table.add("bring_in_resolve_group", make_route<CallForm::DocumentCommand>(&bring_in_accept));
  table.add("add_chord_symbols_from_harmony", make_route<CallForm::DocumentCommand>(&add_chord_symbols_from_harmony));
}

}  // namespace command
