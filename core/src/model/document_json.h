#pragma once
// The Document's JSON object: 163 keys in declaration order, the working
// state left out. Hash maps are written in key order; the events table, the
// reading-source baselines and the retained MusicXML source go through the
// per-thread text cache, which gives the same bytes as a plain write.

#include "model/bars_json.h"
#include "model/chords_json.h"
#include "model/condensing_json.h"
#include "model/cues_json.h"
#include "model/document.h"
#include "model/document_refs.h"
#include "model/ensemble_json.h"
#include "model/events_json.h"
#include "model/exports_json.h"
#include "model/graphics_json.h"
#include "model/layouts_json.h"
#include "model/lyrics_json.h"
#include "model/marks_json.h"
#include "model/midi_interpretation_json.h"
#include "model/midi_take_json.h"
#include "model/notation_json.h"
#include "model/pages_json.h"
#include "model/passes_json.h"
#include "model/playback_settings_json.h"
#include "model/profiles_json.h"
#include "model/reading_json.h"
#include "model/recorded_takes_json.h"
#include "model/reports_json.h"
#include "model/retained_source_json.h"
#include "model/shared_json.h"
#include "model/sounds_json.h"
#include "model/staff_groups_json.h"
#include "model/staves_json.h"
#include "model/styles_json.h"
#include "model/tasks_json.h"
#include "model/tempo_json.h"
#include "model/text_cache.h"
#include "model/texts_json.h"
#include "model/variants_json.h"
#include "pitch/pitch_json.h"
#include "rational/rational_json.h"
#include "records/enums.h"
#include "records/instantiate.h"
#include "records/record.h"

namespace model::document_json {

template <class T>
bool absent_ref(const SharedRef<T>& r) {
  return !r.has_value();
}
inline bool no_baselines(const BaselinesTable& t) { return t->empty(); }
inline bool no_score_info(const ScoreInfo& s) { return s.is_empty(); }
inline json::Value empty_decision_store() { return json::Value(json::Object{}); }

using DecondenseAssignmentsCodec = records::StringMapCodec<FxHashMap<std::string, DecondenseAssignment>>;
using LineCountsCodec = records::StringMapCodec<FxHashMap<std::string, std::uint32_t>>;
using AllocationLabelsCodec = records::StringMapCodec<FxHashMap<std::string, AllocationLabel>>;

// The events table: read as the list it holds; written from the text cache
// inside a cache scope.
struct EventsTableCodec : records::Codec<EventsTable> {
  template <class S>
  static void write(S& s, const EventsTable& t) {
    serialize_cached(
        s, [&] { return text_cache::events_text(t); }, [&] { records::Codec<EventsTable>::write(s, t); });
  }
};

struct BaselinesTableCodec : records::Codec<BaselinesTable> {
  template <class S>
  static void write(S& s, const BaselinesTable& t) {
    serialize_cached(
        s, [&] { return text_cache::baselines_text(t); }, [&] { records::Codec<BaselinesTable>::write(s, t); });
  }
};

// Absent is written as null (the Document leaves the key out instead).
struct MusicXmlSourceCodec : records::Codec<SharedRef<musicxml::MusicXmlSource>> {
  template <class S>
  static void write(S& s, const SharedRef<musicxml::MusicXmlSource>& v) {
    if (!v) {
      s.none();
      return;
    }
    s.some();
    serialize_cached(
        s, [&] { return text_cache::source_text(v); },
        [&] { records::Codec<musicxml::MusicXmlSource>::write(s, *v); });
  }
};

}  // namespace model::document_json

