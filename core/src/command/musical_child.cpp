#include "command/musical_child.h"

#include <algorithm>
#include <array>

#include <fmt/format.h>

#include "command/seams/projection_edits.h"
#include "command/command_body.h"

namespace command {
namespace {

constexpr std::array<std::string_view, 41> kMusicalTransactionTypes = {
    "transpose_events", "set_instrument", "set_duration", "delete_events", "set_pitch", "shift_pitch_steps",
    "set_key", "set_time_signature", "set_tempo", "set_title", "set_clef", "set_lyric", "set_marking", "set_text",
    "set_chord_symbol", "add_span", "remove_span", "apply_tuplet", "add_player", "create_part",
    "create_alternative_projection", "set_event_flags", "accept_reading", "set_composer", "set_rehearsal_mark",
    "set_instrument_names", "set_pickup_measure", "remove_player", "set_instrument_name_visibility",
    "set_layout_offset", "set_break", "respell_enharmonic", "set_notehead", "set_accidental_display",
    "remove_chord_pitches", "set_page_setup", "reorder_player", "reduce_to_grid", "disable_lens_rule",
    "enable_lens_rule", "add_graphic"};

constexpr std::array<std::string_view, 5> kEntryCommands = {"paste", "insert_event", "pointer_insert",
                                                            "note_entry_key", "midi_step_chord"};

bool listed(std::span<const std::string_view> list, std::string_view type) {
  return std::ranges::find(list, type) != list.end();
}

enum class IdKind { None, Event, Staff, Voice, Assignment, Layout, Span, Text, Lyric, Chord, Pitch };

IdKind kind_of_member(std::string_view name) {
  static constexpr std::array<std::pair<std::string_view, IdKind>, 19> kMembers = {{
      {"event_id", IdKind::Event},       {"event_ids", IdKind::Event},     {"to_event", IdKind::Event},
      {"from_event", IdKind::Event},     {"target_ids", IdKind::Event},    {"anchor_event_id", IdKind::Event},
      {"staff_id", IdKind::Staff},       {"staff_ids", IdKind::Staff},     {"voice_id", IdKind::Voice},
      {"voice_ids", IdKind::Voice},      {"assignment_id", IdKind::Assignment}, {"layout_id", IdKind::Layout},
      {"span_id", IdKind::Span},         {"text_id", IdKind::Text},        {"lyric_id", IdKind::Lyric},
      {"chord_id", IdKind::Chord},       {"pitch_id", IdKind::Pitch},      {"pitch_ids", IdKind::Pitch},
      {"", IdKind::None},
  }};
  for (const auto& [member, kind] : kMembers)
    if (member == name) return kind;
  return IdKind::None;
}

void remap_in(const IdMap& map, std::string& id) {
  if (auto it = map.find(id); it != map.end()) id = it->second;
}

void remap_keyed(const KeyedIdMap& map, std::string_view prefix, std::string& id) {
  if (map.empty()) return;
  if (auto it = map.find(fmt::format("{}:{}", prefix, id)); it != map.end()) id = it->second;
}

// "{old}_p{rest}" -> "{new}_p{rest}", the longest matching old id winning.
// Each "_p" of the string marks one candidate old id, so the map is probed
// once per candidate rather than walked for every string.
void remap_pitch(const IdMap& event_map, std::string& id) {
  if (event_map.empty()) return;
  std::size_t at = id.rfind("_p");
  while (at != std::string::npos) {
    if (auto it = event_map.find(id.substr(0, at)); it != event_map.end()) {
      id = fmt::format("{}_p{}", it->second, std::string_view(id).substr(at + 2));
      return;
    }
    at = at == 0 ? std::string::npos : id.rfind("_p", at - 1);
  }
}

}  // namespace

std::optional<Fail> validate_musical_child(const json::Value& child, bool entry_commands_allowed) {
  const json::Value* type_value = child.get("type");
  const std::string_view type =
      type_value != nullptr && type_value->is_string() ? std::string_view(type_value->as_string()) : std::string_view();
  if (listed(kMusicalTransactionTypes, type)) {
    if (type == "add_player") {
      const json::Value* mode = child.get("mode");
      if (mode != nullptr && mode->is_string() && mode->as_string() != "empty")
        return fail("unsupported_command", "musical transactions support empty add_player only");
    }
    return std::nullopt;
  }
  if (entry_commands_allowed && listed(kEntryCommands, type)) return std::nullopt;
  return fail("unsupported_command", fmt::format("{} is not permitted in a musical transaction", type));
}

Outcome apply_musical_child(model::Document& document, const json::Value& child, std::string_view child_command_id) {
  if (auto refusal = validate_projection_edit(child)) return std::move(*refusal);
  Outcome outcome = apply_command_with_delivery_cache(document, child, child_command_id, nullptr);
  if (auto* applied = std::get_if<Applied>(&outcome)) {
    if (applied->status != "applied" && applied->status != "no_op")
      return fail("unsupported_command", "nested musical edit requires a separate user choice");
  }
  return outcome;
}

void remap_command_value(json::Value& value, std::string_view member_name, const IdMap& event_map,
                         const IdMap& staff_map, const IdMap& voice_map, const IdMap& assignment_map,
                         const IdMap& layout_map, const KeyedIdMap& keyed_map) {
  if (value.is_string()) {
    std::string& id = value.as_string();
    switch (kind_of_member(member_name)) {
      case IdKind::Event: remap_in(event_map, id); break;
      case IdKind::Staff: remap_in(staff_map, id); break;
      case IdKind::Voice: remap_in(voice_map, id); break;
      case IdKind::Assignment: remap_in(assignment_map, id); break;
      case IdKind::Layout: remap_in(layout_map, id); break;
      case IdKind::Span: remap_keyed(keyed_map, "span", id); break;
      case IdKind::Text: remap_keyed(keyed_map, "text", id); break;
      case IdKind::Lyric: remap_keyed(keyed_map, "lyric", id); break;
      case IdKind::Chord: remap_keyed(keyed_map, "chord", id); break;
      case IdKind::Pitch: remap_pitch(event_map, id); break;
      case IdKind::None: break;
    }
  } else if (value.is_array()) {
    for (json::Value& element : value.as_array())
      remap_command_value(element, member_name, event_map, staff_map, voice_map, assignment_map, layout_map,
                          keyed_map);
  } else if (value.is_object()) {
    for (auto& [name, member] : value.as_object())
      remap_command_value(member, name, event_map, staff_map, voice_map, assignment_map, layout_map, keyed_map);
  }
}

}  // namespace command
