#include "command/vocabulary.h"

#include <algorithm>
#include <array>

// Generated from the declared lists; keep the order: it is what the
// application is told.

namespace command {

namespace {
constexpr std::array<std::string_view, 67> kSchemaDeclared = {
    "transpose_events",
    "select_objects",
    "set_instrument",
    "set_layout_offset",
    "accept_reading",
    "set_duration",
    "delete_events",
    "create_part",
    "reset_layout_override",
    "add_span",
    "remove_span",
    "apply_preview",
    "set_tuplet",
    "set_voice",
    "set_repeat_structure",
    "set_playback_shaping",
    "set_rehearsal_mark",
    "set_break",
    "move_bar_to_system",
    "remove_player",
    "set_clef",
    "set_staff_type",
    "set_tab_position",
    "set_lyric",
    "set_beam_group",
    "set_mix",
    "release_pin",
    "set_text",
    "set_chord_symbol",
    "set_style_property",
    "apply_style",
    "save_house_style",
    "set_pitch",
    "shift_pitch_steps",
    "invert_chords",
    "create_cue",
    "suggest_cues",
    "condensing_change",
    "decondense",
    "propagate_part_formatting",
    "delete_measures",
    "set_notehead",
    "set_drum_map",
    "create_variant",
    "create_variant_and_edit",
    "edit_projection_source",
    "add_player",
    "set_marking",
    "set_key",
    "set_time_signature",
    "set_tempo",
    "set_title",
    "create_named_version",
    "inspect_named_version",
    "restore_named_version",
    "delete_named_version",
    "compact_history",
    "set_source_region",
    "inspect_source_evidence",
    "export_original_source",
    "set_text_frame",
    "edit_with_returns",
    "select_phrase",
    "task_answer",
    "spelling_ignore",
    "spelling_replace",
    "replay_recipe",
};

constexpr std::string_view k_delete_part[] = {"layout_id"};
constexpr std::string_view k_set_engraving_tokens[] = {"scope_id", "tokens", "strengths", "font_defaults"};
constexpr std::string_view k_set_style_layers[] = {"layout_id", "purpose_scope_id", "house_scope_id"};
constexpr std::string_view k_set_player_sound[] = {"assignment_id", "audio_unit"};
constexpr std::string_view k_delete_objects[] = {"objects", "replacement"};
constexpr std::string_view k_remove_chord_pitches[] = {"pitch_ids"};
constexpr std::string_view k_filter_selection[] = {"preset", "layout_id"};
constexpr std::string_view k_attach_recognized_regions[] = {"source_path", "source_digest", "pages", "regions"};
constexpr std::string_view k_ask[] = {"request_text", "created_utc", "instrument_id", "position", "plan_proposal", "plan_text", "clause_payload_tokens", "on_device_model_available", "assembled_payload_tokens", "scope_resolved", "permitted_operations", "destination_grant", "deterministic_grammar"};
constexpr std::string_view k_insert_measures[] = {"count", "before_measure_id", "extent", "new_ids"};
constexpr std::string_view k_insert_event[] = {"event", "grace", "on_occupied"};
constexpr std::string_view k_insert_grace[] = {"anchor_event_id", "pitches", "duration", "slash", "steal_time_previous", "steal_time_following", "make_time", "unmeasured"};
constexpr std::string_view k_set_event_flags[] = {"event_ids", "flags", "cue_silent"};
constexpr std::string_view k_set_tremolo[] = {"tremolo", "operation", "target_ids"};
constexpr std::string_view k_flip[] = {"layout_id", "object_ids"};
constexpr std::string_view k_create_alternative_projection[] = {"source_layout_id", "assignment_id", "name", "preserve", "instrument", "layout_id", "projection_id"};
constexpr std::string_view k_set_tacet[] = {"movement_id", "assignment_id", "tacet"};
constexpr std::string_view k_set_bar_number_scheme[] = {"layout_id", "scheme", "n"};
constexpr std::string_view k_set_pass_override[] = {"effect", "passes", "assignment_id", "start_measure_id", "end_measure_id", "event_ids"};
constexpr std::string_view k_clear_pass_override[] = {"override_id", "assignment_id", "start_measure_id", "end_measure_id", "event_ids"};
constexpr std::string_view k_set_lyric_line_style[] = {"lyric_id", "line_id", "italic", "above"};
constexpr std::string_view k_transpose[] = {"scope", "event_ids", "direction", "mode", "fifths", "number", "quality", "octaves", "diatonic", "include_keys"};
constexpr std::string_view k_set_concert_pitch[] = {"layout_id", "concert_pitch"};
constexpr std::string_view k_set_staff_spacing[] = {"layout_id", "staff_id", "measure_id", "extra_su"};
constexpr std::string_view k_edit_concert_view[] = {"layout_id", "edit"};
constexpr std::string_view k_respell_enharmonic[] = {"direction", "event_ids"};
constexpr std::string_view k_set_pickup_measure[] = {"measure_id", "numerator", "denominator"};
constexpr std::string_view k_set_irregular_measure[] = {"measure_id", "numerator", "denominator"};
constexpr std::string_view k_set_accidental_display[] = {"event_id", "pitch_index", "policy", "parentheses", "bracket"};
constexpr std::string_view k_set_instrument_names[] = {"assignment_id", "display_name", "short_name", "group_name", "projection_id"};
constexpr std::string_view k_export_pdfs[] = {"directory", "formats", "layout_ids", "audio_render", "filename_template", "resolution"};
constexpr std::string_view k_deliver[] = {"destination_grant", "directory", "formats", "layout_ids", "audio_render", "filename_template", "resolution"};
constexpr std::string_view k_save_document[] = {"path", "location", "defer_saved_revision", "removed_asset_roles", "added_asset_roles", "checkpoint"};
constexpr std::string_view k_verify_published_save[] = {"path", "expected_revision", "expected_generation_id"};
constexpr std::string_view k_load_document[] = {"path", "name", "file", "detected_format"};
constexpr std::string_view k_inspect_package[] = {"path", "all_faults"};
constexpr std::string_view k_inspect_recovery[] = {"path"};
constexpr std::string_view k_repair_package[] = {"path", "destination"};
constexpr std::string_view k_note_entry_key[] = {"key", "keyset", "scope", "fret", "string", "on_occupied"};
constexpr std::string_view k_open_entry_tuplet[] = {"actual", "normal", "unit"};
constexpr std::string_view k_pointer_insert[] = {"staff_id", "measure_id", "offset", "staff_y", "staff_top", "voice_id", "on_occupied"};
constexpr std::string_view k_select_events[] = {"event_ids"};
constexpr std::string_view k_select_passage[] = {"passage"};
constexpr std::string_view k_revoke_preview[] = {"preview_id"};
constexpr std::string_view k_midi_step_chord[] = {"notes", "keyset", "on_occupied"};
constexpr std::string_view k_set_entry_order[] = {"order"};
constexpr std::string_view k_command_batch[] = {"commands"};
constexpr std::string_view k_apply_marking_proposals[] = {"proposal_revision", "commands"};
constexpr std::string_view k_task_transition[] = {"task_id", "event", "to", "updated_utc", "expected_state_version", "request_transmitted", "reconciliation", "command_ids", "result_refs", "last_error"};
constexpr std::string_view k_link_recording[] = {"recording"};
constexpr std::string_view k_make_link_independent[] = {"link_id"};
constexpr std::string_view k_place_sketch[] = {"sketch_id", "target", "policy", "mode", "recorded_take", "source_regions"};
constexpr std::string_view k_delete_sketch[] = {"sketch_id"};
constexpr std::string_view k_set_caret[] = {"staff_id", "voice_id", "voice_index", "measure_id", "octave", "offset"};
constexpr std::string_view k_import_musicxml[] = {"xml", "path", "printed_pdf", "print_reading", "sib_sidecar"};
constexpr std::string_view k_import_part[] = {"xml"};
constexpr std::string_view k_import_folder[] = {"directory"};
constexpr std::string_view k_export_musicxml[] = {"path", "profile", "layout_id"};
constexpr std::string_view k_export_keyset[] = {"path", "what", "keyset"};
constexpr std::string_view k_setup_score[] = {"document_id", "title", "composer", "quarter_bpm", "tempo_text", "template", "form", "players", "instruments", "staves", "key_mode", "fifths", "measure_count", "numerator", "denominator", "pickup", "symbol"};
constexpr std::string_view k_paste[] = {"fragment", "target", "policy", "mode", "recorded_take", "source_regions"};
constexpr std::string_view k_repeat_selection[] = {"event_ids", "passage", "dynamic_ids", "text_ids", "lyric_ids", "chord_ids"};
constexpr std::string_view k_scale_durations[] = {"factor", "event_ids"};
constexpr std::string_view k_swap_voices[] = {"event_ids"};
constexpr std::string_view k_import_midi[] = {"path", "options", "recording"};
constexpr std::string_view k_reinterpret_midi[] = {"options"};
constexpr std::string_view k_discard_midi_track[] = {"source_track"};
constexpr std::string_view k_apply_mockup_import[] = {"overrides"};
constexpr std::string_view k_score_doctor_apply[] = {"issue_ids", "fix_all_key", "spelling_findings"};
constexpr std::string_view k_score_doctor_clear_ignore[] = {"issue_id"};
constexpr std::string_view k_score_doctor_ignore[] = {"issue_id", "reason", "spelling_findings"};
constexpr std::string_view k_ready_for_players_export[] = {"reviewed_revision", "layout_ids", "revision_letter", "two_sided", "from_revision", "first_issue", "directory", "formats", "audio_render", "filename_template", "resolution"};
constexpr std::string_view k_ready_for_players_reissue[] = {"from_revision", "two_sided", "revision_letter"};
constexpr std::string_view k_ready_for_players_apply[] = {"reviewed_revision", "two_sided", "viewing_distance_mm", "from_revision", "previous_letter", "first_issue", "turn_seconds"};
constexpr std::string_view k_bring_in_accept_alternative[] = {"object_id", "alternative_index"};
constexpr std::string_view k_bring_in_resolve_group[] = {"group_id", "choice"};
constexpr std::string_view k_bring_in_import_delivery[] = {"delivery", "pages", "source_path", "artifact_digest"};
constexpr std::string_view k_reduce_to_grid[] = {"grid", "event_ids"};
constexpr std::string_view k_extend_to_next_attack[] = {"event_ids"};
constexpr std::string_view k_smart_hand_split[] = {"staff_id", "event_ids"};
constexpr std::string_view k_import_musx[] = {"path", "file", "printed_pdf", "print_reading"};
constexpr std::string_view k_apply_tuplet[] = {"event_ids", "actual", "normal"};
constexpr std::string_view k_normalize_authored_tuplet[] = {"exception_id"};
constexpr std::string_view k_set_music_font_theme[] = {"profile_id", "theme"};
constexpr std::string_view k_remove_tempo_change[] = {"measure_id", "offset"};
constexpr std::string_view k_remove_rehearsal_mark[] = {"rehearsal_mark_id"};
constexpr std::string_view k_export_svg[] = {"layout_id", "path", "page_index"};
constexpr std::string_view k_set_page_setup[] = {"layout_id", "page_spec"};
constexpr std::string_view k_accept_layout[] = {"layout_id", "system_starts"};
constexpr std::string_view k_apply_part_legibility[] = {"part_id", "staff_mm_milli"};
constexpr std::string_view k_set_slash_region[] = {"staff_id", "start_measure_id", "end_measure_id", "kind", "use_stems", "id"};
constexpr std::string_view k_remove_slash_region[] = {"id"};
constexpr std::string_view k_set_measure_repeat[] = {"bars", "operation", "staff_id", "measure_id", "event_ids"};
constexpr std::string_view k_set_ghost_note[] = {"event_ids", "ghost"};
constexpr std::string_view k_set_lv_tie[] = {"event_ids", "lv"};
constexpr std::string_view k_set_kit_legend[] = {"assignment_id", "event_ids", "visible"};
constexpr std::string_view k_set_instrument_name_visibility[] = {"assignment_id", "name", "visible", "layout_id"};
constexpr std::string_view k_set_divisi[] = {"mode", "staff_id", "start_measure_id", "end_measure_id", "event_ids", "staves"};
constexpr std::string_view k_set_multirests[] = {"layout_id", "enabled"};
constexpr std::string_view k_cue_before_entry[] = {"event_ids", "source_assignment_id", "target_layout_id", "bars"};
constexpr std::string_view k_convert_cue[] = {"cue_id"};
constexpr std::string_view k_set_stanza_block[] = {"verse", "event_ids", "enabled"};
constexpr std::string_view k_set_rehearsal_reduction[] = {"layout_id", "enabled"};
constexpr std::string_view k_set_piano_reduction[] = {"layout_id", "remove", "staff_ids", "difficulty", "melody_on_top"};
constexpr std::string_view k_freeze_piano_reduction[] = {"reduction_id"};
constexpr std::string_view k_set_linked_tab[] = {"staff_id", "event_ids", "tuning", "enabled"};
constexpr std::string_view k_set_guitar_technique[] = {"kind", "bend_semitones", "event_ids", "enabled"};
constexpr std::string_view k_set_capo[] = {"fret", "assignment_id", "event_ids"};
constexpr std::string_view k_set_chord_diagrams[] = {"show", "chord_ids", "event_ids", "staff_id"};
constexpr std::string_view k_set_cross_staff[] = {"event_ids", "direction"};
constexpr std::string_view k_set_page_banner[] = {"kind", "page_scope", "left", "center", "right"};
constexpr std::string_view k_add_movement[] = {"title", "start_measure_id"};
constexpr std::string_view k_set_staff_group[] = {"assignment_ids", "symbol", "barline", "group_id"};
constexpr std::string_view k_remove_staff_group[] = {"group_id"};
constexpr std::string_view k_insert_movement[] = {"position", "bar_count", "title", "movement_id", "measure_id"};
constexpr std::string_view k_delete_movement[] = {"movement_id", "measure_id"};
constexpr std::string_view k_move_movement[] = {"direction", "movement_id", "measure_id"};
constexpr std::string_view k_set_movement_name[] = {"name", "movement_id", "measure_id"};
constexpr std::string_view k_append_movement_from_musicxml[] = {"position", "measure_id", "movement_id", "source_lens", "xml", "title"};
constexpr std::string_view k_reorder_player[] = {"player_id", "to_index", "direction"};
constexpr std::string_view k_set_composer[] = {"composer"};
constexpr std::string_view k_set_score_info[] = {"subtitle", "lyricist", "arranger", "copyright", "program_notes", "title", "composer", "player_level", "non_legato_playback"};
constexpr std::string_view k_add_ossia[] = {"parent_staff_id", "start_measure_id", "end_measure_id", "id", "clef", "label", "played", "notes"};
constexpr std::string_view k_add_graphic[] = {"kind", "glyph_name", "svg_path", "anchor_kind", "anchor_event_id", "page_index", "anchor_measure_id", "end_event_id", "description", "capability", "x", "y", "id"};
constexpr std::string_view k_remove_zudadava_object[] = {"kind", "id"};
constexpr std::string_view k_set_layout_visibility[] = {"layout_id", "object_id", "hidden"};
constexpr std::string_view k_resolve_decondensed[] = {"object_id", "player_id"};
constexpr std::string_view k_query[] = {"schema_version", "kind", "revision", "args"};
constexpr std::string_view k_creative_variation[] = {"selection_ids", "goal", "lock_roles", "locked", "candidate", "take", "roles", "preferences", "transformation"};
constexpr std::string_view k_orchestrate_by_precedent[] = {"source_assignment_id", "measure_ids", "ensemble_assignment_ids", "candidate"};
constexpr std::string_view k_level_passage[] = {"selection_ids", "voice_ids", "level", "direction", "family", "candidate"};
constexpr std::string_view k_set_harp_pedals[] = {"anchor", "settings", "display"};
constexpr std::string_view k_apply_harp_pedaling[] = {"assignment_id", "allow_flagged", "display"};
constexpr std::string_view k_idea_sketch[] = {"request", "candidate", "selection_ids", "voice_id", "replace"};
constexpr std::string_view k_restore_passage_original[] = {"alternative_id"};
constexpr std::string_view k_keep_promise[] = {"id", "owner", "scope", "relation", "reason"};
constexpr std::string_view k_release_promise[] = {"promise_id", "scope"};
constexpr std::string_view k_add_chord_symbols_from_harmony[] = {"min_confidence", "anchor_staff_id", "range", "start_measure_id", "end_measure_id"};
constexpr std::string_view k_acknowledge_lens_issue[] = {"issue_id", "rule", "object_id"};
constexpr std::string_view k_clear_lens_acknowledgement[] = {"issue_id"};
constexpr std::string_view k_disable_lens_rule[] = {"rule"};
constexpr std::string_view k_enable_lens_rule[] = {"rule"};
constexpr std::string_view k_record_reason[] = {"id", "target", "text", "alternatives"};
constexpr std::string_view k_mark_ambiguous[] = {"target", "candidates", "text"};
constexpr std::string_view k_develop_idea[] = {"selection_ids", "axis", "amount", "candidate_index"};
constexpr std::string_view k_set_chord_playback[] = {"enabled", "sound", "style", "register_center_midi", "root_on_beat_one"};
constexpr std::string_view k_voice_for_section[] = {"selection_ids", "section", "new_players", "technique", "approach", "candidate"};
constexpr std::string_view k_teach_style_infer[] = {"example", "layout_id", "selection_ids", "dynamic_ids", "scope"};
constexpr std::string_view k_teach_style_accept[] = {"delta"};
constexpr std::string_view k_teach_style_reset[] = {"scope"};
constexpr std::string_view k_player_readiness[] = {"ensemble", "roles", "itinerary", "two_sided", "turn_profile", "turn_profiles"};
constexpr std::string_view k_choose_part_legibility[] = {"part_id", "layout_id", "model", "two_sided", "turn_profile", "turn_margin_s"};
constexpr std::string_view k_teach_style_preview[] = {"delta", "layout_id"};
constexpr std::string_view k_reconcile_revision[] = {"revised_path", "base_path", "base", "choices"};
constexpr std::string_view k_apply_reconciliation[] = {"revised_path", "base_path", "base", "choices"};
constexpr std::string_view k_restore_scoped_version[] = {"version_id", "baseline", "scope", "kind", "start_bar", "end_bar", "assignment_id", "part_id"};

constexpr std::array<ExtendedType, 163> kExtended = {{
    {"delete_part", k_delete_part},
    {"set_engraving_tokens", k_set_engraving_tokens},
    {"set_style_layers", k_set_style_layers},
    {"set_player_sound", k_set_player_sound},
    {"delete_objects", k_delete_objects},
    {"remove_chord_pitches", k_remove_chord_pitches},
    {"remove_last_chord_pitch", {}},
    {"filter_selection", k_filter_selection},
    {"attach_recognized_regions", k_attach_recognized_regions},
    {"undo", {}},
    {"redo", {}},
    {"ask", k_ask},
    {"insert_measures", k_insert_measures},
    {"insert_event", k_insert_event},
    {"insert_grace", k_insert_grace},
    {"set_event_flags", k_set_event_flags},
    {"set_tremolo", k_set_tremolo},
    {"flip", k_flip},
    {"create_alternative_projection", k_create_alternative_projection},
    {"set_tacet", k_set_tacet},
    {"set_bar_number_scheme", k_set_bar_number_scheme},
    {"set_pass_override", k_set_pass_override},
    {"clear_pass_override", k_clear_pass_override},
    {"set_lyric_line_style", k_set_lyric_line_style},
    {"transpose", k_transpose},
    {"set_concert_pitch", k_set_concert_pitch},
    {"set_staff_spacing", k_set_staff_spacing},
    {"edit_concert_view", k_edit_concert_view},
    {"respell_enharmonic", k_respell_enharmonic},
    {"set_pickup_measure", k_set_pickup_measure},
    {"set_irregular_measure", k_set_irregular_measure},
    {"set_accidental_display", k_set_accidental_display},
    {"set_instrument_names", k_set_instrument_names},
    {"bootstrap_first_light", {}},
    {"export_pdfs", k_export_pdfs},
    {"deliver", k_deliver},
    {"save_document", k_save_document},
    {"verify_published_save", k_verify_published_save},
    {"load_document", k_load_document},
    {"inspect_package", k_inspect_package},
    {"inspect_recovery", k_inspect_recovery},
    {"repair_package", k_repair_package},
    {"note_entry_key", k_note_entry_key},
    {"open_entry_tuplet", k_open_entry_tuplet},
    {"complete_entry_tuplet", {}},
    {"cancel_entry_tuplet", {}},
    {"pointer_insert", k_pointer_insert},
    {"select_events", k_select_events},
    {"select_passage", k_select_passage},
    {"revoke_preview", k_revoke_preview},
    {"midi_step_chord", k_midi_step_chord},
    {"set_entry_order", k_set_entry_order},
    {"command_batch", k_command_batch},
    {"apply_marking_proposals", k_apply_marking_proposals},
    {"task_transition", k_task_transition},
    {"linked_material", {}},
    {"link_recording", k_link_recording},
    {"make_link_independent", k_make_link_independent},
    {"place_sketch", k_place_sketch},
    {"delete_sketch", k_delete_sketch},
    {"set_caret", k_set_caret},
    {"import_musicxml", k_import_musicxml},
    {"import_part", k_import_part},
    {"import_folder", k_import_folder},
    {"export_musicxml", k_export_musicxml},
    {"export_keyset", k_export_keyset},
    {"setup_score", k_setup_score},
    {"paste", k_paste},
    {"repeat_selection", k_repeat_selection},
    {"scale_durations", k_scale_durations},
    {"swap_voices", k_swap_voices},
    {"import_midi", k_import_midi},
    {"reinterpret_midi", k_reinterpret_midi},
    {"discard_midi_track", k_discard_midi_track},
    {"apply_mockup_import", k_apply_mockup_import},
    {"score_doctor_apply", k_score_doctor_apply},
    {"score_doctor_clear_ignore", k_score_doctor_clear_ignore},
    {"score_doctor_ignore", k_score_doctor_ignore},
    {"ready_for_players_export", k_ready_for_players_export},
    {"ready_for_players_reissue", k_ready_for_players_reissue},
    {"ready_for_players_apply", k_ready_for_players_apply},
    {"bring_in_accept_alternative", k_bring_in_accept_alternative},
    {"bring_in_resolve_group", k_bring_in_resolve_group},
    {"bring_in_import_delivery", k_bring_in_import_delivery},
    {"reduce_to_grid", k_reduce_to_grid},
    {"extend_to_next_attack", k_extend_to_next_attack},
    {"smart_hand_split", k_smart_hand_split},
    {"import_musx", k_import_musx},
    {"apply_tuplet", k_apply_tuplet},
    {"normalize_authored_tuplet", k_normalize_authored_tuplet},
    {"set_music_font_theme", k_set_music_font_theme},
    {"remove_tempo_change", k_remove_tempo_change},
    {"remove_rehearsal_mark", k_remove_rehearsal_mark},
    {"export_svg", k_export_svg},
    {"set_page_setup", k_set_page_setup},
    {"accept_layout", k_accept_layout},
    {"apply_part_legibility", k_apply_part_legibility},
    {"set_slash_region", k_set_slash_region},
    {"remove_slash_region", k_remove_slash_region},
    {"set_measure_repeat", k_set_measure_repeat},
    {"set_ghost_note", k_set_ghost_note},
    {"set_lv_tie", k_set_lv_tie},
    {"set_kit_legend", k_set_kit_legend},
    {"set_instrument_name_visibility", k_set_instrument_name_visibility},
    {"set_divisi", k_set_divisi},
    {"set_multirests", k_set_multirests},
    {"cue_before_entry", k_cue_before_entry},
    {"convert_cue", k_convert_cue},
    {"set_stanza_block", k_set_stanza_block},
    {"set_rehearsal_reduction", k_set_rehearsal_reduction},
    {"set_piano_reduction", k_set_piano_reduction},
    {"freeze_piano_reduction", k_freeze_piano_reduction},
    {"set_linked_tab", k_set_linked_tab},
    {"set_guitar_technique", k_set_guitar_technique},
    {"set_capo", k_set_capo},
    {"set_chord_diagrams", k_set_chord_diagrams},
    {"set_cross_staff", k_set_cross_staff},
    {"set_page_banner", k_set_page_banner},
    {"add_movement", k_add_movement},
    {"set_staff_group", k_set_staff_group},
    {"remove_staff_group", k_remove_staff_group},
    {"insert_movement", k_insert_movement},
    {"delete_movement", k_delete_movement},
    {"move_movement", k_move_movement},
    {"set_movement_name", k_set_movement_name},
    {"append_movement_from_musicxml", k_append_movement_from_musicxml},
    {"reorder_player", k_reorder_player},
    {"set_composer", k_set_composer},
    {"set_score_info", k_set_score_info},
    {"add_ossia", k_add_ossia},
    {"add_graphic", k_add_graphic},
    {"remove_zudadava_object", k_remove_zudadava_object},
    {"set_layout_visibility", k_set_layout_visibility},
    {"resolve_decondensed", k_resolve_decondensed},
    {"query", k_query},
    {"creative_variation", k_creative_variation},
    {"orchestrate_by_precedent", k_orchestrate_by_precedent},
    {"level_passage", k_level_passage},
    {"set_harp_pedals", k_set_harp_pedals},
    {"apply_harp_pedaling", k_apply_harp_pedaling},
    {"idea_sketch", k_idea_sketch},
    {"restore_passage_original", k_restore_passage_original},
    {"keep_promise", k_keep_promise},
    {"release_promise", k_release_promise},
    {"add_chord_symbols_from_harmony", k_add_chord_symbols_from_harmony},
    {"acknowledge_lens_issue", k_acknowledge_lens_issue},
    {"clear_lens_acknowledgement", k_clear_lens_acknowledgement},
    {"disable_lens_rule", k_disable_lens_rule},
    {"enable_lens_rule", k_enable_lens_rule},
    {"record_reason", k_record_reason},
    {"mark_ambiguous", k_mark_ambiguous},
    {"develop_idea", k_develop_idea},
    {"set_chord_playback", k_set_chord_playback},
    {"voice_for_section", k_voice_for_section},
    {"teach_style_infer", k_teach_style_infer},
    {"teach_style_accept", k_teach_style_accept},
    {"teach_style_reset", k_teach_style_reset},
    {"player_readiness", k_player_readiness},
    {"choose_part_legibility", k_choose_part_legibility},
    {"teach_style_preview", k_teach_style_preview},
    {"reconcile_revision", k_reconcile_revision},
    {"apply_reconciliation", k_apply_reconciliation},
    {"restore_scoped_version", k_restore_scoped_version},
}};

}  // namespace

namespace {

constexpr std::array<std::string_view, 5> kSelectionCommands = {"select_events", "select_phrase", "select_passage",
                                                                "select_objects", "filter_selection"};

constexpr std::array<std::string_view, 14> kTaskStates = {
    "Requested", "Resolving",  "Preview",      "Ready",  "Running", "Validating", "Unknown-outcome",
    "Conflict",  "Completed",  "Needs-choice", "Paused", "Needs-review", "Failed", "Cancelled"};

char fold(char c) {
  if (c == '-') return '_';
  if (c >= 'A' && c <= 'Z') return static_cast<char>(c - 'A' + 'a');
  return c;
}

bool same_state_name(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return fold(x) == fold(y);
         });
}

}  // namespace

std::span<const std::string_view> schema_declared_types() { return kSchemaDeclared; }

std::span<const ExtendedType> extended_types() { return kExtended; }

std::vector<std::string_view> declared_command_types() {
  std::vector<std::string_view> out(kSchemaDeclared.begin(), kSchemaDeclared.end());
  out.reserve(kSchemaDeclared.size() + kExtended.size());
  for (const ExtendedType& t : kExtended) out.push_back(t.name);
  return out;
}

bool is_schema_declared(std::string_view type) {
  return std::find(kSchemaDeclared.begin(), kSchemaDeclared.end(), type) != kSchemaDeclared.end();
}

const ExtendedType* extended_type(std::string_view type) {
  for (const ExtendedType& t : kExtended) {
    if (t.name == type) return &t;
  }
  return nullptr;
}

bool is_selection_command(std::string_view type) {
  return std::find(kSelectionCommands.begin(), kSelectionCommands.end(), type) != kSelectionCommands.end();
}

std::span<const std::string_view> task_states() { return kTaskStates; }

std::optional<std::string_view> canonical_state(std::string_view name) {
  for (std::string_view state : kTaskStates) {
    if (same_state_name(name, state)) return state;
  }
  return std::nullopt;
}

}  // namespace command
