#pragma once
// The whole score in memory: one plain record of id-keyed tables, a few
// scalar settings and the working state of the command machinery.
//
// Copying is cheap where it matters: the events table and the reading-source
// baselines sit in copy-on-write holders and the imported sources behind
// shared references, so a copy shares them until one side changes them.
// Equality is strict (every field, the working state included); shared
// holders that are the very same compare equal without looking inside.
//
// Records of subsystems that are not part of the core yet are held as parsed
// JSON values (`json::Value`): they are kept, copied, compared and written
// back as read.

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_set>
#include <utility>
#include <vector>

#include "history_state/history_entry.h"
#include "history_state/state.h"
#include "json/value.h"
#include "model/bars.h"
#include "model/caret.h"
#include "model/chords.h"
#include "model/condensing.h"
#include "model/cues.h"
#include "model/document_refs.h"
#include "model/document_transient.h"
#include "model/ensemble.h"
#include "model/events.h"
#include "model/events_table.h"
#include "model/exports.h"
#include "model/fx_hasher.h"
#include "model/graphics.h"
#include "model/layouts.h"
#include "model/lyrics.h"
#include "model/marks.h"
#include "model/midi_interpretation.h"
#include "model/midi_take.h"
#include "model/notation.h"
#include "model/pages.h"
#include "model/passes.h"
#include "model/playback_settings.h"
#include "model/profiles.h"
#include "model/reading.h"
#include "model/receipts.h"
#include "model/recorded_takes.h"
#include "model/reports.h"
#include "model/retained_source.h"
#include "model/shared.h"
#include "model/sounds.h"
#include "model/staff_groups.h"
#include "model/staves.h"
#include "model/styles.h"
#include "model/tasks.h"
#include "model/tempo.h"
#include "model/texts.h"
#include "model/variants.h"
#include "pitch/pitch.h"
#include "rational/rational.h"

