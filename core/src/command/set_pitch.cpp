#include "command/set_pitch.h"

#include <fmt/format.h>

#include <algorithm>
#include <set>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "command/pitch_reference.h"
#include "command/tab_pitch_chain.h"
#include "command/tie_pitch_lists.h"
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

// The first entry of each member's event id, or null, from one pass over
// the table.
template <class Entry>
std::unordered_map<std::string_view, Entry*> first_entries(std::span<Entry> entries, const TieChain& chain) {
  std::unordered_map<std::string_view, Entry*> found;
  for (const auto& member : chain) found.try_emplace(member.event_id, nullptr);
  std::size_t unresolved = found.size();
  for (auto& entry : entries) {
    if (unresolved == 0) break;
    const auto it = found.find(std::string_view(entry->id));
    if (it == found.end() || it->second) continue;
    it->second = &entry;
    --unresolved;
  }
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

  const auto current = first_entries<const model::SharedEvent>(*doc.events, *chain);
  const bool unchanged = std::ranges::all_of(*chain, [&](const PitchRow& member) {
    const auto* entry = current.at(member.event_id);
    return entry && member.index < (*entry)->pitches.size() && (*entry)->pitches[member.index] == target;
  });
  if (unchanged) return Applied{"no_op", {}};

  PitchChangeMap changes;
  for (const auto& member : *chain) changes.insert_or_assign(member, target);
  if (!doc.tie_pitches.empty()) retie_pitch_rows(doc, changes);

  const auto members = first_entries<model::SharedEvent>(model::entries_mut(doc.events), *chain);
  for (const auto& member : *chain) {
    model::SharedEvent* entry = members.at(member.event_id);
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
      const model::SharedEvent* entry = members.at(member.event_id);
      if (!entry) continue;
      for (const auto& choice : model::tab_choices(doc, **entry, member.index))
        choices.push_back(choice_object(member, choice));
    }
    if (choices.empty()) return fail("invalid_relation", std::move(reconciled.error()));
    return fail_with_choices(std::move(reconciled.error()), std::move(choices));
  }

  return Applied{"applied", {event_ids.begin(), event_ids.end()}};
}

}  // namespace command
