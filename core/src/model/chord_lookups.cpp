#include "model/chord_lookups.h"

#include <algorithm>
#include <utility>

#include <fmt/format.h>

#include "model/document.h"
#include "model/pitch_lookups.h"
#include "model/score_time.h"

namespace model {
namespace {

using rational::Rational;

bool edge_is_end(std::string_view edge) { return edge == "end" || edge == "after"; }
bool edge_is_start(std::string_view edge) { return edge == "start" || edge == "before"; }

bool sounds_like_any(const std::vector<pitch::Pitch>& pitches, const pitch::Pitch& p) {
  return std::any_of(pitches.begin(), pitches.end(), [&](const pitch::Pitch& q) { return pitches_same_sounding(q, p); });
}

// Position of the event's voice in `voices`; none without a voice.
std::optional<std::size_t> voice_position(const Document& doc, const Event& e) {
  const Voice* v = doc.voice(e.voice_id);
  if (!v) return std::nullopt;
  return static_cast<std::size_t>(v - doc.voices.data());
}

// The mode of steps 2 and 3: a matching pitch first, then the pitch-less entry.
const TiePitchMode* chosen_mode(const std::vector<TiePitchMode>& modes, const pitch::Pitch* pitch) {
  if (pitch) {
    for (const auto& m : modes)
      if (m.pitch && pitches_same_sounding(*m.pitch, *pitch)) return &m;
  }
  for (const auto& m : modes)
    if (!m.pitch) return &m;
  return nullptr;
}

const std::string* staff_of_event(const Document& doc, std::string_view event_id) {
  const Event* e = doc.event(event_id);
  if (!e) return nullptr;
  const Voice* v = doc.voice(e->voice_id);
  return v ? &v->staff_id : nullptr;
}

bool is_pedal_line(const Span& s) {
  if (s.kind != "pedal") return false;
  const json::Value* type = s.args.get("type");
  if (type && type->is_string() && type->as_string() == "sostenuto") return false;
  const json::Value* style = s.args.get("style");
  return !(style && style->is_string() && style->as_string() == "sign");
}

}  // namespace

std::string chord_symbol_id_for(const Anchor& anchor, std::optional<Rational> offset) {
  if (!offset) return fmt::format("chord_{}_{}", anchor.event_id, anchor.edge);
  const auto [n, d] = rational::reduced(offset->n, offset->d);
  return fmt::format("chord_{}_{}_at{}_{}", anchor.event_id, anchor.edge, n, d);
}

std::optional<ChordPosition> chord_position(const Document& doc, const ChordSymbol& chord) {
  const Event* e = doc.event(chord.anchor.event_id);
  if (!e) return std::nullopt;
  std::optional<Rational> p = e->offset;
  if (edge_is_end(chord.anchor.edge)) p = Rational::checked_add(*p, e->duration);
  if (p && chord.offset) p = Rational::checked_add(*p, *chord.offset);
  if (!p) return std::nullopt;
  const auto reduced = Rational::make(p->n, p->d);
  if (!reduced) return std::nullopt;
  return ChordPosition{e->measure_id, *reduced};
}

std::optional<ChordPlacement> chord_placement(const Document& doc, const ChordSymbol& chord) {
  const Event* e = doc.event(chord.anchor.event_id);
  if (!e) return std::nullopt;
  const Voice* v = doc.voice(e->voice_id);
  if (!v) return std::nullopt;
  auto position = chord_position(doc, chord);
  if (!position) return std::nullopt;
  return ChordPlacement{chord, v->staff_id, std::move(position->measure_id), position->offset};
}

bool chord_anchor_holds(const Document& doc, const ChordSymbol& chord) {
  return chord_anchor_holds_on(doc.event(chord.anchor.event_id), chord);
}

bool chord_anchor_holds_on(const Event* e, const ChordSymbol& chord) {
  if (!e) return false;
  if (!chord.offset) return true;
  const Rational off = *chord.offset;
  if (off.n <= 0 || off.d <= 0 || !edge_is_start(chord.anchor.edge)) return false;
  const auto left = Rational::checked_sub(e->duration, off);
  return left && left->n > 0;
}

std::optional<ChordCarrier> chord_carrier(const Document& doc, std::string_view staff_id, std::string_view measure_id,
                                          Rational offset) {
  const Event* best = nullptr;
  std::size_t best_voice = 0;
  for (const auto& shared : *doc.events) {
    const Event& e = *shared;
    if (e.measure_id != measure_id || Event::is_grace(e)) continue;
    const auto voice = voice_position(doc, e);
    if (!voice || doc.voices[*voice].staff_id != staff_id) continue;
    const auto end = Rational::checked_add(e.offset, e.duration);
    if (!end || e.offset > offset || !(offset < *end)) continue;
    if (!best || *voice < best_voice) {
      best = &e;
      best_voice = *voice;
    }
  }
  if (!best) return std::nullopt;
  const auto from_start = Rational::checked_sub(offset, best->offset);
  if (!from_start) return std::nullopt;
  ChordCarrier carrier{Anchor{best->id, "before"}, std::nullopt};
  if (from_start->n != 0) carrier.offset = *from_start;
  return carrier;
}

RehomedChords rehome_chords(Document& doc, std::vector<ChordPlacement> placements) {
  RehomedChords out;
  for (auto& placement : placements) {
    const std::string& id = placement.chord.id;
    const auto same_id = [&](const ChordSymbol& c) { return c.id == id; };
    auto existing = std::find_if(doc.chords.begin(), doc.chords.end(), same_id);
    if (existing != doc.chords.end() && chord_anchor_holds(doc, *existing)) continue;
    std::erase_if(doc.chords, same_id);
    auto carrier = chord_carrier(doc, placement.staff_id, placement.measure_id, placement.offset);
    if (!carrier) {
      out.homeless.push_back(std::move(placement));
      continue;
    }
    std::string new_id = chord_symbol_id_for(carrier->anchor, carrier->offset);
    const bool taken = std::any_of(doc.chords.begin(), doc.chords.end(), [&](const ChordSymbol& c) {
      return c.id == new_id || (c.anchor.event_id == carrier->anchor.event_id && c.offset == carrier->offset);
    });
    if (taken) {
      out.homeless.push_back(std::move(placement));
      continue;
    }
    ChordSymbol moved = std::move(placement.chord);
    moved.id = new_id;
    moved.anchor = std::move(carrier->anchor);
    moved.offset = carrier->offset;
    doc.chords.push_back(std::move(moved));
    out.written.push_back(std::move(new_id));
  }
  return out;
}

const ChordMemberStyle* chord_member_style(const Document& doc, std::string_view event_id, std::uint64_t pitch_index) {
  auto it = doc.chord_member_styles.find(std::string(event_id));
  if (it == doc.chord_member_styles.end()) return nullptr;
  for (const auto& s : it->second)
    if (s.pitch_index == pitch_index) return &s;
  return nullptr;
}

const std::vector<std::string>& chord_member_flags(const Document& doc, const Event& event, std::uint64_t pitch_index) {
  const ChordMemberStyle* s = chord_member_style(doc, event.id, pitch_index);
  return s ? s->flags : event.flags;
}

bool chord_member_cue_silent(const Document& doc, std::string_view event_id, std::uint64_t pitch_index) {
  if (const ChordMemberStyle* s = chord_member_style(doc, event_id, pitch_index)) return s->cue_silent;
  auto it = doc.event_zudadava.find(event_id);
  return it != doc.event_zudadava.end() && it->second.cue_silent;
}

bool tie_holds(const Document& doc, const Tie& tie, const pitch::Pitch& pitch) {
  auto it = doc.tie_pitches.find(tie.id);
  return it == doc.tie_pitches.end() || sounds_like_any(it->second, pitch);
}

TieMode tie_mode_for(const Document& doc, std::string_view tie_id, const pitch::Pitch* pitch) {
  auto it = doc.tie_modes.find(std::string(tie_id));
  if (it == doc.tie_modes.end()) return TieMode::Both;
  const TiePitchMode* m = chosen_mode(it->second, pitch);
  return m ? m->mode : TieMode::Both;
}

bool tie_is_sound_only_all(const Document& doc, std::string_view tie_id, std::span<const pitch::Pitch> pitches) {
  auto it = doc.tie_modes.find(std::string(tie_id));
  if (it == doc.tie_modes.end()) return false;
  if (pitches.empty()) {
    const TiePitchMode* m = chosen_mode(it->second, nullptr);
    return m && m->mode == TieMode::SoundOnly;
  }
  return std::all_of(pitches.begin(), pitches.end(), [&](const pitch::Pitch& p) {
    const TiePitchMode* m = chosen_mode(it->second, &p);
    return m && m->mode == TieMode::SoundOnly;
  });
}

bool sustain_tie_holds(const SustainTie& sustain_tie, const pitch::Pitch& pitch) {
  return sustain_tie.pitches.empty() || sounds_like_any(sustain_tie.pitches, pitch);
}

bool is_full_tie_continuation(const Document& doc, const Event& event) {
  if (doc.ties.empty()) return false;
  if (doc.tie_pitches.empty())
    return std::any_of(doc.ties.begin(), doc.ties.end(), [&](const Tie& t) { return t.to_event == event.id; });
  std::vector<const pitch::Pitch*> gathered;
  for (const auto& t : doc.ties) {
    if (t.to_event != event.id) continue;
    auto it = doc.tie_pitches.find(t.id);
    if (it == doc.tie_pitches.end()) return true;
    for (const auto& p : it->second) gathered.push_back(&p);
  }
  if (gathered.empty() || event.pitches.empty()) return false;
  return std::all_of(event.pitches.begin(), event.pitches.end(), [&](const pitch::Pitch& p) {
    return std::any_of(gathered.begin(), gathered.end(), [&](const pitch::Pitch* q) { return pitches_same_sounding(*q, p); });
  });
}

bool pedal_change(const Span& span, const Span& next, const Document& doc) {
  if (span.id == next.id || !is_pedal_line(span) || !is_pedal_line(next)) return false;
  const std::string* end_staff = staff_of_event(doc, span.end.event_id);
  const std::string* start_staff = staff_of_event(doc, next.start.event_id);
  if (!end_staff || !start_staff || *end_staff != *start_staff) return false;
  const auto end = anchor_time(doc, span.end);
  const auto start = anchor_time(doc, next.start);
  return end && start && *end == *start;
}

std::vector<const Event*> slash_region_events(const Document& doc, const SlashRegion& region) {
  std::vector<const Event*> out;
  const Measure* first = doc.measure(region.start_measure_id);
  const Measure* last = doc.measure(region.end_measure_id);
  if (!first || !last) return out;
  const auto [lo, hi] = std::minmax(first->order, last->order);
  for (const auto& shared : *doc.events) {
    const Event& e = *shared;
    const bool on_staff = std::any_of(doc.voices.begin(), doc.voices.end(), [&](const Voice& v) {
      return v.id == e.voice_id && v.staff_id == region.staff_id;
    });
    if (!on_staff) continue;
    const Measure* m = doc.measure(e.measure_id);
    if (m && lo <= m->order && m->order <= hi) out.push_back(&e);
  }
  return out;
}

bool slash_silent(const Document& doc, std::string_view event_id) {
  for (const auto& region : doc.slash_regions)
    for (const Event* e : slash_region_events(doc, region))
      if (e->id == event_id) return true;
  return false;
}

}  // namespace model
