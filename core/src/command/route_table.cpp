#include "command/route_table.h"

#include <algorithm>
#include <array>
#include <mutex>
#include <utility>

#include "command/receipts.h"
#include "command/route_registrations.h"

namespace command {
namespace {

// In byte order, so that a lookup can search it.
constexpr std::array<std::string_view, 206> kRoutedTypes = {
    "accept_layout", "accept_reading", "acknowledge_lens_issue", "add_chord_symbols_from_harmony", "add_graphic",
    "add_movement", "add_ossia", "add_player", "add_span", "append_movement_from_musicxml",
    "apply_harp_pedaling", "apply_marking_proposals", "apply_mockup_import", "apply_part_legibility",
    "apply_preview", "apply_reconciliation", "apply_style", "apply_tuplet", "ask", "attach_recognized_regions",
    "bootstrap_first_light", "bring_in_accept_alternative", "bring_in_import_delivery", "bring_in_resolve_group",
    "cancel_entry_tuplet", "clear_lens_acknowledgement", "clear_pass_override", "command_batch",
    "complete_entry_tuplet", "condensing_change", "convert_cue", "create_alternative_projection", "create_cue",
    "create_part", "create_variant", "create_variant_and_edit", "creative_variation", "cue_before_entry",
    "decondense", "delete_events", "delete_measures", "delete_movement", "delete_objects", "delete_part",
    "delete_sketch", "deliver", "develop_idea", "disable_lens_rule", "discard_midi_track", "edit_concert_view",
    "edit_projection_source", "edit_with_returns", "enable_lens_rule", "export_keyset", "export_musicxml",
    "export_pdfs", "export_svg", "extend_to_next_attack", "filter_selection", "flip", "freeze_piano_reduction",
    "idea_sketch", "import_folder", "import_midi", "import_musicxml", "import_musx", "import_part",
    "insert_event", "insert_grace", "insert_measures", "insert_movement", "invert_chords", "keep_promise",
    "level_passage", "link_recording", "make_link_independent", "mark_ambiguous", "midi_step_chord",
    "move_bar_to_system", "move_movement", "normalize_authored_tuplet", "note_entry_key", "open_entry_tuplet",
    "orchestrate_by_precedent", "paste", "place_sketch", "pointer_insert", "propagate_part_formatting",
    "ready_for_players_apply", "ready_for_players_export", "ready_for_players_reissue", "reconcile_revision",
    "record_reason", "reduce_to_grid", "reinterpret_midi", "release_pin", "release_promise",
    "remove_chord_pitches", "remove_last_chord_pitch", "remove_player", "remove_rehearsal_mark",
    "remove_slash_region", "remove_span", "remove_staff_group", "remove_tempo_change", "remove_zudadava_object",
    "reorder_player", "repeat_selection", "reset_layout_override", "resolve_decondensed", "respell_enharmonic",
    "restore_named_version", "restore_passage_original", "restore_scoped_version", "save_house_style",
    "scale_durations", "score_doctor_apply", "score_doctor_clear_ignore", "score_doctor_ignore", "select_events",
    "select_objects", "select_passage", "select_phrase", "set_accidental_display", "set_bar_number_scheme",
    "set_beam_group", "set_break", "set_capo", "set_caret", "set_chord_diagrams", "set_chord_playback",
    "set_chord_symbol", "set_clef", "set_composer", "set_concert_pitch", "set_cross_staff", "set_divisi",
    "set_drum_map", "set_duration", "set_engraving_tokens", "set_entry_order", "set_event_flags",
    "set_ghost_note", "set_guitar_technique", "set_harp_pedals", "set_instrument",
    "set_instrument_name_visibility", "set_instrument_names", "set_irregular_measure", "set_key",
    "set_kit_legend", "set_layout_offset", "set_layout_visibility", "set_linked_tab", "set_lv_tie", "set_lyric",
    "set_lyric_line_style", "set_marking", "set_measure_repeat", "set_mix", "set_movement_name",
    "set_multirests", "set_music_font_theme", "set_notehead", "set_page_banner", "set_page_setup",
    "set_pass_override", "set_piano_reduction", "set_pickup_measure", "set_pitch", "set_playback_shaping",
    "set_player_sound", "set_rehearsal_mark", "set_rehearsal_reduction", "set_repeat_structure",
    "set_score_info", "set_slash_region", "set_source_region", "set_staff_group", "set_staff_spacing",
    "set_staff_type", "set_stanza_block", "set_style_layers", "set_style_property", "set_tab_position",
    "set_tacet", "set_tempo", "set_text", "set_text_frame", "set_time_signature", "set_title", "set_tremolo",
    "set_tuplet", "set_voice", "setup_score", "shift_pitch_steps", "smart_hand_split", "spelling_ignore",
    "spelling_replace", "suggest_cues", "swap_voices", "teach_style_accept", "teach_style_reset", "transpose",
    "transpose_events", "voice_for_section"
};
static_assert(std::ranges::is_sorted(kRoutedTypes));
static_assert(std::ranges::adjacent_find(kRoutedTypes) == kRoutedTypes.end());

struct SharedTable {
  std::mutex mutex;
  RouteTable table;
};

SharedTable& shared_table() {
  static SharedTable* shared = [] {
    auto* s = new SharedTable;
    register_all_routes(s->table);
    return s;
  }();
  return *shared;
}

Applied applied_ids(std::vector<std::string> ids, bool empty_is_no_op) {
  Applied a;
  if (ids.empty() && empty_is_no_op) a.status = "no_op";
  a.affected_ids = std::move(ids);
  return a;
}

}  // namespace

std::span<const std::string_view> routed_type_names() { return kRoutedTypes; }

bool is_routed_type(std::string_view type) {
  // Every routed name is 3 to 30 bytes long.
  if (type.size() < 3 || type.size() > 30) return false;
  return std::ranges::binary_search(kRoutedTypes, type);
}

std::string code_from_prefix(std::string_view text) {
  return std::string(text.substr(0, text.find(':')));
}

std::string code_from_keyword(std::string_view text) {
  if (text.starts_with("invalid_relation")) return "invalid_relation";
  if (text.starts_with("missing")) return "missing_target";
  return "schema_invalid";
}

Outcome convert_answer(const Route& route, model::Document& document, HandlerAnswer answer,
                       std::string_view digest_before) {
  if (auto* f = std::get_if<Fail>(&answer)) return std::move(*f);
  if (auto* cm = std::get_if<CodeMessage>(&answer)) return fail(cm->code, std::move(cm->message));
  if (auto* t = std::get_if<TextFailure>(&answer)) {
    const std::string code =
        route.failure == FailureRule::KeywordCode ? code_from_keyword(t->text) : code_from_prefix(t->text);
    return fail(code, std::move(t->text));
  }
  if (auto* a = std::get_if<Applied>(&answer)) return std::move(*a);
  auto ids = std::move(std::get<AffectedIds>(answer).ids);
  switch (route.success) {
    case SuccessRule::IdsOrNoOp:
      return applied_ids(std::move(ids), true);
    case SuccessRule::ContentChecked: {
      auto moved = unmoved(document, digest_before, std::move(ids));
      if (!moved) return std::move(moved.error());
      return std::move(*moved);
    }
    case SuccessRule::PassThrough:
    case SuccessRule::IdsApplied:
      break;
  }
  return applied_ids(std::move(ids), false);
}

bool RouteTable::add(std::string_view type, Route route) {
  if (!is_routed_type(type)) return false;
  replace(type, std::move(route));
  return true;
}

std::optional<Route> RouteTable::replace(std::string_view type, std::optional<Route> route) {
  auto it = std::ranges::lower_bound(rows_, type, {}, [](const auto& row) { return std::string_view(row.first); });
  std::optional<Route> previous;
  const bool present = it != rows_.end() && it->first == type;
  if (present) previous = *it->second;
  if (!route) {
    if (present) rows_.erase(it);
  } else if (present) {
    it->second = std::make_shared<const Route>(std::move(*route));
  } else {
    rows_.emplace(it, std::string(type), std::make_shared<const Route>(std::move(*route)));
  }
  return previous;
}

const Route* RouteTable::find(std::string_view type) const {
  auto it = std::ranges::lower_bound(rows_, type, {}, [](const auto& row) { return std::string_view(row.first); });
  return it != rows_.end() && it->first == type ? it->second.get() : nullptr;
}

// Rows exist only for routed types (`add` refuses others), except the rows
// a test scope puts in through `replace_route`.
std::shared_ptr<const Route> find_route(std::string_view type) {
  SharedTable& s = shared_table();
  std::lock_guard lock(s.mutex);
  auto it = std::ranges::lower_bound(s.table.rows_, type, {},
                                     [](const auto& row) { return std::string_view(row.first); });
  return it != s.table.rows_.end() && it->first == type ? it->second : nullptr;
}

std::optional<Route> replace_route(std::string_view type, std::optional<Route> route) {
  SharedTable& s = shared_table();
  std::lock_guard lock(s.mutex);
  return s.table.replace(type, std::move(route));
}

Route make_full_route(std::function<Outcome(const RouteArgs&)> handler) {
  Route r;
  r.run = [handler = std::move(handler)](const RouteArgs& a) { return route_answer::of(handler(a)); };
  return r;
}

}  // namespace command
