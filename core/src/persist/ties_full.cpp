// The full tie stage: every tie, sustain tie, barline mark, alignment and
// slur of the document, in that order; the first fault is the answer.
#include "model/measure_clock.h"
#include "persist/tie_rules.h"

namespace persist {

namespace {

using namespace ties_detail;

Check validate_ordinary_ties(const model::Document& doc, const EventIndex& events, const PartIndex& parts,
                             TieEndpoints& endpoints) {
  for (const auto& tie : doc.ties) {
    const auto from = events.find(tie.from_event);
    const auto to = events.find(tie.to_event);
    if (from == events.end() || to == events.end()) return std::unexpected(missing_anchor_message(tie.id));
    const auto in_one_part = [&](const model::Event& a, const model::Event& b) { return same_part(parts, a, b); };
    const auto valid = check_tie_with(doc, tie.id, *from->second, *to->second, in_one_part);
    if (!valid) return std::unexpected(valid.error());
    if (!*valid || !endpoints.add_pair(tie.from_event, tie.to_event))
      return std::unexpected(invalid_tie_message(tie.id));
    const auto listed = doc.tie_pitches.find(tie.id);
    const auto& counted = listed != doc.tie_pitches.end() ? listed->second : from->second->pitches;
    if (!endpoints.add_keys(tie.from_event, tie.to_event, counted)) return std::unexpected(invalid_tie_message(tie.id));
  }
  return {};
}

Check validate_slurs(const model::Document& doc, const EventIndex& events) {
  for (const auto& slur : doc.slurs) {
    const auto from = events.find(slur.from_event);
    const auto to = events.find(slur.to_event);
    if (auto checked = check_slur(slur, from == events.end() ? nullptr : from->second,
                                  to == events.end() ? nullptr : to->second);
        !checked)
      return checked;
  }
  return {};
}

}  // namespace

Check validate_ties_uncached(const model::Document& doc) {
  const auto clock = model::measure_clock_scope(doc);
  const EventIndex events = index_events(doc);
  const PartIndex parts = PartIndex::build(doc);
  TieEndpoints endpoints;
  endpoints.reserve(doc.ties.size() + doc.sustain_ties.size());
  if (auto checked = validate_ordinary_ties(doc, events, parts, endpoints); !checked) return checked;
  if (auto checked = validate_sustain_ties(doc, events, parts, endpoints); !checked) return checked;
  if (auto checked = validate_barline_marks(doc); !checked) return checked;
  if (auto checked = validate_alignments(doc); !checked) return checked;
  return validate_slurs(doc, events);
}

}  // namespace persist
