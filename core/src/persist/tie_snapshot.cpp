// The cached entry of the tie stage. Each thread keeps the tie-related
// tables of the last document that passed the full check, with a weak
// reference to its events table (so it keeps no document alive). A document
// whose tables and events table are those of the snapshot passes at once; one
// whose only change is an edit the events stage reported is checked around
// the touched events; anything else takes the full check.
//
// The tables are compared by value on every command (the document holds them
// by value), so the long ones are kept packed and the displays are compared
// through the events that show one. The delta path finds the relations around
// the touched events and their events through an index built on its first run
// after each full check, never walking the ties or the events table.
#include <algorithm>
#include <map>
#include <span>

#include "model/event_notation.h"
#include "model/measure_clock.h"
#include "persist/packed_relations.h"
#include "persist/tie_anchor_index.h"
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
};

// The unpitched display of one event some tie ends on.
struct EndDisplay {
  std::string event_id;
  std::string step;
  std::int32_t octave = 0;
};

// Where the snapshot's events table may have moved the anchors' events since
// the index took its position hints: each removed or added event shifts the
// others by one, and each is a touched identity.
struct AnchorHints {
  std::size_t drift = 0;  // at most this far from their hints
};
// Beyond this the hints are taken anew. The search stops where it finds the
// event, so a wide bound costs only when the event is gone.
constexpr std::size_t kHintDriftLimit = 4096;

struct TiesSnapshot {
  EventsWeak events;
  PackedRelations ties;
  std::map<std::string, std::vector<pitch::Pitch>> tie_pitches;
  std::vector<model::SustainTie> sustain_ties;
  std::map<std::string, std::vector<model::TiePitchMode>> tie_modes;
  std::vector<model::BarlineFermata> barline_fermatas;
  std::vector<model::MidMeasureBarline> mid_measure_barlines;
  PackedRelations slurs;
  std::vector<model::Measure> measures;
  std::vector<model::TimingTrack> timing_tracks;
  std::vector<model::Voice> voices;
  std::vector<model::Staff> staffs;
  // The tie end displays, as the displays present at tie ends (sorted by
  // event): with the ties equal, the same list exactly when the per-tie
  // pairs are the same.
  std::vector<EndDisplay> end_displays;
  // Beyond the tables above: a snapshot must not accept a changed alignment
  // or grace record that the full check would refuse.
  std::optional<std::string> title_halign, composer_halign;
  std::vector<SustainEndNotes> sustain_end_notes;

  // Built on first need from the copies above.
  std::optional<TieAnchorIndex> anchor_index;
  AnchorHints hints;

  TieAnchorIndex& index() {
    if (!anchor_index) anchor_index.emplace(ties, slurs);
    return *anchor_index;
  }
};

thread_local std::optional<TiesSnapshot> TIES_CHECKED;
thread_local std::uint64_t TIES_DELTA_HITS = 0;

template <class T>
std::optional<T> copied(const T* value) {
  return value ? std::optional<T>(*value) : std::nullopt;
}