namespace model {

// Baseline events of a reading source by text key, each event shared.
using BaselineMap = std::map<std::string, SharedEvent>;
using BaselinesTable = Shared<BaselineMap>;

struct Document {
  std::string document_id;
  std::uint64_t revision = 0;
  std::vector<Measure> measures;
  std::vector<TimingTrack> timing_tracks;
  std::vector<Movement> movements;
  std::vector<MeasureGrid> measure_grids;
  std::vector<PageBanner> page_banners;
  std::vector<TextFrame> text_frames;
  std::vector<Assignment> assignments;
  std::vector<TimeScopedAssignment> time_scoped_assignments;
  std::vector<Staff> staffs;
  std::vector<Voice> voices;
  EventsTable events;
  zudadava::EventZudadavaTable event_zudadava;
  std::vector<json::Value> linked_passages;
  std::vector<json::Value> unmapped_sketches;
  std::vector<Layout> layouts;
  std::vector<ReadingIssue> reading_issues;
  std::vector<ReadingScratchEntry> reading_scratch;  // working state
  BaselinesTable reading_source_baselines;
  std::vector<json::Value> editorial_episodes;
  std::map<std::string, json::Value> source_pdf_bindings;
  std::map<std::string, json::Value> source_regions;
  std::vector<UnresolvedSourceRegion> unresolved_regions;
  Provenance original_provenance;
  std::vector<std::string> spelling_ignored;
  std::vector<Player> players;
  std::vector<Tie> ties;
  std::map<std::string, std::vector<pitch::Pitch>> tie_pitches;
  std::vector<Slur> slurs;
  std::vector<DynamicMark> dynamics;
  std::vector<Articulation> articulations;
  std::vector<HarpPedalMark> harp_pedals;
  std::vector<AccidentalDisplay> accidental_displays;
  std::vector<std::string> irregular_measure_ids;
  std::vector<std::string> deliberate_irregular_ids;
  std::vector<Tremolo> tremolos;
  std::vector<Ornament> ornaments;
  std::vector<json::Value> techniques;
  std::vector<Arpeggio> arpeggios;
  std::vector<GlissandoLine> glissandos;
  std::vector<Projection> projections;
  std::vector<Variant> variants;
  std::vector<KeySig> keys;
  std::vector<TimeSig> time_signatures;
  std::vector<RepeatMark> repeats;
  std::vector<BarlineMark> barlines;
  std::uint32_t tempo_quarter_bpm = 0;
  std::vector<TempoChange> tempo_changes;
  std::vector<TempoBeat> tempo_beats;
  std::vector<ExactTempoBpm> tempo_exact_bpms;
  std::string title;
  std::string composer;
  ScoreInfo score_info;
  std::uint64_t saved_revision = 0;
  std::vector<ExportRecord> export_records;
  std::vector<DeliveryRecord> deliveries;
  std::string filename_template;
  std::vector<HistoryEntry> undo_stack;  // working state
  std::vector<HistoryEntry> redo_stack;  // working state
  FxHashMap<std::string, Receipt> receipts;       // working state
  history::HistoryState history;                  // working state
  std::vector<TaskRecord> tasks;
  std::vector<CueSource> cue_sources;
  std::vector<CueRecord> cues;
  std::vector<CondensingChange> condensing;
  std::vector<DecondenseObject> decondense_objects;
  bool decondense_ambiguous_assignment = false;
  FxHashMap<std::string, DecondenseAssignment> decondense_assignments;
  std::vector<StyleScope> style_scopes;
  std::vector<StyleValue> style_values;
  std::map<std::string, std::map<std::string, std::string>> style_strengths;
  std::map<std::string, std::string> style_layers;
  std::vector<StyleRecord> styles;
  std::vector<PageSpec> page_specs;
  std::map<std::string, std::string> layout_page_specs;
  std::vector<Profile> profiles;
  std::vector<CuePolicy> cue_policies;
  std::vector<HouseStyle> house_styles;
  std::optional<std::map<std::string, double>> font_basis;
  std::vector<TextObject> texts;
  std::vector<ChordSymbol> chords;
  std::optional<chord_playback::ChordPlayback> chord_playback;
  bool non_legato_playback = false;
  std::vector<SlashRegion> slash_regions;
  bool house_style_writable = false;
  std::vector<ClefEvent> clefs;
  std::vector<StaffTypeEvent> staff_types;
  std::vector<TabPosition> tab_positions;
  std::vector<LyricSyllable> lyrics;
  std::vector<LyricLineStyle> lyric_line_styles;
  std::vector<TacetMark> tacet_marks;
  std::vector<PassOverride> pass_overrides;
  std::map<std::string, BarNumberScheme> layout_bar_number_schemes;
  std::vector<std::string> concert_pitch_layouts;
  std::vector<StaffSpacing> staff_spacing;
  std::map<std::string, std::vector<std::string>> accepted_system_starts;
  std::map<std::string, ApprovedLayout> approved_layouts;
  std::vector<BeamGroup> beam_groups;
  std::vector<CrossStaffNote> cross_staff;
  std::vector<staff_groups::StaffGroup> staff_groups;
  std::vector<MixChannel> mix;
  std::vector<audio_unit_sounds::PlayerAudioUnit> audio_units;
  std::vector<RehearsalMark> rehearsal_marks;
  std::vector<LayoutBreak> breaks;
  std::vector<ProofreadingItem> proofreading_items;
  std::vector<json::Value> bulk_transform_exceptions;
  std::optional<std::string> paste_policy_name;
  std::vector<TupletRelation> tuplets;
  std::vector<AuthoredException> authored_exceptions;
  std::vector<PlaybackShaping> shaping;
  std::vector<std::string> dynamic_scope_grand;
  std::vector<std::string> itinerary;
  std::vector<Span> spans;
  std::vector<LayoutOverride> overrides;
  std::vector<json::Value> passage_alternatives;
  FxHashMap<std::string, pending::PreviewRecord> previews;  // working state
  FxHashSet<std::string> preview_set;                       // working state
  Caret caret;                                              // working state
  std::optional<pending::PendingTuplet> pending_tuplet;     // working state
  std::vector<pending::CaretTrailStep> caret_trail;         // working state
  std::vector<pending::TupletCaretTrailStep> tuplet_caret_trail;  // working state
  std::vector<std::string> caret_ids;                       // working state
  std::vector<pending::SelectionObjectRef> caret_marks;     // working state
  std::optional<pending::PassageSelection> selection;       // working state
  pending::NoteEntryMachine note_entry;                     // working state
  bool entry_flag = false;                                  // working state
  // Lets the next publication of the history replace one kept for another
  // document id; never written.
  bool rebind_working_history = false;
  SharedRef<midi::MidiSourceTake> midi_source_take;
  SharedRef<musicxml::MusicXmlSource> musicxml_source;
  SharedRef<musicxml::MusicXmlSource> reconcile_base;
  std::vector<musicxml::TimedMusicXmlDirection> timed_musicxml_directions;
  SharedRef<json::Value> musx_source_take;
  std::vector<midi::TrackInterpretation> midi_track_interpretation;
  std::vector<midi::ReviewEntry> midi_review_queue;
  std::vector<midi::DiscardedTrack> midi_discarded_tracks;
  std::vector<midi_record::RecordedTake> recorded_takes;
  std::vector<StaffRange> staff_ranges;
  std::vector<LayoutWidth> layout_widths;
  std::vector<std::string> omitted_note_ids;
  FxHashMap<std::string, std::uint32_t> condensed_line_counts;
  FxHashMap<std::string, AllocationLabel> allocation_labels;
  std::vector<LayoutDiagnostic> layout_diagnostics;
  std::vector<json::Value> missing_glyphs;
  std::vector<json::Value> import_report;
  std::vector<BatchImportRecord> batch_import_results;
  std::vector<OssiaStaff> ossias;
  std::vector<GraphicObject> graphics;
  std::map<std::string, VisualOnlySource> visual_only_sources;
  std::vector<SustainTie> sustain_ties;
  std::map<std::string, std::vector<TiePitchMode>> tie_modes;
  std::vector<MidMeasureBarline> mid_measure_barlines;
  std::optional<std::string> title_halign;
  std::optional<std::string> composer_halign;
  std::vector<BarlineFermata> barline_fermatas;
  std::map<std::string, FermataShape> fermata_shapes;
  std::map<std::string, std::vector<ChordMemberStyle>> chord_member_styles;
  std::vector<DrumMapEntry> drum_maps;
  std::vector<MeasureRepeat> measure_repeats;
  std::vector<std::string> unnamed_layouts;
  std::vector<std::string> hidden_part_names;
  std::vector<std::string> hidden_part_abbreviations;
  std::vector<InstrumentSound> instrument_sounds;
  std::vector<std::uint32_t> stanza_blocks;
  std::vector<std::string> rehearsal_reductions;
  std::vector<PianoReduction> piano_reductions;
  std::map<std::uint64_t, std::string> revision_letters;
  std::map<std::string, std::string> part_revision_notes;
  std::vector<std::pair<std::int32_t, std::string>> numbered_texts;  // working state
  std::vector<LinkedTab> linked_tabs;
  std::vector<json::Value> guitar_techniques;
  std::vector<json::Value> capos;
  std::vector<std::string> kit_legends;
  std::vector<DivisiRegion> divisi;
  std::vector<json::Value> promises;
  std::vector<json::Value> lens_acknowledgements;
  std::vector<std::string> lens_disabled_rules;
  std::vector<json::Value> learned_rules;
  json::Value decision_records = json::Value(json::Object{});
  std::optional<json::Value> reconcile_source;
  std::vector<json::Value> reconcile_decisions;

