// Sustain ties: held sound across other notes (arpeggio holds) or between
// graces and their principal notes, each kind with its own timing rule.
#include <fmt/format.h>

#include "model/event_notation.h"
#include "model/score_time.h"
#include "persist/arpeggio_tiling.h"
#include "persist/tie_rules.h"

namespace persist::ties_detail {

namespace {

using rational::Rational;

std::unexpected<std::string> fault(const model::SustainTie& tie, std::string_view reason) {
  return std::unexpected(fmt::format("sustain tie {} ({})", tie.id, reason));
}

const model::Event* find(const EventIndex& events, std::string_view id) {
  const auto it = events.find(id);
  return it == events.end() ? nullptr : it->second;
}

// A grace that leads into its principal: flagged, with a record that is not
// an after-grace.
bool leading_grace_record(const model::Document& doc, const model::Event& e) {
  const auto* g = zudadava::grace(doc, e.id);
  return g && !g->after;
}

// The listed pitches, or else all pitches of both notes (unpitched notes:
// the same drawn position).
bool held_pitches_fit(const model::Document& doc, const model::SustainTie& tie, const model::Event& from,
                      const model::Event& to) {
  if (!tie.pitches.empty()) return held_pitches_match(tie.pitches, from.pitches, to.pitches);
  if (!same_sounding_lists(from.pitches, to.pitches)) return false;
  return !from.pitches.empty() || same_unpitched_display(doc, from.id, to.id);
}

Check check_kind(const model::Document& doc, const model::SustainTie& tie, const model::Event& from,
                 const model::Event& to, Rational from_time, Rational to_time, ArpeggioTiling& tiling) {
  using Kind = model::SustainTieKind;
  const bool from_grace = model::Event::is_grace(from), to_grace = model::Event::is_grace(to);
  switch (tie.kind) {
    case Kind::ArpeggioHold: {
      if (from_grace || to_grace) return fault(tie, "arpeggio_hold cannot involve grace notes");
      const auto end = Rational::checked_add(from_time, from.duration);
      if (!end) return fault(tie, "time overflow");
      // Landing on another voice's note while the held note still sounds.
      if (from.voice_id != to.voice_id && from_time < to_time && to_time < *end) return {};
      if (!(to_time > *end)) return fault(tie, "arpeggio_hold must span strictly non-adjacent notes");
      const model::Measure* from_bar = doc.measure(from.measure_id);
      const model::Measure* to_bar = doc.measure(to.measure_id);
      if (!from_bar || !to_bar) return fault(tie, "missing measure order");
      const __int128 bars = static_cast<__int128>(to_bar->order) - from_bar->order;
      if (bars != 0 && bars != 1) return fault(tie, "arpeggio_hold exceeds adjacent-bar span limit");
      const auto& held = tie.pitches.empty() ? from.pitches : tie.pitches;
      if (!tiling.tiles(from, *end, to_time, held))
        return fault(tie, "voice/part does not tile interval without restrike or silent gap");
      return {};
    }
    case Kind::GraceToPrincipal:
      if (!from_grace || to_grace) return fault(tie, "grace_to_principal must join leading grace to non-grace");
      if (!leading_grace_record(doc, from)) return fault(tie, "after-grace cannot form grace_to_principal");
      if (from_time != to_time) return fault(tie, "grace_to_principal must share principal score time");
      return {};
    case Kind::PrincipalToLeadingGrace: {
      if (from_grace || !to_grace)
        return fault(tie, "principal_to_leading_grace must join non-grace to leading grace");
      if (!leading_grace_record(doc, to)) return fault(tie, "after-grace cannot form principal_to_leading_grace");
      const auto end = Rational::checked_add(from_time, from.duration);
      if (!end) return fault(tie, "time overflow");
      if (*end != to_time) return fault(tie, "principal_to_leading_grace must meet at exact boundary");
      return {};
    }
    case Kind::GraceToGrace:
      if (!from_grace || !to_grace) return fault(tie, "grace_to_grace must join two leading graces");
      if (!leading_grace_record(doc, from) || !leading_grace_record(doc, to))
        return fault(tie, "after-grace cannot form grace_to_grace");
      if (from_time != to_time) return fault(tie, "grace_to_grace must share anchor score time");
      return {};
  }
  return {};
}

}  // namespace

Check validate_sustain_ties(const model::Document& doc, const EventIndex& events, const PartIndex& parts,
                            TieEndpoints& endpoints) {
  ArpeggioTiling tiling(doc, events, parts);
  for (const auto& tie : doc.sustain_ties) {
    const model::Event* from = find(events, tie.from_event);
    if (!from) return fault(tie, "missing from_event anchor");
    const model::Event* to = find(events, tie.to_event);
    if (!to) return fault(tie, "missing to_event anchor");
    if (from == to || from->kind != "note" || to->kind != "note") return fault(tie, "must join two distinct notes");
    if (!same_part(parts, *from, *to)) return fault(tie, "endpoints must belong to the same part");

    if (!held_pitches_fit(doc, tie, *from, *to)) return fault(tie, "held pitches do not match endpoints");

    if (!endpoints.add_pair(tie.from_event, tie.to_event)) return fault(tie, "duplicate or branching tie pair");
    const auto& counted = tie.pitches.empty() ? from->pitches : tie.pitches;
    if (!endpoints.add_keys(tie.from_event, tie.to_event, counted))
      return fault(tie, counted.empty() ? "branching unpitched tie" : "branching pitch tie");

    const auto from_time = model::time_at(doc, from->measure_id, from->offset);
    if (!from_time) return fault(tie, "invalid from_event time");
    const auto to_time = model::time_at(doc, to->measure_id, to->offset);
    if (!to_time) return fault(tie, "invalid to_event time");

    if (auto checked = check_kind(doc, tie, *from, *to, *from_time, *to_time, tiling); !checked) return checked;
  }
  return {};
}

}  // namespace persist::ties_detail
