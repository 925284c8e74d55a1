// The command body on the candidate, then settlement of what it left
// dangling: cues, cue sources, pins and spans over deleted events, and
// records whose measures, assignments or staves are gone.
#include <fmt/format.h>

#include <algorithm>
#include <unordered_set>
#include <utility>

#include "command/result.h"
#include "command/road_candidate.h"
#include "command/router.h"
#include "command/seams/settlement_owners.h"
#include "command/seams/skipped_plans.h"
#include "command/chord_seam.h"
#include "command/pin_last_known.h"
#include "command/selection_helpers.h"
#include "paste/pin_retirement.h"
#include "model/bar_numbers.h"
#include "model/cues_json.h"
#include "model/events_json.h"
#include "records/api.h"

namespace command {
namespace {

using IdSet = std::unordered_set<std::string_view>;

constexpr std::string_view kDefaultTextFamily = "default";

std::string trimmed(std::string_view text) {
  const auto first = text.find_first_not_of(" \t\r\n\f\v");
  if (first == std::string_view::npos) return {};
  const auto last = text.find_last_not_of(" \t\r\n\f\v");
  return std::string(text.substr(first, last - first + 1));
}

void add_unique(std::vector<std::string>& ids, const std::string& id) {
  if (std::find(ids.begin(), ids.end(), id) == ids.end()) ids.push_back(id);
}

json::Value details_value(std::map<std::string, json::Value> details) {
  json::Object object;
  for (auto& [key, value] : details) object.insert_or_assign(key, std::move(value));
  return json::Value(std::move(object));
}

// Events the working document has and the candidate no longer has; the
// comparison is skipped when nothing could be orphaned or nothing was written.
std::unordered_set<std::string> deleted_events(const model::Document& before, const model::Document& candidate) {
  std::unordered_set<std::string> deleted;
  if (candidate.cues.empty() && before.cue_sources.empty() && before.spans.empty()) return deleted;
  if (same_storage(before.events, candidate.events)) return deleted;
  const auto& old_entries = *before.events;
  const auto& new_entries = *candidate.events;
  const bool same_order = old_entries.size() == new_entries.size() &&
                          std::equal(old_entries.begin(), old_entries.end(), new_entries.begin(),
                                     [](const auto& a, const auto& b) { return a->id == b->id; });
  if (same_order) return deleted;
  IdSet kept;
  kept.reserve(new_entries.size());
  for (const auto& e : new_entries) kept.insert(e->id);
  for (const auto& e : old_entries)
    if (!kept.contains(e->id)) deleted.insert(e->id);
  return deleted;
}

bool names_deleted(const std::unordered_set<std::string>& deleted, const model::Anchor& start,
                   const model::Anchor& end) {
  return deleted.contains(start.event_id) || deleted.contains(end.event_id);
}

void settle_lyric_scripts(model::Document& candidate) {
  std::erase_if(candidate.proofreading_items,
                [](const model::ProofreadingItem& item) { return item.code == "unresolved_lyric_script"; });
  for (const auto& lyric : candidate.lyrics) {
    if (pdf::resolved_text_font_family(lyric.text, kDefaultTextFamily)) continue;
    candidate.proofreading_items.push_back(
        {"unresolved_lyric_script", {{"lyric_id", json::Value(lyric.id)}, {"reason", "script_not_shapeable"}}});
  }
}

void settle_orphan_cues(const std::unordered_set<std::string>& deleted, model::Document& candidate,
                        std::vector<std::string>& affected) {
  std::vector<model::CueRecord> kept;
  for (auto& cue : candidate.cues) {
    if (!names_deleted(deleted, cue.start, cue.end)) {
      kept.push_back(std::move(cue));
      continue;
    }
    json::Value last = details_value({{"label", json::Value(cue.label)},
                                      {"source_assignment_id", json::Value(cue.source_assignment_id)},
                                      {"target_layout_id", json::Value(cue.target_layout_id)},
                                      {"start", records::to_value(cue.start)},
                                      {"end", records::to_value(cue.end)}});
    candidate.proofreading_items.push_back(
        {"orphan_cue",
         {{"cue_id", json::Value(cue.id)}, {"reason", "source_notes_deleted"}, {"last_contents", std::move(last)}}});
    add_unique(affected, cue.id);
  }
  candidate.cues = std::move(kept);
}

std::string instrument_name(const model::Document& document, std::string_view assignment_id) {
  for (const auto& assignment : document.assignments) {
    if (assignment.id != assignment_id) continue;
    std::string name = trimmed(assignment.instrument.display_name);
    return name.empty() ? assignment.instrument.definition_id : assignment.instrument.display_name;
  }
  return "unnamed instrument";
}

void settle_orphan_cue_sources(const model::Document& before, const std::unordered_set<std::string>& deleted,
                               model::Document& candidate, std::vector<std::string>& affected) {
  for (const auto& source : before.cue_sources) {
    if (!names_deleted(deleted, source.start, source.end)) continue;
    std::erase_if(candidate.cue_sources, [&](const model::CueSource& s) { return s.id == source.id; });
    json::Value last = records::to_value(source);
    if (last.is_object())
      last.as_object().insert_or_assign(
          "label", json::Value(fmt::format("{} cue source", instrument_name(before, source.assignment_id))));
    std::map<std::string, json::Value> details{{"cue_source_id", json::Value(source.id)},
                                               {"reason", "source_notes_deleted"},
                                               {"last_contents", std::move(last)}};
    for (const auto& cue : before.cues)
      if (cue.source_assignment_id == source.assignment_id) {
        details.emplace("cue_id", json::Value(cue.id));
        break;
      }
    candidate.proofreading_items.push_back({"orphan_cue", std::move(details)});
    add_unique(affected, source.id);
  }
}

void settle_orphan_pins(const model::Document& before, model::Document& candidate) {
  paste::retire_pins_gone_since(before, candidate);
  // A retired pin keeps its record with a null value; pins the working
  // document had already retired are not reported again.
  std::unordered_set<std::string_view> already_retired;
  for (const model::LayoutOverride& o : before.overrides)
    if (o.value.is_null()) already_retired.insert(o.id);
  for (const model::LayoutOverride& pin : candidate.overrides) {
    if (!pin.value.is_null() || already_retired.contains(pin.id)) continue;
    std::map<std::string, json::Value> details{{"override_id", json::Value(pin.id)},
                                               {"object_id", json::Value(pin.object_id)},
                                               {"reason", "anchor_deleted"}};
    if (auto last_known = pin_last_known(before, pin.object_id)) details.emplace("last_known", *last_known);
    model::ProofreadingItem item{"orphan_pin", std::move(details)};
    std::erase(candidate.proofreading_items, item);
    candidate.proofreading_items.push_back(std::move(item));
  }
}

void settle_orphan_spans(const model::Document& before, const std::unordered_set<std::string>& deleted,
                         model::Document& candidate, std::vector<std::string>& affected) {
  for (const auto& span : before.spans) {
    if (!names_deleted(deleted, span.start, span.end)) continue;
    json::Value last = details_value({{"id", json::Value(span.id)},
                                      {"kind", json::Value(span.kind)},
                                      {"start", records::to_value(span.start)},
                                      {"end", records::to_value(span.end)},
                                      {"args", span.args}});
    candidate.proofreading_items.push_back({"orphan_span",
                                            {{"span_id", json::Value(span.id)},
                                             {"kind", json::Value(span.kind)},
                                             {"reason", "endpoint_deleted"},
                                             {"last_contents", std::move(last)}}});
    add_unique(affected, span.id);
  }
}

template <class T, class Lost>
std::vector<std::string> remove_lost(std::vector<T>& records, Lost lost) {
  std::vector<std::string> removed;
  std::erase_if(records, [&](const T& record) {
    if (!lost(record)) return false;
    removed.push_back(record.id);
    return true;
  });
  return removed;
}

void settle_lost_records(model::Document& candidate, std::vector<std::string>& affected) {
  IdSet measures, assignments, staffs, alternatives;
  for (const auto& m : candidate.measures) measures.insert(m.id);
  for (const auto& a : candidate.assignments) assignments.insert(a.id);
  for (const auto& s : candidate.staffs) staffs.insert(s.id);
  for (const auto& alt : candidate.passage_alternatives)
    if (const json::Value* id = alt.get("id"); id && id->is_string()) alternatives.insert(id->as_string());

  extend_unique(affected, remove_lost(candidate.pass_overrides, [&](const model::PassOverride& o) {
                  if (!assignments.contains(o.assignment_id) || !measures.contains(o.start_measure_id) ||
                      !measures.contains(o.end_measure_id))
                    return true;
                  const auto* variant = std::get_if<model::pass_effect::Variant>(&o.effect);
                  return variant && !alternatives.contains(variant->variant_id);
                }));
  extend_unique(affected, remove_lost(candidate.divisi, [&](const model::DivisiRegion& d) {
                  return !staffs.contains(d.staff_id) || !measures.contains(d.start_measure_id) ||
                         !measures.contains(d.end_measure_id);
                }));
  extend_unique(affected, model::prune_barline_styles(candidate));
}

}  // namespace

std::expected<RoadCandidate, json::Value> run_and_settle(model::Document& document, const RoadCall& call) {
  const std::string& type = call.facts.type;
  RoadCandidate road;
  if (type == "set_chord_diagrams") {
    auto skipped = guitar::chord_diagrams_skipped(document, call.command);
    if (!skipped.empty()) road.skipped = std::move(skipped);
  } else if (type == "add_chord_symbols_from_harmony") {
    // A failed plan is reported by the body itself.
    if (auto plan = harmony_symbols::plan(document, call.command)) road.skipped = std::move(plan->skipped);
  }
  road.candidate = make_candidate(document, type);
  model::Document& candidate = road.candidate;

  Outcome outcome = apply_command_body(candidate, call.command, call.facts.command_id, nullptr);
  if (auto* failure = std::get_if<Fail>(&outcome))
    return std::unexpected(
        fail_result(std::move(*failure), call.facts.command_id, call.facts.base_revision, call.current_revision));
  auto& applied = std::get<Applied>(outcome);
  road.body_status = std::move(applied.status);
  road.affected_ids = std::move(applied.affected_ids);
  auto& affected = road.affected_ids;

  candidate.preview_set = document.preview_set;
  extend_unique(affected, chord_seam(document, candidate));
  if (type != "apply_preview") {
    auto reconciled = linked_passages::reconcile(document, candidate);
    if (!reconciled) {
      std::vector<json::Value> choices;
      for (auto [id, label] : {std::pair{"edit_source", "Edit source"},
                               std::pair{"make_independent", "Make independent"}, std::pair{"cancel", "Cancel"}})
        choices.emplace_back(json::Object{{"id", json::Value(id)}, {"label", json::Value(label)}});
      return std::unexpected(
          result_needs_choice_with_issue(call.facts.command_id, call.facts.base_revision, call.current_revision,
                                         Issue{"invalid_relation", reconciled.error()}, std::move(choices)));
    }
    extend_unique(affected, *reconciled);
  }
  auto kit = drum_kit::settle_entry(document, candidate);
  if (!kit) return std::unexpected(road_refusal(call, "invalid_relation", kit.error()));
  extend_unique(affected, *kit);
  extend_unique(affected, measure_repeat::settle(document, candidate));
  extend_unique(affected, chord_seam(document, candidate));

  settle_lyric_scripts(candidate);
  const auto deleted = deleted_events(document, candidate);
  if (!deleted.empty()) {
    settle_orphan_cues(deleted, candidate, affected);
    settle_orphan_cue_sources(document, deleted, candidate, affected);
  }
  settle_orphan_pins(document, candidate);
  if (!deleted.empty()) settle_orphan_spans(document, deleted, candidate, affected);
  settle_lost_records(candidate, affected);
  return road;
}

}  // namespace command