  friend bool operator==(const Document&, const Document&) = default;

  // ---- construction and lookups by id (first match in table order)
  static Document make(std::string_view document_id);

  const Event* event(std::string_view id) const;
  // Gives the event's own storage: the table and the event are copied first
  // when another document shares them. Even without a match the table has
  // been made this document's own.
  Event* event_mut(std::string_view id);
  const Staff* staff(std::string_view id) const;
  const Voice* voice(std::string_view id) const;
  const Measure* measure(std::string_view id) const;
  const Movement* movement(std::string_view id) const;

  // ---- comparison of musical content only (event order, identities and
  // working state ignored)
  bool semantic_music_eq(const Document& other) const;

  // ---- selection upkeep
  void publish_selection(std::vector<pending::SelectionObjectRef> objects,
                         std::optional<pending::PassageSelection> selection);
  void retain_live_selection_objects();

  // ---- cross-staff records: an event may cross only to another staff of
  // its own assignment
  std::optional<std::string> cross_staff_fault(const CrossStaffNote& record) const;
  void prune_cross_staff();
};

// Events compared as they are written: stored rational integers, not values.
bool wire_eq(const SharedEvent& a, const SharedEvent& b);

// An empty decision store writes nothing: neither records nor resolutions.
bool decision_store_is_empty(const json::Value& store);

// The preview clock: monotonic milliseconds since the first use in this process.
std::uint64_t preview_monotonic_ms();
bool preview_expired(const pending::PreviewRecord& record);

}  // namespace model
