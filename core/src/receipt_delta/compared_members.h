#pragma once
// The document members whose records a receipt reports, by their JSON keys.
// Everything else (the document's id and revision, score information,
// exports, deliveries, tasks, decision records, working state) is left out.

#include <array>
#include <string_view>

namespace receipt_delta {

// The shared events table: compared by identity first, then by id.
inline constexpr std::string_view kEventsMember = "events";

// Lists of records whose JSON form is an object with a string "id".
inline constexpr std::array<std::string_view, 83> kRecordTables = {
    "measures",           "timing_tracks",        "movements",        "measure_grids",
    "page_banners",       "text_frames",          "assignments",      "time_scoped_assignments",
    "staffs",             "voices",               "linked_passages",  "unmapped_sketches",
    "layouts",            "reading_issues",       "players",          "ties",
    "slurs",              "dynamics",             "articulations",    "harp_pedals",
    "accidental_displays", "tremolos",            "ornaments",        "techniques",
    "arpeggios",          "glissandos",           "projections",      "variants",
    "keys",               "time_signatures",      "repeats",          "barlines",
    "tempo_changes",      "cue_sources",          "cues",             "condensing",
    "decondense_objects", "style_scopes",         "style_values",     "styles",
    "page_specs",         "profiles",             "cue_policies",     "house_styles",
    "texts",              "chords",               "slash_regions",    "clefs",
    "staff_types",        "tab_positions",        "lyrics",           "lyric_line_styles",
    "tacet_marks",        "pass_overrides",       "staff_spacing",    "beam_groups",
    "cross_staff",        "staff_groups",         "mix",              "audio_units",
    "rehearsal_marks",    "breaks",               "tuplets",          "authored_exceptions",
    "shaping",            "spans",                "overrides",        "passage_alternatives",
    "staff_ranges",       "layout_widths",        "ossias",           "graphics",
    "drum_maps",          "measure_repeats",      "instrument_sounds", "piano_reductions",
    "linked_tabs",        "guitar_techniques",    "capos",            "divisi",
    "promises",           "editorial_episodes",   "reconcile_decisions"};

// Maps whose keys are reported as changed only: the per-event notation (keyed
// by event id) and four maps keyed by text. Values compare as records.
inline constexpr std::array<std::string_view, 5> kKeyedMaps = {
    "event_zudadava", "source_regions", "tie_pitches", "layout_page_specs", "layout_bar_number_schemes"};

}  // namespace receipt_delta
