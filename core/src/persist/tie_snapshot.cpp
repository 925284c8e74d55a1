// The cached entry of the tie stage. Each thread keeps the tie-related
// tables of the last document that passed the full check, with a weak
// reference to its events table (so it keeps no document alive). A document
// whose tables and events table are those of the snapshot passes at once; one
// whose only change is an edit the events stage reported is checked around
// the touched events; anything else takes the full check.
#include <map>

#include "model/event_notation.h"
#include "model/measure_clock.h"
#include "persist/id_set.h"
#include "persist/tie_rules.h"
#include "persist/ties_delta.h"

namespace persist {

namespace {

using namespace ties_detail;
using EventsWeak = model::WeakRef<std::vector<model::SharedEvent>>;

// The notation records the sustain-tie rules read beyond the events table:
// grace records and unpitched displays of both endpoints.
struct SustainEndNotes {
  std::optional<zudadava::Grace> from_grace, to_grace;
  std::optional<zudadava::UnpitchedDisplay> from_display, to_display;
  friend bool operator==(const SustainEndNotes&, const SustainEndNotes&) = default;
};

struct TiesSnapshot {
  EventsWeak events;
  std::vector<model::Tie> ties;
  std::map<std::string, std::vector<pitch::Pitch>> tie_pitches;
  std::vector<model::SustainTie> sustain_ties;
  std::map<std::string, std::vector<model::TiePitchMode>> tie_modes;
  std::vector<model::BarlineFermata> barline_fermatas;
  std::vector<model::MidMeasureBarline> mid_measure_barlines;
  std::vector<model::Slur> slurs;
  std::vector<model::Measure> measures;
  std::vector<model::TimingTrack> timing_tracks;
  std::vector<model::Voice> voices;
  std::vector<model::Staff> staffs;
  std::vector<TieEndDisplays> tie_end_displays;
  // Beyond the tables above: a snapshot must not accept a changed alignment
  // or grace record that the full check would refuse.
  std::optional<std::string> title_halign, composer_halign;
  std::vector<SustainEndNotes> sustain_end_notes;
};

thread_local std::optional<TiesSnapshot> TIES_CHECKED;
thread_local std::uint64_t TIES_DELTA_HITS = 0;

template <class T>
std::optional<T> copied(const T* value) {
  return value ? std::optional<T>(*value) : std::nullopt;
}

std::vector<SustainEndNotes> sustain_end_notes(const model::Document& doc) {
  std::vector<SustainEndNotes> notes;
  notes.reserve(doc.sustain_ties.size());
  for (const auto& t : doc.sustain_ties)
    notes.push_back({copied(zudadava::grace(doc, t.from_event)), copied(zudadava::grace(doc, t.to_event)),
                     copied(zudadava::unpitched_display(doc, t.from_event)),
                     copied(zudadava::unpitched_display(doc, t.to_event))});
  return notes;
}

std::optional<std::pair<std::string, std::int32_t>> display_of(const model::Document& doc, std::string_view event_id) {
  const auto* d = zudadava::unpitched_display(doc, event_id);
  if (!d) return std::nullopt;
  return std::pair<std::string, std::int32_t>(d->step, d->octave);
}

std::vector<TieEndDisplays> tie_end_displays(const model::Document& doc) {
  std::vector<TieEndDisplays> displays;
  displays.reserve(doc.ties.size());
  for (const auto& t : doc.ties) displays.push_back({display_of(doc, t.from_event), display_of(doc, t.to_event)});
  return displays;
}

bool same_display(const std::optional<std::pair<std::string, std::int32_t>>& kept, const model::Document& doc,
                  std::string_view event_id) {
  const auto* now = zudadava::unpitched_display(doc, event_id);
  if (!kept || !now) return !kept && !now;
  return kept->first == now->step && kept->second == now->octave;
}

// Everything the snapshot compares except the events table.
bool same_tables(const TiesSnapshot& s, const model::Document& doc) {
  return s.ties == doc.ties && s.tie_pitches == doc.tie_pitches && s.sustain_ties == doc.sustain_ties &&
         s.tie_modes == doc.tie_modes && s.barline_fermatas == doc.barline_fermatas &&
         s.mid_measure_barlines == doc.mid_measure_barlines && s.slurs == doc.slurs && s.measures == doc.measures &&
         s.timing_tracks == doc.timing_tracks && s.voices == doc.voices && s.staffs == doc.staffs &&
         s.title_halign == doc.title_halign && s.composer_halign == doc.composer_halign &&
         same_tie_end_displays(doc, s.tie_end_displays) && s.sustain_end_notes == sustain_end_notes(doc);
}

TiesSnapshot snapshot_of(const model::Document& doc) {
  return TiesSnapshot{.events = doc.events.weak(),
                      .ties = doc.ties,
                      .tie_pitches = doc.tie_pitches,
                      .sustain_ties = doc.sustain_ties,
                      .tie_modes = doc.tie_modes,
                      .barline_fermatas = doc.barline_fermatas,
                      .mid_measure_barlines = doc.mid_measure_barlines,
                      .slurs = doc.slurs,
                      .measures = doc.measures,
                      .timing_tracks = doc.timing_tracks,
                      .voices = doc.voices,
                      .staffs = doc.staffs,
                      .tie_end_displays = tie_end_displays(doc),
                      .title_halign = doc.title_halign,
                      .composer_halign = doc.composer_halign,
                      .sustain_end_notes = sustain_end_notes(doc)};
}

// Whether the delta's earlier table is the snapshot's, and its later one the
// document's.
bool delta_applies(const TiesSnapshot& s, const TiesDelta& delta, const model::Document& doc) {
  const auto checked = s.events.lock();
  return checked && checked->is(delta.before) && doc.events.is(delta.after);
}

// Only the ties and slurs that touch an edited event are checked again.
Check check_around(const model::Document& doc, const IdSet& touched) {
  const auto clock = model::measure_clock_scope(doc);
  const auto touches = [&](const auto& r) { return contains(touched, r.from_event) || contains(touched, r.to_event); };
  // One pass over the events finds every anchor needed.
  std::unordered_map<std::string_view, const model::Event*> anchors;
  for (const auto& t : doc.ties)
    if (touches(t)) anchors.try_emplace(t.from_event), anchors.try_emplace(t.to_event);
  for (const auto& s : doc.slurs)
    if (touches(s)) anchors.try_emplace(s.from_event), anchors.try_emplace(s.to_event);
  if (anchors.empty()) return {};
  for (const auto& e : *doc.events)
    if (const auto it = anchors.find(e->id); it != anchors.end() && !it->second) it->second = &*e;

  for (const auto& t : doc.ties) {
    if (!touches(t)) continue;
    const model::Event* from = anchors[t.from_event];
    const model::Event* to = anchors[t.to_event];
    if (!from || !to) return std::unexpected(missing_anchor_message(t.id));
    const auto valid = check_tie(doc, t.id, *from, *to);
    if (!valid) return std::unexpected(valid.error());
    if (!*valid) return std::unexpected(invalid_tie_message(t.id));
  }
  for (const auto& s : doc.slurs)
    if (touches(s))
      if (auto checked = check_slur(s, anchors[s.from_event], anchors[s.to_event]); !checked) return checked;
  return {};
}

Check run_delta(const model::Document& doc, TiesSnapshot& snapshot, const std::vector<std::string>& touched_ids) {
  ++TIES_DELTA_HITS;
  IdSet touched(touched_ids.begin(), touched_ids.end());
  Check checked;
  if (touched.empty()) checked = {};
  else if (!doc.sustain_ties.empty()) checked = validate_ties_uncached(doc);
  else checked = check_around(doc, touched);
  if (checked) snapshot.events = doc.events.weak();
  return checked;
}

}  // namespace

bool same_tie_end_displays(const model::Document& doc, const std::vector<TieEndDisplays>& displays) {
  if (displays.size() != doc.ties.size()) return false;
  for (std::size_t i = 0; i < displays.size(); ++i)
    if (!same_display(displays[i].from, doc, doc.ties[i].from_event) ||
        !same_display(displays[i].to, doc, doc.ties[i].to_event))
      return false;
  return true;
}

Check validate_ties(const model::Document& doc) {
  if (TIES_CHECKED) {
    TiesSnapshot& snapshot = *TIES_CHECKED;
    std::optional<bool> tables_same;
    const auto tables = [&] {
      if (!tables_same) tables_same = same_tables(snapshot, doc);
      return *tables_same;
    };
    if (doc.events.is(snapshot.events) && tables()) return {};
    const auto& delta = ties_delta_slot();
    if (delta && delta_applies(snapshot, *delta, doc) && tables()) return run_delta(doc, snapshot, delta->touched);
  }
  auto checked = validate_ties_uncached(doc);
  if (checked) TIES_CHECKED = snapshot_of(doc);
  return checked;
}

std::uint64_t ties_delta_hits() { return TIES_DELTA_HITS; }

}  // namespace persist