template <class T>
bool same_record(const std::optional<T>& kept, const T* now) {
  return kept ? now && *kept == *now : !now;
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

bool same_sustain_end_notes(const std::vector<SustainEndNotes>& kept, const model::Document& doc) {
  if (kept.size() != doc.sustain_ties.size()) return false;
  for (std::size_t i = 0; i < kept.size(); ++i) {
    const auto& t = doc.sustain_ties[i];
    if (!same_record(kept[i].from_grace, zudadava::grace(doc, t.from_event)) ||
        !same_record(kept[i].to_grace, zudadava::grace(doc, t.to_event)) ||
        !same_record(kept[i].from_display, zudadava::unpitched_display(doc, t.from_event)) ||
        !same_record(kept[i].to_display, zudadava::unpitched_display(doc, t.to_event)))
      return false;
  }
  return true;
}

std::vector<EndDisplay> end_displays(const model::Document& doc) {
  std::vector<EndDisplay> displays;
  if (doc.event_zudadava.empty()) return displays;
  for (const auto& t : doc.ties)
    for (const std::string* id : {&t.from_event, &t.to_event})
      if (const auto* d = zudadava::unpitched_display(doc, *id)) displays.push_back({*id, d->step, d->octave});
  std::sort(displays.begin(), displays.end(), [](const auto& a, const auto& b) { return a.event_id < b.event_id; });
  displays.erase(std::unique(displays.begin(), displays.end(),
                             [](const auto& a, const auto& b) { return a.event_id == b.event_id; }),
                 displays.end());
  return displays;
}

// The kept displays are all there still, and no other tie end shows one.
bool same_end_displays(TiesSnapshot& s, const model::Document& doc) {
  if (doc.event_zudadava.empty()) return s.end_displays.empty();
  for (const auto& kept : s.end_displays) {
    const auto* now = zudadava::unpitched_display(doc, kept.event_id);
    if (!now || now->step != kept.step || now->octave != kept.octave) return false;
  }
  const TieAnchorIndex& index = s.index();
  std::size_t shown = 0;
  if (doc.event_zudadava.size() <= index.anchor_count()) {
    for (const auto& [id, notes] : doc.event_zudadava)
      if (notes.unpitched_display && index.tie_anchored(id)) ++shown;
  } else {
    for (std::size_t slot = 0; slot < index.anchor_count(); ++slot)
      if (index.is_tie_anchor(slot) && zudadava::unpitched_display(doc, index.anchor(slot))) ++shown;
  }
  return shown == s.end_displays.size();
}

bool same_display(const std::optional<std::pair<std::string, std::int32_t>>& kept, const model::Document& doc,
                  std::string_view event_id) {
  const auto* now = zudadava::unpitched_display(doc, event_id);
  if (!kept || !now) return !kept && !now;
  return kept->first == now->step && kept->second == now->octave;
}

// Everything the snapshot compares except the events table; sizes and small
// tables first, so most changes are seen before the long lists are read.
bool same_tables(TiesSnapshot& s, const model::Document& doc) {
  return s.ties.size() == doc.ties.size() && s.slurs.size() == doc.slurs.size() &&
         s.sustain_ties.size() == doc.sustain_ties.size() && s.title_halign == doc.title_halign &&
         s.composer_halign == doc.composer_halign && s.voices == doc.voices && s.staffs == doc.staffs &&
         s.measures == doc.measures && s.timing_tracks == doc.timing_tracks &&
         s.barline_fermatas == doc.barline_fermatas && s.mid_measure_barlines == doc.mid_measure_barlines &&
         s.tie_pitches == doc.tie_pitches && s.tie_modes == doc.tie_modes && s.sustain_ties == doc.sustain_ties &&
         s.ties.same_as(doc.ties) && s.slurs.same_as(doc.slurs) && same_end_displays(s, doc) &&
         same_sustain_end_notes(s.sustain_end_notes, doc);
}

TiesSnapshot snapshot_of(const model::Document& doc) {
  return TiesSnapshot{.events = doc.events.weak(),
                      .ties = PackedRelations(doc.ties),
                      .tie_pitches = doc.tie_pitches,
                      .sustain_ties = doc.sustain_ties,
                      .tie_modes = doc.tie_modes,
                      .barline_fermatas = doc.barline_fermatas,
                      .mid_measure_barlines = doc.mid_measure_barlines,
                      .slurs = PackedRelations(doc.slurs),
                      .measures = doc.measures,
                      .timing_tracks = doc.timing_tracks,
                      .voices = doc.voices,
                      .staffs = doc.staffs,
                      .end_displays = end_displays(doc),
                      .title_halign = doc.title_halign,
                      .composer_halign = doc.composer_halign,
                      .sustain_end_notes = sustain_end_notes(doc),
                      .anchor_index = std::nullopt,
                      .hints = {}};
}

// Whether the delta's earlier table is the snapshot's, and its later one the
// document's.
bool delta_applies(const TiesSnapshot& s, const TiesDelta& delta, const model::Document& doc) {
  const auto checked = s.events.lock();
  return checked && checked->is(delta.before) && doc.events.is(delta.after);
}

// Only the ties and slurs that touch an edited event are checked again, their
// events found through the snapshot's index. `drift` bounds how far an event
// named once in `touched_ids` or not at all can sit from its hint.
Check check_around(const model::Document& doc, const TieAnchorIndex& index,
                   const std::vector<std::string>& touched_ids, std::size_t drift) {
  const auto around = index.touching(touched_ids);
  if (around.ties.empty() && around.slurs.empty()) return {};
  const auto clock = model::measure_clock_scope(doc);
  const std::span<const model::SharedEvent> table(*doc.events);
  // An identity touched twice was removed and added (moved, or a second event
  // of that name): only a walk finds its first event for certain.
  absl::flat_hash_map<std::string_view, std::size_t, ViewHash> named;
  for (const auto& id : touched_ids) ++named[std::string_view(id)];
  const auto find = [&](std::string_view id) {
    const auto it = named.find(id);
    return index.find(table, id, drift, it != named.end() && it->second > 1);
  };
  for (const std::size_t i : around.ties) {
    const auto& t = doc.ties[i];
    const model::Event* from = find(t.from_event);
    const model::Event* to = find(t.to_event);
    if (!from || !to) return std::unexpected(missing_anchor_message(t.id));
    const auto valid = check_tie(doc, t.id, *from, *to);
    if (!valid) return std::unexpected(valid.error());
    if (!*valid) return std::unexpected(invalid_tie_message(t.id));
  }
  for (const std::size_t i : around.slurs) {
    const auto& s = doc.slurs[i];
    if (auto checked = check_slur(s, find(s.from_event), find(s.to_event)); !checked) return checked;
  }
  return {};
}

Check run_delta(const model::Document& doc, TiesSnapshot& snapshot, const std::vector<std::string>& touched_ids) {
  ++TIES_DELTA_HITS;
  if (touched_ids.empty()) {
    snapshot.events = doc.events.weak();
    return {};
  }
  if (!doc.sustain_ties.empty()) {
    Check checked = validate_ties_uncached(doc);
    if (checked) snapshot.events = doc.events.weak();
    return checked;
  }
  TieAnchorIndex& index = snapshot.index();
  // Either table is at most this far from the other.
  const std::size_t step = touched_ids.size();
  std::size_t drift = snapshot.hints.drift + step;
  bool fresh = false;
  if (!index.has_hints() || drift > kHintDriftLimit) {
    index.take_hints(*doc.events);
    drift = 0;
    fresh = true;
  }
  Check checked = check_around(doc, index, touched_ids, drift);
  if (checked) {
    snapshot.events = doc.events.weak();
    snapshot.hints.drift = drift;
  } else if (fresh) {
    index.drop_hints();  // taken from a table the snapshot does not move to
  }
  return checked;
}

}  // namespace

bool same_tie_end_displays(const model::Document& doc, const std::vector<TieEndDisplays>& displays) {
  if (displays.size() != doc.ties.size()) return false;
  if (doc.event_zudadava.empty())
    return std::all_of(displays.begin(), displays.end(), [](const auto& d) { return !d.from && !d.to; });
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

void forget_ties_snapshot() { TIES_CHECKED.reset(); }

}  // namespace persist
