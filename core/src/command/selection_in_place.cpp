#include "command/selection_in_place.h"

#include <fmt/format.h>
#include <fmt/ranges.h>

#include <optional>
#include <string>
#include <vector>

#include "command/command_body.h"
#include "command/receipts.h"
#include "command/result.h"
#include "command/seams/promise_check.h"
#include "model/grace_validation.h"
#include "model/reports_json.h"
#include "model/tablature.h"
#include "model/timing_validation.h"
#include "persist/seams/linked_passages.h"
#include "persist/seams/variants.h"
#include "records/api.h"
#include "schema/canonical.h"

namespace command {
namespace {

struct SelectionState {
  std::vector<std::string> ids;
  std::vector<model::pending::SelectionObjectRef> objects;
  std::optional<model::pending::PassageSelection> passage;

  static SelectionState of(const model::Document& document) {
    return {document.caret_ids, document.caret_marks, document.selection};
  }
  void restore(model::Document& document) const {
    document.caret_ids = ids;
    document.caret_marks = objects;
    document.selection = passage;
  }
};

// The first refusal of the document's rules, in their order.
std::optional<std::string> first_refusal(const model::Document& document) {
  if (auto checked = model::validate_timing_tracks(document); !checked) return checked.error();
  if (auto checked = zudadava::validate_graces(document); !checked) return checked.error();
  if (auto checked = linked_passages::validate(document); !checked) return checked.error();
  if (auto checked = variants::validate(document); !checked) return checked.error();
  return std::nullopt;
}

std::string tab_fault_message(const model::Document& document, const model::TabPosition& position,
                              std::string fault) {
  if (!fault.starts_with("tab position ") || fault.find(" disagrees with written pitch ") == std::string::npos)
    return fault;
  const model::Event* event = document.event(position.event_id);
  if (event == nullptr || position.pitch_index >= event->pitches.size()) return fault;
  const pitch::Pitch& written = event->pitches[position.pitch_index];
  auto required = model::tab_fret_for_member(document, *event, position.pitch_index, position.string);
  return fmt::format("{}; stored string {} fret {}; written {}{} alter {}/{}; required fret {}", fault,
                     position.string, position.fret, written.step, written.octave, written.alter.n,
                     written.alter.d, required ? fmt::format("{}", *required) : std::string("none"));
}

std::vector<json::Value> collect_issues(const model::Document& document, std::string_view command_type) {
  std::vector<json::Value> issues;
  for (const auto& item : document.proofreading_items) issues.push_back(records::to_value(item));
  for (const auto& position : document.tab_positions) {
    auto fault = model::tab_position_fault(document, position);
    if (!fault) continue;
    json::Array ids;
    ids.emplace_back(position.id);
    ids.emplace_back(position.event_id);
    json::Object issue;
    issue.insert_or_assign("code", json::Value("invalid_relation"));
    issue.insert_or_assign("message", json::Value(tab_fault_message(document, position, std::move(*fault))));
    issue.insert_or_assign("object_ids", json::Value(std::move(ids)));
    issues.emplace_back(std::move(issue));
  }
  if (command_type == "filter_selection" && document.caret_marks.empty())
    issues.emplace_back(json::Object{{"code", json::Value("filter_matched_nothing")}});
  return issues;
}

}  // namespace

json::Value dispatch_selection_in_place(model::Document& document, const json::Value& envelope,
                                        const json::Value& command, std::string_view command_id,
                                        std::uint64_t base_revision, std::string_view command_type,
                                        std::string_view command_digest) {
  const SelectionState saved = SelectionState::of(document);
  Outcome outcome = apply_command(document, command, command_id);
  if (auto* failure = std::get_if<Fail>(&outcome)) {
    saved.restore(document);
    return fail_result(std::move(*failure), command_id, base_revision, document.revision);
  }
  if (auto refusal = first_refusal(document)) {
    saved.restore(document);
    const bool unsupported = refusal->starts_with("unsupported_construct:");
    return result_err(command_id, "rejected", base_revision, document.revision,
                      unsupported ? "unsupported_construct" : "invalid_relation", *refusal);
  }
  std::vector<std::string> blocked;
  for (const auto& promise : document.promises)
    if (promises::validate_before(promise, document) != promises::BeforeVerdict::Holds) {
      const json::Value* id = promise.get("id");
      blocked.push_back(id && id->is_string() ? id->as_string() : std::string());
    }
  if (!blocked.empty()) {
    saved.restore(document);
    return result_err(command_id, "rejected", base_revision, document.revision, "invalid_relation",
                      fmt::format("promise(s) violated or unverifiable: {}", fmt::join(blocked, ", ")));
  }

  auto& applied = std::get<Applied>(outcome);
  json::Value result;
  if (applied.status == "no_op") {
    saved.restore(document);
    result = result_ok(command_id, "no_op", base_revision, document.revision, {});
    if (!document.batch_import_results.empty()) {
      json::Array rows;
      for (const auto& row : document.batch_import_results) rows.push_back(records::to_value(row));
      result.as_object().insert_or_assign("per_document_results", json::Value(std::move(rows)));
    }
  } else {
    document.retain_live_selection_objects();
    result = result_ok(command_id, "applied", base_revision, document.revision, std::move(applied.affected_ids));
  }
  // Issues are collected once the selection is final, so the empty-filter
  // note describes what the answer leaves selected.
  if (auto issues = collect_issues(document, command_type); !issues.empty())
    result.as_object().insert_or_assign("issues", json::Value(json::Array(std::make_move_iterator(issues.begin()), std::make_move_iterator(issues.end()))));
  store_receipt(document, command_id, schema::canonical_json(envelope), result, command_digest);
  return result;
}

}  // namespace command
