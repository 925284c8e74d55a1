#include "command/commit_applied.h"

#include <algorithm>
#include <unordered_set>
#include <utility>

#include "command/preview_assembly.h"
#include "command/receipts.h"
#include "command/result.h"
#include "command/seams/capture_cleanup.h"
#include "command/seams/settlement_owners.h"
#include "command/seams/decision_targets.h"
#include "command/undo_window.h"
#include "history/budget.h"
#include "history/capture_shared.h"
#include "history/traversal_memo.h"
#include "persist/instrument_changes.h"
#include "persist/ties.h"
#include "schema/canonical.h"

namespace command {
namespace {

std::string_view text_member(const json::Value& value, std::string_view key) {
  const json::Value* member = value.is_object() ? value.get(key) : nullptr;
  return member && member->is_string() ? std::string_view(member->as_string()) : std::string_view();
}

json::Value array_of(const std::vector<json::Value>& values) {
  return json::Value(json::Array(values.begin(), values.end()));
}

bool moves_selection_only(std::string_view type, const std::vector<std::string>& affected) {
  for (std::string_view always : {"set_caret", "select_events", "select_phrase", "select_passage", "select_objects",
                                  "filter_selection", "set_entry_order"})
    if (type == always) return true;
  for (std::string_view when_empty : {"note_entry_key", "midi_step_chord", "open_entry_tuplet", "cancel_entry_tuplet"})
    if (type == when_empty) return affected.empty();
  return false;
}

bool takes_new_identity(const model::Document& document, const RoadCall& call) {
  if (call.facts.type != "setup_score" || document.saved_revision != 0) return false;
  const json::Value* id = call.command.get("document_id");
  return id && id->is_string() && id->as_string() != document.document_id;
}

bool records_no_undo_group(const model::Document& document, std::string_view type, bool new_identity) {
  if (type == "setup_score")
    return new_identity || (document.revision == 0 && document.measures.empty() && document.assignments.empty() &&
                            document.staffs.empty() && document.voices.empty() && document.events->empty());
  if (type == "bring_in_import_delivery" || type == "attach_recognized_regions") return document.undo_stack.empty();
  return false;
}

void clean_up_relations(model::Document& candidate) {
  std::unordered_set<std::string_view> ties, tie_or_sustain, dynamics;
  for (const auto& tie : candidate.ties) ties.insert(tie.id), tie_or_sustain.insert(tie.id);
  for (const auto& tie : candidate.sustain_ties) tie_or_sustain.insert(tie.id);
  for (const auto& dynamic : candidate.dynamics) dynamics.insert(dynamic.id);
  std::erase_if(candidate.tie_pitches, [&](const auto& entry) { return !ties.contains(entry.first); });
  std::erase_if(candidate.tie_modes, [&](const auto& entry) { return !tie_or_sustain.contains(entry.first); });
  std::erase_if(candidate.dynamic_scope_grand, [&](const std::string& id) { return !dynamics.contains(id); });
}

Fail from_history(history::HistoryFault fault) { return fail(fault.code, std::move(fault.message)); }

// The undo stack's running mark as stored, while it counts.
std::optional<json::Value> undo_window_mark(const model::Document& document) {
  if (!window_watermark(document, history::kUndoWindowKey)) return std::nullopt;
  return document.receipts.at(std::string(history::kUndoWindowKey)).result.to_value();
}

void add_issues(json::Value& answer, const RoadCandidate& road) {
  if (!road.issues.empty()) answer.as_object().insert_or_assign("issues", array_of(road.issues));
}

json::Value stored(model::Document& document, const RoadCall& call, const json::Value& envelope,
                   std::string_view command_digest, json::Value answer) {
  store_receipt(document, call.facts.command_id, schema::canonical_json(envelope), answer, command_digest);
  return answer;
}

json::Value commit_no_op(model::Document& document, RoadCandidate& road, const RoadCall& call,
                         const json::Value& envelope, std::string_view command_digest) {
  const auto& facts = call.facts;
  json::Value answer = result_ok(facts.command_id, "no_op", facts.base_revision, call.current_revision, {});
  auto& members = answer.as_object();
  if (facts.type == "apply_style") members.insert_or_assign("matches", json::Value(0));
  if (facts.type == "reduce_to_grid")
    members.insert_or_assign("tradeoffs", capture_cleanup::tuplet_tradeoffs(document, call.command));
  if (!road.per_document_results.empty())
    members.insert_or_assign("per_document_results", array_of(road.per_document_results));
  if (facts.type == "apply_preview") document.previews.erase(std::string(text_member(call.command, "preview_id")));
  if (facts.type == "repeat_selection") {
    document.caret_ids = road.candidate.caret_ids;
    document.caret_marks = road.candidate.caret_marks;
    document.selection = road.candidate.selection;
  }
  add_issues(answer, road);
  return stored(document, call, envelope, command_digest, std::move(answer));
}

json::Value commit_selection(model::Document& document, RoadCandidate& road, const RoadCall& call,
                             const json::Value& envelope, std::string_view command_digest) {
  const auto& facts = call.facts;
  model::Document& candidate = road.candidate;
  // The note-entry state: the caret, the instrument choice and the machine.
  document.caret = std::move(candidate.caret);
  document.entry_flag = candidate.entry_flag;
  document.note_entry = std::move(candidate.note_entry);
  if (facts.type == "set_caret" || facts.type == "note_entry_key") document.voices = std::move(candidate.voices);
  document.caret_ids = std::move(candidate.caret_ids);
  document.caret_marks = std::move(candidate.caret_marks);
  document.selection = std::move(candidate.selection);
  json::Value answer =
      result_ok(facts.command_id, "applied", facts.base_revision, call.current_revision, road.affected_ids);
  add_issues(answer, road);
  return stored(document, call, envelope, command_digest, std::move(answer));
}

}  // namespace

json::Value commit_applied(model::Document& document, RoadCandidate road, const RoadCall& call,
                           const json::Value& envelope, std::string_view command_digest) {
  const auto& facts = call.facts;
  const std::string& type = facts.type;
  if (road.body_status == "no_op") return commit_no_op(document, road, call, envelope, command_digest);
  if (road.body_status == "preview") return keep_body_preview(document, std::move(road), call, command_digest);
  if (moves_selection_only(type, road.affected_ids))
    return commit_selection(document, road, call, envelope, command_digest);

  model::Document& candidate = road.candidate;
  clean_up_relations(candidate);
  if (auto ties = persist::validate_ties(candidate); !ties) {
    auto old = persist::validate_ties(document);
    if (old || old.error() != ties.error()) return road_refusal(call, "invalid_relation", ties.error());
  }
  if (auto changes = persist::validate_instrument_changes(candidate); !changes)
    return road_refusal(call, "invalid_relation", changes.error());
  candidate.prune_cross_staff();
  if (call.current_revision > kLastAdvancingRevision)
    return road_refusal(call, "numeric_overflow", "revision overflow");

  auto before = history::capture_live_shared(document);
  if (!before)
    return fail_result(from_history(std::move(before.error())), facts.command_id, facts.base_revision, call.current_revision);
  history::remember_state(*before, document);
  const bool new_identity = takes_new_identity(document, call);
  const bool no_undo_group = records_no_undo_group(document, type, new_identity);
  const std::uint64_t new_revision = call.current_revision + 1;
  candidate.revision = new_revision;
  candidate.rebind_working_history = new_identity;
  mark_deleted_decision_targets(document, candidate, new_revision);

  // The working document's receipts and history move into the candidate; a
  // refusal after this point gives them back, so it stays exactly as it was.
  candidate.receipts = std::exchange(document.receipts, {});
  candidate.redo_stack.clear();
  if (!new_identity) {
    candidate.history = std::exchange(document.history, {});
    candidate.undo_stack = std::exchange(document.undo_stack, {});
  } else {
    candidate.history = {};
    candidate.undo_stack.clear();
  }
  const std::size_t undo_depth = candidate.undo_stack.size();
  if (!no_undo_group) candidate.undo_stack.push_back(model::HistoryEntry{facts.command_id, *before});
  std::vector<model::HistoryEntry> evicted;
  const UndoWindowTrim trim = history::bound_stack(candidate.undo_stack, &evicted, false);
  if (!no_undo_group) {
    auto give_back = [&](Fail failure) {
      document.receipts = std::move(candidate.receipts);
      if (!new_identity) {
        document.history = std::move(candidate.history);
        auto& stack = candidate.undo_stack;
        stack.insert(stack.begin(), std::make_move_iterator(evicted.begin()), std::make_move_iterator(evicted.end()));
        if (stack.size() > undo_depth) stack.resize(undo_depth);
        document.undo_stack = std::move(stack);
      }
      return fail_result(std::move(failure), facts.command_id, facts.base_revision, call.current_revision);
    };
    auto after = history::capture_live_shared(candidate);
    if (!after) return give_back(from_history(std::move(after.error())));
    history::remember_state(*after, candidate);
    if (auto grouped = history::record_group(candidate, facts.command_id, std::move(*before), std::move(*after));
        !grouped)
      return give_back(from_history(std::move(grouped.error())));
  }
  if (type == "apply_preview") candidate.previews.erase(std::string(text_member(call.command, "preview_id")));
  // Read from the document as it was before the command.
  std::optional<json::Value> tradeoffs;
  if (type == "reduce_to_grid") tradeoffs = capture_cleanup::tuplet_tradeoffs(document, call.command);
  document = std::move(candidate);

  std::optional<json::Value> window = record_window_eviction(document, trim, "undo");
  if (!window) window = undo_window_mark(document);

  json::Value answer = result_ok(facts.command_id, "applied", facts.base_revision, new_revision, road.affected_ids);
  auto& members = answer.as_object();
  if (type == "apply_style") {
    const json::Value* ids = answer.get("affected_ids");
    members.insert_or_assign("matches", json::Value(ids && ids->is_array() ? ids->as_array().size() : 0));
  }
  if (road.skipped) members.insert_or_assign("skipped", array_of(*road.skipped));
  if (window) members.insert_or_assign("history_window", std::move(*window));
  if ((type == "apply_preview" || type == "create_variant_and_edit") && road.new_variant)
    members.insert_or_assign("variant", *road.new_variant);
  add_issues(answer, road);
  if (!road.per_document_results.empty())
    members.insert_or_assign("per_document_results", array_of(road.per_document_results));
  if (!road.exceptions.empty()) members.insert_or_assign("exceptions", array_of(road.exceptions));
  if ((type == "reconcile_revision" || type == "apply_reconciliation") && !document.reconcile_decisions.empty())
    members.insert_or_assign("reconcile_decisions", array_of(document.reconcile_decisions));
  if (tradeoffs) members.insert_or_assign("tradeoffs", std::move(*tradeoffs));
  if (type == "decondense")
    if (auto account = decondense_cues::take_account())
      members.insert_or_assign("decondensed_objects", std::move(*account));
  if (road.policy_name) members.insert_or_assign("policy_name", json::Value(*road.policy_name));
  return stored(document, call, envelope, command_digest, std::move(answer));
}

}  // namespace command
