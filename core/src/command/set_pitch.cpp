#include "command/set_pitch.h"

#include <fmt/format.h>

#include <algorithm>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "command/pitch_reference.h"
#include "command/tab_pitch_chain.h"
#include "command/tie_pitch_lists.h"
#include "model/event_index.h"
#include "model/tablature.h"
#include "pitch/pitch_json.h"
#include "records/api.h"

namespace command {
namespace {

std::string text_field(const json::Value& command, std::string_view key) {
  const json::Value* v = command.get(key);
  return v && v->is_string() ? v->as_string() : std::string();
}

json::Value choice_object(const PitchRow& row, const model::TabChoice& choice) {
  json::Object o;  // keys in byte order
  o["event_id"] = json::Value(row.event_id);
  o["fret"] = json::Value(std::uint64_t{choice.fret});
  o["pitch_index"] = json::Value(row.index);
  o["string"] = json::Value(std::uint64_t{choice.string});
  return json::Value(std::move(o));
}

// The first position of each member's event id in the table, or none. The
// body changes pitches only, so positions found before the write hold after.
std::unordered_map<std::string_view, std::optional<std::size_t>> first_positions(const model::EventsTable& events,
                                                                                 const TieChain& chain) {
  const auto index = model::event_index(events);
  std::unordered_map<std::string_view, std::optional<std::size_t>> found;
  for (const auto& member : chain) found.try_emplace(member.event_id, index->find(*events, member.event_id));
  return found;
}

}  // namespace

Outcome set_pitch(model::Document& doc, const json::Value& command) {
  const std::string pitch_id = text_field(command, "pitch_id");
  const json::Value* pitch_field = command.get("pitch");
  if (!pitch_field) return fail("schema_invalid", std::string_view("missing pitch"));
  auto decoded = records::from_value<pitch::Pitch>(*pitch_field);
  if (!decoded) return fail("schema_invalid", decoded.error().to_string());
  const pitch::Pitch& target = *decoded;

  const auto row = resolve_pitch(doc.events, pitch_id);
  if (!row) return row.error();
  const auto chain = tab_pitch_chain(doc, row->event_id, row->index);
  if (!chain) return chain.error();

  const auto positions = first_positions(doc.events, *chain);
  const bool unchanged = std::ranges::all_of(*chain, [&](const PitchRow& member) {
    const auto at = positions.at(member.event_id);
    if (!at) return false;
    const model::Event& event = *(*doc.events)[*at];
    return member.index < event.pitches.size() && event.pitches[member.index] == target;
  });
  if (unchanged) return Applied{"no_op", {}};

  PitchChangeMap changes;
  for (const auto& member : *chain) changes.insert_or_assign(member, target);
  if (!doc.tie_pitches.empty()) retie_pitch_rows(doc, changes);

  auto& entries = model::entries_mut_keeping_ids(doc.events);
  const auto entry_of = [&](std::string_view event_id) -> model::SharedEvent* {
    const auto at = positions.at(event_id);
    return at ? &entries[*at] : nullptr;
  };
  for (const auto& member : *chain) {
    model::SharedEvent* entry = entry_of(member.event_id);
    if (!entry) return fail("missing_target", fmt::format("event {} does not exist", member.event_id));
    model::Event& event = entry->write();
    if (member.index >= event.pitches.size())
      return fail("missing_target", fmt::format("event {} has no pitch {}", member.event_id, member.index));
    event.pitches[member.index] = target;
  }

  std::set<std::string> event_ids;
  for (const auto& member : *chain) event_ids.insert(member.event_id);
  if (auto reconciled = model::reconcile_tab_positions(doc, event_ids); !reconciled) {
    std::vector<json::Value> choices;
    for (const auto& member : *chain) {
      const auto at = positions.at(member.event_id);
      if (!at) continue;
      for (const auto& choice : model::tab_choices(doc, *(*doc.events)[*at], member.index))
        choices.push_back(choice_object(member, choice));
    }
    if (choices.empty()) return fail("invalid_relation", std::move(reconciled.error()));
    return fail_with_choices(std::move(reconciled.error()), std::move(choices));
  }

  return Applied{"applied", {event_ids.begin(), event_ids.end()}};
}

}  // namespace command
