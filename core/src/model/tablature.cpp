#include "model/tablature.h"

#include <algorithm>
#include <map>
#include <tuple>

#include <fmt/core.h>

#include "model/document.h"
#include "model/ensemble_lookups.h"
#include "model/midi_spelling.h"
#include "model/pitch_lookups.h"
#include "model/tuning_presets.h"
#include "pitch/pitch_json.h"
#include "records/api.h"
#include "model/staves_json.h"

namespace model {
namespace {

using rational::Rational;

constexpr std::array<std::int64_t, 7> kLetterSemitones{0, 2, 4, 5, 7, 9, 11};  // C D E F G A B

std::optional<std::int64_t> letter_semitones(std::string_view step) {
  if (step.size() != 1 || step[0] < 'A' || step[0] > 'G') return std::nullopt;
  static constexpr std::array<int, 7> kIndexFromA{5, 6, 0, 1, 2, 3, 4};  // A..G to C-based index
  return kLetterSemitones[kIndexFromA[step[0] - 'A']];
}

std::optional<std::int64_t> semitone_number(const StaffTuningLine& line) {
  const auto letter = letter_semitones(line.step);
  if (!letter) return std::nullopt;
  return 12 * static_cast<std::int64_t>(line.octave) + *letter + line.alter;
}

std::optional<std::int64_t> semitone_number(const pitch::Pitch& p) {
  const auto chromatic = pitch::Pitch::chromatic_value(p);
  if (!chromatic) return std::nullopt;
  return static_cast<std::int64_t>(*chromatic - 12);
}

bool valid_tuning(const std::vector<StaffTuningLine>& lines) {
  if (lines.empty() || lines.size() > 12) return false;
  std::array<bool, 13> used{};
  for (const auto& line : lines) {
    if (line.string < 1 || line.string > lines.size() || used[line.string]) return false;
    used[line.string] = true;
    if (!letter_semitones(line.step) || line.alter < -2 || line.alter > 2) return false;
  }
  return true;
}

const StaffTuningLine* line_for_string(const std::vector<StaffTuningLine>& tuning, std::uint8_t string) {
  const auto it = std::ranges::find(tuning, string, &StaffTuningLine::string);
  return it == tuning.end() ? nullptr : &*it;
}

std::optional<std::uint8_t> capo_fret_of(const json::Value& entry, std::string_view assignment_id) {
  const json::Value* id = nullptr;
  const json::Value* fret = nullptr;
  if (entry.is_object()) {
    id = entry.get("assignment_id");
    fret = entry.get("fret");
  } else if (entry.is_array() && entry.as_array().size() == 2) {
    id = &entry.as_array()[0];
    fret = &entry.as_array()[1];
  }
  if (!id || !id->is_string() || id->as_string() != assignment_id) return std::nullopt;
  if (!fret || fret->kind() != json::Kind::Unsigned || fret->as_unsigned() > 255) return std::nullopt;
  return static_cast<std::uint8_t>(fret->as_unsigned());
}

// The instrument in force for the event's assignment, or none.
const Instrument* event_instrument(const Document& doc, const Event& event) {
  const Assignment* a = assignment_for_event(doc, event);
  return a ? instrument_of(doc, *a, event.measure_id, event.offset) : nullptr;
}

bool is_note(const Event& event) { return event.kind == "note"; }

template <class Pred>
std::size_t count_positions(const Document& doc, Pred&& pred) {
  return static_cast<std::size_t>(std::ranges::count_if(doc.tab_positions, std::forward<Pred>(pred)));
}

std::string no_pitch(const Event& event, std::uint64_t pitch_index) {
  return fmt::format("event {} has no pitch {}", event.id, pitch_index);
}

}  // namespace

std::string_view to_text(TabErrorCode code) {
  switch (code) {
    case TabErrorCode::MissingTarget: return "missing_target";
    case TabErrorCode::InvalidRelation: return "invalid_relation";
    case TabErrorCode::UnsupportedTuning: return "unsupported_tuning";
  }
  return "invalid_relation";
}

pitch::Pitch open_pitch(const StaffTuningLine& line) { return pitch::Pitch{line.step, line.octave, Rational{line.alter, 1}}; }

std::uint8_t capo_for_event(const Document& doc, const Event& event) {
  const Assignment* a = assignment_for_event(doc, event);
  if (!a) return 0;
  for (const auto& entry : doc.capos)
    if (const auto fret = capo_fret_of(entry, a->id)) return *fret;
  return 0;
}

std::expected<std::vector<StaffTuningLine>, std::string> tab_tunings_for_event(const Document& doc,
                                                                                const Event& event) {
  const auto undeclared = [&] { return std::unexpected(fmt::format("event {} has no declared tablature tuning", event.id)); };
  const auto malformed = [&] { return std::unexpected(fmt::format("event {} has malformed tablature tuning", event.id)); };
  const Voice* voice = doc.voice(event.voice_id);
  const Staff* staff = voice ? doc.staff(voice->staff_id) : nullptr;
  if (!staff) return undeclared();
  std::vector<StaffTuningLine> candidate;
  if (const StaffTypeEvent* type = staff_type_at(doc, staff->id, event.measure_id, event.offset);
      type && type->staff_type == "tab") {
    if (type->line_count != type->tunings.size()) return malformed();
    candidate = type->tunings;
  } else if (const auto linked = std::ranges::find(doc.linked_tabs, staff->id, &LinkedTab::staff_id);
             linked != doc.linked_tabs.end()) {
    const auto preset = command::tuning_preset(linked->tuning);
    if (!preset) return std::unexpected(fmt::format("event {} has unknown tuning {}", event.id, linked->tuning));
    std::uint8_t number = 0;
    for (const auto& open : *preset)
      candidate.push_back(StaffTuningLine{++number, std::string(open.step), open.octave, 0});
  } else {
    return undeclared();
  }
  if (!valid_tuning(candidate)) return malformed();
  return candidate;
}

bool is_tab_staff_at(const Document& doc, std::string_view staff_id, std::string_view measure_id, Rational offset) {
  const StaffTypeEvent* type = staff_type_at(doc, staff_id, measure_id, offset);
  return type && type->staff_type == "tab";
}

std::vector<TabChoice> tab_choices(const Document& doc, const Event& event, std::uint64_t pitch_index) {
  if (pitch_index >= event.pitches.size()) return {};
  const auto tuning = tab_tunings_for_event(doc, event);
  const Instrument* instrument = event_instrument(doc, event);
  const auto p = semitone_number(event.pitches[pitch_index]);
  if (!tuning || !instrument || !p) return {};
  const std::int64_t c = capo_for_event(doc, event);
  const std::int64_t s = instrument->written_to_sounding.semitones;
  std::vector<TabChoice> choices;
  for (const auto& line : *tuning) {
    const bool used_by_other_member = std::ranges::any_of(doc.tab_positions, [&](const TabPosition& t) {
      return t.event_id == event.id && t.pitch_index != pitch_index && t.string == line.string;
    });
    const auto o = semitone_number(line);
    if (used_by_other_member || !o) continue;
    const std::int64_t fret = *p + s - *o - c;
    if (fret >= 0 && fret <= kHighestTabFret) choices.push_back(TabChoice{line.string, static_cast<std::uint8_t>(fret)});
  }
  return choices;
}

std::vector<TabPosition> tab_positions_for(const Document& doc, const Event& event) {
  const auto tuning = tab_tunings_for_event(doc, event);
  if (!tuning || !is_note(event)) return {};
  std::vector<TabPosition> result;
  std::set<std::uint8_t> taken;
  std::set<std::uint64_t> placed;
  for (const auto& stored : doc.tab_positions) {
    if (stored.event_id != event.id) continue;
    result.push_back(stored);
    taken.insert(stored.string);
    placed.insert(stored.pitch_index);
  }

  const Instrument* instrument = event_instrument(doc, event);
  const pitch::Interval transposition = instrument ? instrument->written_to_sounding : pitch::Interval{};
  struct Target {
    std::uint64_t pitch_index;
    std::int64_t midi;
  };
  std::vector<Target> targets;
  for (std::uint64_t i = 0; i < event.pitches.size(); ++i) {
    if (placed.contains(i)) continue;
    const auto sounding = pitch::Pitch::transpose(event.pitches[i], transposition);
    const auto number = sounding ? semitone_number(*sounding) : std::nullopt;
    if (number) targets.push_back(Target{i, *number + 12});
  }
  std::ranges::stable_sort(targets, std::greater<>{}, &Target::midi);

  // A five-string tuning whose fifth string is above the fourth (a banjo's
  // drone) plays that string only open.
  const StaffTuningLine* fourth = line_for_string(*tuning, 4);
  const StaffTuningLine* fifth = line_for_string(*tuning, 5);
  const auto fourth_number = fourth ? semitone_number(*fourth) : std::nullopt;
  const auto fifth_number = fifth ? semitone_number(*fifth) : std::nullopt;
  const bool reentrant_fifth = tuning->size() == 5 && fourth_number && fifth_number && *fifth_number > *fourth_number;

  const std::int64_t c = capo_for_event(doc, event);
  for (const auto& target : targets) {
    std::optional<TabChoice> best;
    for (const auto& line : *tuning) {
      const auto o = semitone_number(line);
      if (taken.contains(line.string) || !o) continue;
      const std::int64_t fret = target.midi - (*o + 12 + c);
      if (fret < 0 || fret > kHighestChosenFret || (reentrant_fifth && line.string == 5 && fret != 0)) continue;
      const TabChoice choice{line.string, static_cast<std::uint8_t>(fret)};
      if (!best || std::pair(choice.fret, choice.string) < std::pair(best->fret, best->string)) best = choice;
    }
    if (!best) continue;
    taken.insert(best->string);
    result.push_back(TabPosition{fmt::format("tabpos_{}_{}", event.id, target.pitch_index), event.id,
                                 target.pitch_index, best->string, best->fret});
  }
  std::ranges::stable_sort(result, {}, &TabPosition::pitch_index);
  return result;
}

std::expected<std::uint8_t, std::string> tab_fret_for_member(const Document& doc, const Event& event,
                                                             std::uint64_t pitch_index, std::uint8_t string) {
  if (pitch_index >= event.pitches.size()) return std::unexpected(no_pitch(event, pitch_index));
  const auto tuning = tab_tunings_for_event(doc, event);
  if (!tuning) return std::unexpected(tuning.error());
  const StaffTuningLine* line = line_for_string(*tuning, string);
  if (!line) return std::unexpected(fmt::format("string {} is outside tuning for event {}", string, event.id));
  const Instrument* instrument = event_instrument(doc, event);
  if (!instrument) return std::unexpected(fmt::format("event {} has no musical instrument", event.id));
  const auto p = semitone_number(event.pitches[pitch_index]);
  const auto o = semitone_number(*line);
  if (!p || !o) return std::unexpected(fmt::format("event {} has unsupported tuning", event.id));
  const std::int64_t fret =
      (*p + instrument->written_to_sounding.semitones) - *o - static_cast<std::int64_t>(capo_for_event(doc, event));
  if (fret < 0 || fret > kHighestTabFret)
    return std::unexpected(fmt::format("pitch on event {} member {} cannot be played on fixed string {}", event.id,
                                       pitch_index, string));
  return static_cast<std::uint8_t>(fret);
}

std::expected<pitch::Pitch, TabError> tab_written_pitch_for_position(const Document& doc, const Event& event,
                                                                     std::uint64_t pitch_index, std::uint8_t string,
                                                                     std::uint8_t fret) {
  const auto error = [](TabErrorCode code, std::string message) {
    return std::unexpected(TabError{code, std::move(message)});
  };
  if (pitch_index >= event.pitches.size()) return error(TabErrorCode::MissingTarget, no_pitch(event, pitch_index));
  const auto tuning = tab_tunings_for_event(doc, event);
  if (!tuning) return error(TabErrorCode::InvalidRelation, tuning.error());
  const StaffTuningLine* line = line_for_string(*tuning, string);
  if (!line)
    return error(TabErrorCode::InvalidRelation,
                 fmt::format("string {} is outside tuning for event {}", string, event.id));
  const Instrument* instrument = event_instrument(doc, event);
  if (!instrument)
    return error(TabErrorCode::InvalidRelation, fmt::format("event {} has no musical instrument", event.id));
  const pitch::Pitch& current = event.pitches[pitch_index];
  const auto o = semitone_number(*line);
  const auto p = semitone_number(current);
  if (!o || !p) return error(TabErrorCode::UnsupportedTuning, "tab pitch arithmetic failed");
  const std::int64_t w = *o + fret + capo_for_event(doc, event) - instrument->written_to_sounding.semitones;
  if (w == *p) return current;
  if (w + 12 < 0 || w + 12 > 255)
    return error(TabErrorCode::UnsupportedTuning,
                 fmt::format("written tab pitch for event {} is outside the shipped spelling range", event.id));
  const Voice* voice = doc.voice(event.voice_id);
  if (!voice) return error(TabErrorCode::InvalidRelation, fmt::format("event {} has no voice", event.id));
  const std::int8_t key = key_fifths_for_staff_at(doc, voice->staff_id, event.measure_id);
  return midi::midi_to_pitch_in_key(static_cast<std::uint8_t>(w + 12), key);
}

std::optional<pitch::Pitch> tab_pitch(const Document& doc, const TabPosition& position) {
  const Event* event = doc.event(position.event_id);
  if (!event || !is_note(*event) || position.pitch_index >= event->pitches.size() || position.fret > kHighestTabFret)
    return std::nullopt;
  const auto tuning = tab_tunings_for_event(doc, *event);
  if (!tuning) return std::nullopt;
  const StaffTuningLine* line = line_for_string(*tuning, position.string);
  if (!line) return std::nullopt;
  const std::int32_t semitones = position.fret + capo_for_event(doc, *event);
  const auto sounding = pitch::Pitch::transpose(open_pitch(*line), pitch::Interval{0, semitones});
  if (!sounding) return std::nullopt;
  return *sounding;
}

std::optional<std::string> tab_position_identity_fault(const Document& doc, const TabPosition& position) {
  if (position.id.empty() ||
      count_positions(doc, [&](const TabPosition& t) { return t.id == position.id; }) != 1)
    return "tab position has a missing or duplicate id";
  const Event* event = doc.event(position.event_id);
  if (!event) return fmt::format("tab position {} has missing event {}", position.id, position.event_id);
  if (!is_note(*event) || position.pitch_index >= event->pitches.size()) return no_pitch(*event, position.pitch_index);
  if (count_positions(doc, [&](const TabPosition& t) {
        return t.event_id == position.event_id && t.pitch_index == position.pitch_index;
      }) != 1)
    return fmt::format("event {} has duplicate tab positions for member {}", position.event_id, position.pitch_index);
  if (count_positions(doc, [&](const TabPosition& t) {
        return t.event_id == position.event_id && t.string == position.string;
      }) != 1)
    return fmt::format("tab string {} is already assigned in event {}", position.string, position.event_id);
  return std::nullopt;
}

std::optional<std::string> tab_position_fault(const Document& doc, const TabPosition& position) {
  if (auto fault = tab_position_identity_fault(doc, position)) return fault;
  const Event* event = doc.event(position.event_id);
  if (!event) return fmt::format("tab position {} has missing event {}", position.id, position.event_id);
  const auto fret = tab_fret_for_member(doc, *event, position.pitch_index, position.string);
  if (!fret) return fret.error();
  if (*fret != position.fret)
    return fmt::format("tab position {} disagrees with written pitch on event {} member {}", position.id,
                       position.event_id, position.pitch_index);
  return std::nullopt;
}

std::optional<std::string> validate_tab_positions(const Document& doc) {
  for (const auto& position : doc.tab_positions)
    if (auto fault = tab_position_fault(doc, position)) return fault;
  return std::nullopt;
}

std::vector<json::Value> tab_position_diagnostics(const Document& doc) {
  std::vector<json::Value> out;
  for (const auto& position : doc.tab_positions) {
    auto fault = tab_position_fault(doc, position);
    if (!fault) continue;
    const Event* event = doc.event(position.event_id);
    std::string message = std::move(*fault);
    if (message.starts_with("tab position ") && message.find(" disagrees with written pitch ") != std::string::npos &&
        event && position.pitch_index < event->pitches.size()) {
      if (const auto required = tab_fret_for_member(doc, *event, position.pitch_index, position.string)) {
        const pitch::Pitch& p = event->pitches[position.pitch_index];
        message += fmt::format("; stored string {} fret {}; written {}{} alter {}/{}; required fret {}",
                               position.string, position.fret, p.step, p.octave, p.alter.n, p.alter.d, *required);
      }
    }
    json::Array ids;
    if (event) ids.emplace_back(position.event_id);
    json::Object diagnostic;
    diagnostic["code"] = json::Value("invalid_relation");
    diagnostic["message"] = json::Value(std::move(message));
    diagnostic["object_ids"] = json::Value(std::move(ids));
    out.emplace_back(std::move(diagnostic));
  }
  return out;
}

json::Value tab_physical_context(const Document& doc, const TabPosition& position) {
  const Event* event = doc.event(position.event_id);
  if (!event) return json::Value(nullptr);
  json::Object context;
  context["kind"] = json::Value(event->kind);
  context["pitch"] = position.pitch_index < event->pitches.size()
                         ? records::to_value(event->pitches[position.pitch_index])
                         : json::Value(nullptr);
  context["voice_id"] = json::Value(event->voice_id);
  json::Object tunings;
  if (const auto tuning = tab_tunings_for_event(doc, *event))
    tunings["Ok"] = records::to_value(*tuning);
  else
    tunings["Err"] = json::Value(tuning.error());
  context["tunings"] = json::Value(std::move(tunings));
  const Instrument* instrument = event_instrument(doc, *event);
  context["interval"] = instrument ? records::to_value(instrument->written_to_sounding) : json::Value(nullptr);
  return json::Value(std::move(context));
}

std::optional<std::string> validate_tab_transition(const Document& doc, const Document& before) {
  using MemberKey = std::pair<std::string_view, std::uint64_t>;
  using StringKey = std::pair<std::string_view, std::uint8_t>;
  using WholeKey = std::tuple<std::string_view, std::string_view, std::uint64_t, std::uint8_t, std::uint8_t>;
  struct Counts {
    std::map<WholeKey, std::size_t> identical;
    FxHashMap<std::string_view, std::size_t> ids;
    FxHashMap<MemberKey, std::size_t> members;
    FxHashMap<StringKey, std::size_t> strings;
  };
  const auto count = [](const Document& d) {
    Counts c;
    for (const auto& t : d.tab_positions) {
      ++c.identical[WholeKey(t.id, t.event_id, t.pitch_index, t.string, t.fret)];
      ++c.ids[t.id];
      ++c.members[MemberKey(t.event_id, t.pitch_index)];
      ++c.strings[StringKey(t.event_id, t.string)];
    }
    return c;
  };
  const auto lookup = [](const auto& map, const auto& key) -> std::size_t {
    const auto it = map.find(key);
    return it == map.end() ? 0 : it->second;
  };
  const Counts now = count(doc), was = count(before);
  for (const auto& position : doc.tab_positions) {
    const WholeKey whole(position.id, position.event_id, position.pitch_index, position.string, position.fret);
    const bool unchanged =
        lookup(now.identical, whole) <= lookup(was.identical, whole) &&
        lookup(now.ids, std::string_view(position.id)) <= lookup(was.ids, std::string_view(position.id)) &&
        lookup(now.members, MemberKey(position.event_id, position.pitch_index)) <=
            lookup(was.members, MemberKey(position.event_id, position.pitch_index)) &&
        lookup(now.strings, StringKey(position.event_id, position.string)) <=
            lookup(was.strings, StringKey(position.event_id, position.string)) &&
        tab_physical_context(doc, position) == tab_physical_context(before, position);
    if (unchanged) continue;
    if (auto fault = tab_position_fault(doc, position)) return fault;
  }
  return std::nullopt;
}

std::expected<std::vector<std::string>, std::string> reconcile_tab_members(Document& doc, const TabMembers& members) {
  const auto is_member = [&](const TabPosition& t) { return members.contains({t.event_id, t.pitch_index}); };
  for (const auto& position : doc.tab_positions)
    if (is_member(position))
      if (auto fault = tab_position_identity_fault(doc, position)) return std::unexpected(std::move(*fault));
  std::vector<std::uint8_t> frets;
  frets.reserve(doc.tab_positions.size());
  for (const auto& position : doc.tab_positions) {
    if (!is_member(position)) {
      frets.push_back(position.fret);
      continue;
    }
    const Event* event = doc.event(position.event_id);
    if (!event) return std::unexpected(fmt::format("event {} does not exist", position.event_id));
    const auto fret = tab_fret_for_member(doc, *event, position.pitch_index, position.string);
    if (!fret) return std::unexpected(fret.error());
    frets.push_back(*fret);
  }
  std::vector<std::string> changed;
  for (std::size_t i = 0; i < frets.size(); ++i) {
    auto& position = doc.tab_positions[i];
    if (position.fret == frets[i]) continue;
    position.fret = frets[i];
    changed.push_back(position.id);
  }
  return changed;
}

std::expected<std::vector<std::string>, std::string> reconcile_tab_positions(Document& doc,
                                                                             const std::set<std::string>& event_ids) {
  TabMembers members;
  for (const auto& position : doc.tab_positions)
    if (event_ids.contains(position.event_id)) members.emplace(position.event_id, position.pitch_index);
  return reconcile_tab_members(doc, members);
}

}  // namespace model
