#include "command/edit_echo.h"

#include <algorithm>
#include <array>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "command/seams/chord_inversion.h"
#include "command/seams/sound_map.h"
#include "model/ensemble_lookups.h"
#include "model/event_index.h"
#include "object_label/spelled.h"

namespace command {

thread_local std::optional<json::Value> EDIT_ECHO;
thread_local std::uint64_t ECHO_EVENTS_VISITED = 0;

namespace {

constexpr std::size_t kMaxAttacks = 8;
constexpr std::array<std::string_view, 5> kEchoTypes = {"transpose_events", "invert_chords", "set_pitch", "transpose",
                                                        "shift_pitch_steps"};

std::vector<std::int64_t> written_numbers(const model::Event& event) {
  std::vector<std::int64_t> out;
  out.reserve(event.pitches.size());
  for (const pitch::Pitch& p : event.pitches) {
    if (auto n = pitch::Pitch::sounding_midi(p, pitch::Interval{})) out.push_back(*n);
  }
  std::sort(out.begin(), out.end());
  return out;
}

std::string_view command_type(const json::Value& envelope) {
  const json::Value* command = envelope.get("command");
  const json::Value* type = command ? command->get("type") : nullptr;
  return type && type->is_string() ? std::string_view(type->as_string()) : std::string_view();
}

struct Attack {
  std::string event_id;
  std::int64_t midi = 0;
  std::uint8_t gm_program = 0;
  std::string instrument_id;
  std::string assignment_id;
};

json::Value attack_value(const Attack& a) {
  return json::Object{
      {"assignment_id", json::Value(a.assignment_id)},
      {"duration_s", json::Value(0.5)},
      {"event_id", json::Value(a.event_id)},
      {"gm_program", json::Value(static_cast<unsigned>(a.gm_program))},
      {"instrument_id", json::Value(a.instrument_id)},
      {"midi", json::Value(static_cast<long long>(a.midi))},
      {"start_s", json::Value(0.0)},
      {"velocity", json::Value(80u)},
  };
}

std::optional<json::Value> inversion_of(const model::Document& after, const std::vector<std::string_view>& ids) {
  const auto index = model::event_index(after.events);
  std::unordered_map<std::string_view, const model::Event*> by_id;
  for (std::string_view id : ids) {
    const auto at = index->find(*after.events, id);
    by_id.emplace(id, at ? &*(*after.events)[*at] : nullptr);
  }
  std::vector<const model::Event*> chords;
  for (std::string_view id : ids) {
    if (const model::Event* e = by_id[id]) chords.push_back(e);
  }
  if (chords.empty()) return std::nullopt;
  for (const model::Event* e : chords) {
    if (e->pitches != chords.front()->pitches) return std::nullopt;
  }
  const chord_inversion::Name name = chord_inversion::name(chords.front()->pitches);
  json::Array notes;
  for (const std::string& n : name.notes) notes.emplace_back(n);
  return json::Object{
      {"notes", std::move(notes)},
      {"position", name.position ? json::Value(static_cast<unsigned>(*name.position)) : json::Value(nullptr)},
  };
}

}  // namespace

std::uint64_t edit_echo_events_visited() { return ECHO_EVENTS_VISITED; }

bool echoes_pitch_edit(std::string_view command_type) {
  return std::find(kEchoTypes.begin(), kEchoTypes.end(), command_type) != kEchoTypes.end();
}

std::optional<json::Value> build_edit_echo(const model::Document& before, const model::Document& after,
                                           const json::Value& result, const json::Value& envelope) {
  std::vector<std::string_view> affected;
  if (const json::Value* ids = result.get("affected_ids"); ids && ids->is_array()) {
    for (const json::Value& id : ids->as_array()) {
      if (id.is_string()) affected.emplace_back(id.as_string());
    }
  }
  const std::unordered_set<std::string_view> wanted(affected.begin(), affected.end());
  if (wanted.empty()) return std::nullopt;

  std::unordered_map<std::string_view, std::vector<std::int64_t>> previous;
  std::vector<Attack> attacks;
  std::vector<std::string> labels;
  // False once more attacks would sound than an echo plays.
  const auto visit_after = [&](const model::Event& event) {
    if (event.kind == "rest") return true;
    if (auto it = previous.find(event.id); it != previous.end() && it->second == written_numbers(event)) return true;
    const model::Assignment* assignment = model::assignment_for_event(after, event);
    if (!assignment) return true;
    const model::Instrument* instrument = model::instrument_of(after, *assignment, event.measure_id, event.offset);
    if (!instrument) return true;
    const std::uint8_t program = sound_map::resolve(*instrument).gm_program;
    const pitch::Interval sounding{0, instrument->written_to_sounding.semitones};
    for (const pitch::Pitch& p : event.pitches) {
      const auto midi = pitch::Pitch::sounding_midi(p, sounding);
      if (!midi) continue;
      const bool doubled = std::any_of(attacks.begin(), attacks.end(), [&](const Attack& a) {
        return a.midi == *midi && a.assignment_id == assignment->id;
      });
      if (doubled) continue;
      attacks.push_back(Attack{event.id, *midi, program, instrument->definition_id, assignment->id});
      labels.push_back(object_label::spelled(p));
      if (attacks.size() > kMaxAttacks) return false;
    }
    return true;
  };

  const auto before_index = model::event_index(before.events);
  const auto after_index = model::event_index(after.events);
  if (!before_index->has_repeats() && !after_index->has_repeats()) {
    // Each id names at most one event: look the wanted ones up, then take
    // them in table order as the walk would.
    const auto& old_entries = *before.events;
    for (std::string_view id : wanted) {
      if (const auto at = before_index->find(old_entries, id)) {
        ++ECHO_EVENTS_VISITED;
        previous.insert_or_assign(old_entries[*at]->id, written_numbers(*old_entries[*at]));
      }
    }
    const auto& new_entries = *after.events;
    std::vector<std::size_t> positions;
    for (std::string_view id : wanted)
      if (const auto at = after_index->find(new_entries, id)) positions.push_back(*at);
    std::sort(positions.begin(), positions.end());
    for (const std::size_t at : positions) {
      ++ECHO_EVENTS_VISITED;
      if (!visit_after(*new_entries[at])) return std::nullopt;
    }
  } else {
    std::size_t found = 0;
    for (const auto& shared : *before.events) {
      if (found >= wanted.size()) break;
      ++ECHO_EVENTS_VISITED;
      if (!wanted.contains(shared->id)) continue;
      ++found;
      previous.insert_or_assign(shared->id, written_numbers(*shared));
    }
    found = 0;
    for (const auto& shared : *after.events) {
      if (found >= wanted.size()) break;
      ++ECHO_EVENTS_VISITED;
      const model::Event& event = *shared;
      if (!wanted.contains(event.id)) continue;
      ++found;
      if (!visit_after(event)) return std::nullopt;
    }
  }
  if (attacks.empty()) return std::nullopt;

  json::Array attack_values;
  for (const Attack& a : attacks) attack_values.push_back(attack_value(a));
  json::Array label_values;
  for (std::string& l : labels) label_values.emplace_back(std::move(l));
  json::Object echo{
      {"labels", std::move(label_values)},
      {"plan",
       json::Object{{"attacks", std::move(attack_values)},
                    {"cursor_events", json::Array{}},
                    {"notated_span_s", json::Value(0.5)}}},
  };
  if (command_type(envelope) == "invert_chords") {
    if (auto inversion = inversion_of(after, affected)) echo.insert_or_assign("inversion", std::move(*inversion));
  }
  return json::Value(std::move(echo));
}

void settle_edit_echo(const model::Document& before, const model::Document& after, const json::Value& result,
                      const json::Value& envelope) {
  EDIT_ECHO.reset();
  const json::Value* status = result.get("status");
  const json::Value* mode = envelope.get("mode");
  if (!status || !status->is_string() || status->as_string() != "applied") return;
  if (!mode || !mode->is_string() || mode->as_string() != "apply") return;
  if (!echoes_pitch_edit(command_type(envelope))) return;
  EDIT_ECHO = build_edit_echo(before, after, result, envelope);
}

}  // namespace command