template <>
struct records::Describe<model::Document> {
  using D = model::Document;
  static constexpr std::string_view name = "Document";
  static constexpr auto fields = std::tuple{
      records::field("document_id", &D::document_id),
      records::field("revision", &D::revision),
      records::field("measures", &D::measures),
      records::field("timing_tracks", &D::timing_tracks).defaulted().omit_empty(),
      records::field("movements", &D::movements).defaulted().omit_empty(),
      records::field("measure_grids", &D::measure_grids).defaulted().omit_empty(),
      records::field("page_banners", &D::page_banners).defaulted().omit_empty(),
      records::field("text_frames", &D::text_frames).defaulted().omit_empty(),
      records::field("assignments", &D::assignments),
      records::field("time_scoped_assignments", &D::time_scoped_assignments).defaulted().omit_empty(),
      records::field("staffs", &D::staffs),
      records::field("voices", &D::voices),
      records::field_with<model::document_json::EventsTableCodec>("events", &D::events),
      records::field_with<zudadava::EventZudadavaTableCodec>("event_zudadava", &D::event_zudadava).defaulted().omit_empty(),
      records::field("linked_passages", &D::linked_passages).defaulted().omit_empty(),
      records::field("unmapped_sketches", &D::unmapped_sketches).defaulted().omit_empty(),
      records::field("layouts", &D::layouts),
      records::field("reading_issues", &D::reading_issues),
      records::field_with<model::document_json::BaselinesTableCodec>("reading_source_baselines", &D::reading_source_baselines).defaulted().omit_if(&model::document_json::no_baselines),
      records::field("editorial_episodes", &D::editorial_episodes).defaulted().omit_empty(),
      records::field("source_pdf_bindings", &D::source_pdf_bindings).defaulted().omit_empty(),
      records::field("source_regions", &D::source_regions).defaulted().omit_empty(),
      records::field("unresolved_regions", &D::unresolved_regions).defaulted().omit_empty(),
      records::field("original_provenance", &D::original_provenance),
      records::field("spelling_ignored", &D::spelling_ignored).defaulted().omit_empty(),
      records::field("players", &D::players),
      records::field("ties", &D::ties),
      records::field("tie_pitches", &D::tie_pitches).defaulted().omit_empty(),
      records::field("slurs", &D::slurs),
      records::field("dynamics", &D::dynamics),
      records::field("articulations", &D::articulations).defaulted().omit_empty(),
      records::field("harp_pedals", &D::harp_pedals).defaulted().omit_empty(),
      records::field("accidental_displays", &D::accidental_displays).defaulted().omit_empty(),
      records::field("irregular_measure_ids", &D::irregular_measure_ids).defaulted().omit_empty(),
      records::field("deliberate_irregular_ids", &D::deliberate_irregular_ids).defaulted().omit_empty(),
      records::field("tremolos", &D::tremolos).defaulted().omit_empty(),
      records::field("ornaments", &D::ornaments).defaulted().omit_empty(),
      records::field("techniques", &D::techniques).defaulted().omit_empty(),
      records::field("arpeggios", &D::arpeggios).defaulted().omit_empty(),
      records::field("glissandos", &D::glissandos).defaulted().omit_empty(),
      records::field("projections", &D::projections),
      records::field("variants", &D::variants).defaulted().omit_empty(),
      records::field("keys", &D::keys),
      records::field("time_signatures", &D::time_signatures),
      records::field("repeats", &D::repeats).defaulted(),
      records::field("barlines", &D::barlines).defaulted().omit_empty(),
      records::field("tempo_quarter_bpm", &D::tempo_quarter_bpm),
      records::field("tempo_changes", &D::tempo_changes).defaulted().omit_empty(),
      records::field("tempo_beats", &D::tempo_beats).defaulted().omit_empty(),
      records::field("tempo_exact_bpms", &D::tempo_exact_bpms).defaulted().omit_empty(),
      records::field("title", &D::title).defaulted(),
      records::field("composer", &D::composer).defaulted(),
      records::field("score_info", &D::score_info).defaulted().omit_if(&model::document_json::no_score_info),
      records::field("saved_revision", &D::saved_revision).defaulted(),
      records::field("export_records", &D::export_records),
      records::field("deliveries", &D::deliveries).defaulted().omit_empty(),
      records::field("filename_template", &D::filename_template).defaulted().omit_empty(),
      records::field("tasks", &D::tasks).defaulted(),
      records::field("cue_sources", &D::cue_sources).defaulted(),
      records::field("cues", &D::cues).defaulted(),
      records::field("condensing", &D::condensing).defaulted(),
      records::field("decondense_objects", &D::decondense_objects).defaulted(),
      records::field("decondense_ambiguous_assignment", &D::decondense_ambiguous_assignment).defaulted(),
      records::field_with<model::document_json::DecondenseAssignmentsCodec>("decondense_assignments", &D::decondense_assignments).defaulted(),
      records::field("style_scopes", &D::style_scopes).defaulted(),
      records::field("style_values", &D::style_values).defaulted(),
      records::field("style_strengths", &D::style_strengths).defaulted().omit_empty(),
      records::field("style_layers", &D::style_layers).defaulted().omit_empty(),
      records::field("styles", &D::styles).defaulted(),
      records::field("page_specs", &D::page_specs).defaulted(),
      records::field("layout_page_specs", &D::layout_page_specs).defaulted().omit_empty(),
      records::field("profiles", &D::profiles).defaulted(),
      records::field("cue_policies", &D::cue_policies).defaulted(),
      records::field("house_styles", &D::house_styles).defaulted(),
      records::field("font_basis", &D::font_basis).defaulted().omit_absent(),
      records::field("texts", &D::texts).defaulted(),
      records::field("chords", &D::chords).defaulted(),
      records::field("chord_playback", &D::chord_playback).defaulted().omit_absent(),
      records::field("non_legato_playback", &D::non_legato_playback).defaulted().omit_false(),
      records::field("slash_regions", &D::slash_regions).defaulted(),
      records::field("house_style_writable", &D::house_style_writable).defaulted(),
      records::field("clefs", &D::clefs).defaulted(),
      records::field("staff_types", &D::staff_types).defaulted(),
      records::field("tab_positions", &D::tab_positions).defaulted(),
      records::field("lyrics", &D::lyrics).defaulted(),
      records::field("lyric_line_styles", &D::lyric_line_styles).defaulted().omit_empty(),
      records::field("tacet_marks", &D::tacet_marks).defaulted().omit_empty(),
      records::field("pass_overrides", &D::pass_overrides).defaulted().omit_empty(),
      records::field("layout_bar_number_schemes", &D::layout_bar_number_schemes).defaulted().omit_empty(),
      records::field("concert_pitch_layouts", &D::concert_pitch_layouts).defaulted().omit_empty(),
      records::field("staff_spacing", &D::staff_spacing).defaulted().omit_empty(),
      records::field("accepted_system_starts", &D::accepted_system_starts).defaulted().omit_empty(),
      records::field("approved_layouts", &D::approved_layouts).defaulted().omit_empty(),
      records::field("beam_groups", &D::beam_groups).defaulted(),
      records::field("cross_staff", &D::cross_staff).defaulted().omit_empty(),
      records::field("staff_groups", &D::staff_groups).defaulted().omit_empty(),
      records::field("mix", &D::mix).defaulted(),
      records::field("audio_units", &D::audio_units).defaulted().omit_empty(),
      records::field("rehearsal_marks", &D::rehearsal_marks).defaulted(),
      records::field("breaks", &D::breaks).defaulted(),
      records::field("proofreading_items", &D::proofreading_items).defaulted().omit_empty(),
      records::field("bulk_transform_exceptions", &D::bulk_transform_exceptions).defaulted().omit_empty(),
      records::field("paste_policy_name", &D::paste_policy_name).defaulted().omit_absent(),
      records::field("tuplets", &D::tuplets).defaulted(),
      records::field("authored_exceptions", &D::authored_exceptions).defaulted(),
      records::field("shaping", &D::shaping).defaulted(),
      records::field("dynamic_scope_grand", &D::dynamic_scope_grand).defaulted().omit_empty(),
      records::field("itinerary", &D::itinerary).defaulted(),
      records::field("spans", &D::spans).defaulted(),
      records::field("overrides", &D::overrides).defaulted(),
      records::field("passage_alternatives", &D::passage_alternatives).defaulted().omit_empty(),
      records::field("midi_source_take", &D::midi_source_take).defaulted().omit_if(&model::document_json::absent_ref),
      records::field_with<model::document_json::MusicXmlSourceCodec>("musicxml_source", &D::musicxml_source).defaulted().omit_if(&model::document_json::absent_ref),
      records::field("reconcile_base", &D::reconcile_base).defaulted().omit_if(&model::document_json::absent_ref),
      records::field("timed_musicxml_directions", &D::timed_musicxml_directions).defaulted().omit_empty(),
      records::field("musx_source_take", &D::musx_source_take).defaulted().omit_if(&model::document_json::absent_ref),
      records::field("midi_track_interpretation", &D::midi_track_interpretation).defaulted(),
      records::field("midi_review_queue", &D::midi_review_queue).defaulted(),
      records::field("midi_discarded_tracks", &D::midi_discarded_tracks).defaulted(),
      records::field("recorded_takes", &D::recorded_takes).defaulted().omit_empty(),
      records::field("staff_ranges", &D::staff_ranges).defaulted().omit_empty(),
      records::field("layout_widths", &D::layout_widths).defaulted().omit_empty(),
      records::field("omitted_note_ids", &D::omitted_note_ids).defaulted(),
      records::field_with<model::document_json::LineCountsCodec>("condensed_line_counts", &D::condensed_line_counts).defaulted(),
      records::field_with<model::document_json::AllocationLabelsCodec>("allocation_labels", &D::allocation_labels).defaulted(),
      records::field("layout_diagnostics", &D::layout_diagnostics).defaulted(),
      records::field("missing_glyphs", &D::missing_glyphs).defaulted(),
      records::field("import_report", &D::import_report).defaulted(),
      records::field("batch_import_results", &D::batch_import_results).defaulted().omit_empty(),
      records::field("ossias", &D::ossias).defaulted().omit_empty(),
      records::field("graphics", &D::graphics).defaulted().omit_empty(),
      records::field("visual_only_sources", &D::visual_only_sources).defaulted().omit_empty(),
      records::field("sustain_ties", &D::sustain_ties).defaulted().omit_empty(),
      records::field("tie_modes", &D::tie_modes).defaulted().omit_empty(),
      records::field("mid_measure_barlines", &D::mid_measure_barlines).defaulted().omit_empty(),
      records::field("title_halign", &D::title_halign).defaulted().omit_absent(),
      records::field("composer_halign", &D::composer_halign).defaulted().omit_absent(),
      records::field("barline_fermatas", &D::barline_fermatas).defaulted().omit_empty(),
      records::field("fermata_shapes", &D::fermata_shapes).defaulted().omit_empty(),
      records::field("chord_member_styles", &D::chord_member_styles).defaulted().omit_empty(),
      records::field("drum_maps", &D::drum_maps).defaulted().omit_empty(),
      records::field("measure_repeats", &D::measure_repeats).defaulted().omit_empty(),
      records::field("unnamed_layouts", &D::unnamed_layouts).defaulted().omit_empty(),
      records::field("hidden_part_names", &D::hidden_part_names).defaulted().omit_empty(),
      records::field("hidden_part_abbreviations", &D::hidden_part_abbreviations).defaulted().omit_empty(),
      records::field("instrument_sounds", &D::instrument_sounds).defaulted().omit_empty(),
      records::field("stanza_blocks", &D::stanza_blocks).defaulted().omit_empty(),
      records::field("rehearsal_reductions", &D::rehearsal_reductions).defaulted().omit_empty(),
      records::field("piano_reductions", &D::piano_reductions).defaulted().omit_empty(),
      records::field("revision_letters", &D::revision_letters).defaulted().omit_empty(),
      records::field("part_revision_notes", &D::part_revision_notes).defaulted().omit_empty(),
      records::field("linked_tabs", &D::linked_tabs).defaulted().omit_empty(),
      records::field("guitar_techniques", &D::guitar_techniques).defaulted().omit_empty(),
      records::field("capos", &D::capos).defaulted().omit_empty(),
      records::field("kit_legends", &D::kit_legends).defaulted().omit_empty(),
      records::field("divisi", &D::divisi).defaulted().omit_empty(),
      records::field("promises", &D::promises).defaulted().omit_empty(),
      records::field("lens_acknowledgements", &D::lens_acknowledgements).defaulted().omit_empty(),
      records::field("lens_disabled_rules", &D::lens_disabled_rules).defaulted().omit_empty(),
      records::field("learned_rules", &D::learned_rules).defaulted().omit_empty(),
      records::field("decision_records", &D::decision_records).defaulted(&model::document_json::empty_decision_store).omit_if(&model::decision_store_is_empty),
      records::field("reconcile_source", &D::reconcile_source).defaulted().omit_absent(),
      records::field("reconcile_decisions", &D::reconcile_decisions).defaulted().omit_empty()};
};

// Instantiated once, spread over document_json_text.cpp, _tree.cpp and
// _write.cpp so that no one compiler holds all of it.
QM_RECORD_EXTERN(model::Document);
