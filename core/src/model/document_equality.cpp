// Comparisons of documents and events beside strict equality, and the upkeep
// of the published selection and of cross-staff records after edits.

#include <algorithm>
#include <string_view>
#include <unordered_set>

#include "model/document.h"

namespace model {
namespace {

bool same_stored(rational::Rational a, rational::Rational b) { return a.n == b.n && a.d == b.d; }

bool pitch_wire_eq(const pitch::Pitch& a, const pitch::Pitch& b) {
  return a.step == b.step && a.octave == b.octave && same_stored(a.alter, b.alter);
}

std::vector<const SharedEvent*> sorted_by_id(const EventsTable& t) {
  std::vector<const SharedEvent*> out;
  out.reserve(t->size());
  for (const auto& e : *t) out.push_back(&e);
  std::stable_sort(out.begin(), out.end(), [](const SharedEvent* a, const SharedEvent* b) { return (*a)->id < (*b)->id; });
  return out;
}

bool same_events_as_set(const EventsTable& a, const EventsTable& b) {
  if (same_storage(a, b)) return true;
  if (a->size() != b->size()) return false;
  const auto sa = sorted_by_id(a), sb = sorted_by_id(b);
  for (std::size_t i = 0; i < sa.size(); ++i)
    if (!(*sa[i] == *sb[i])) return false;
  return true;
}

bool layouts_match(const std::vector<Layout>& a, const std::vector<Layout>& b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (a[i].id != b[i].id || a[i].offsets != b[i].offsets) return false;
  return true;
}

template <class T>
bool has_id(const std::vector<T>& table, std::string_view id) {
  return std::any_of(table.begin(), table.end(), [&](const T& r) { return r.id == id; });
}

bool is_event_kind(pending::SelectionObjectKind k) {
  return k == pending::SelectionObjectKind::Note || k == pending::SelectionObjectKind::Rest;
}

std::string_view event_kind_text(pending::SelectionObjectKind k) {
  return k == pending::SelectionObjectKind::Note ? "note" : "rest";
}

}  // namespace

bool wire_eq(const SharedEvent& a, const SharedEvent& b) {
  if (same_storage(a, b)) return true;
  const Event& x = *a;
  const Event& y = *b;
  if (x.flags != y.flags || x.id != y.id || x.measure_id != y.measure_id || x.voice_id != y.voice_id) return false;
  if (!same_stored(x.offset, y.offset) || !same_stored(x.duration, y.duration) || x.kind != y.kind) return false;
  if (x.pitches.size() != y.pitches.size()) return false;
  for (std::size_t i = 0; i < x.pitches.size(); ++i)
    if (!pitch_wire_eq(x.pitches[i], y.pitches[i])) return false;
  if (!(x.provenance == y.provenance)) return false;
  if (x.tuplet.has_value() != y.tuplet.has_value()) return false;
  if (x.tuplet) {
    const Tuplet& s = *x.tuplet;
    const Tuplet& t = *y.tuplet;
    if (s.actual != t.actual || s.normal != t.normal || !same_stored(s.unit, t.unit)) return false;
  }
  return true;
}

bool Document::semantic_music_eq(const Document& o) const {
  return same_events_as_set(events, o.events) && ties == o.ties && slurs == o.slurs && dynamics == o.dynamics &&
         articulations == o.articulations && projections == o.projections && variants == o.variants &&
         assignments == o.assignments && layouts_match(layouts, o.layouts) && measures == o.measures &&
         timing_tracks == o.timing_tracks && time_signatures == o.time_signatures &&
         lens_acknowledgements == o.lens_acknowledgements && lens_disabled_rules == o.lens_disabled_rules &&
         promises == o.promises && learned_rules == o.learned_rules && decision_records == o.decision_records &&
         reconcile_base == o.reconcile_base && reconcile_source == o.reconcile_source &&
         reconcile_decisions == o.reconcile_decisions;
}

void Document::publish_selection(std::vector<pending::SelectionObjectRef> objects,
                                 std::optional<pending::PassageSelection> passage) {
  std::vector<std::string> ids;
  ids.reserve(objects.size());
  for (const auto& o : objects) ids.push_back(o.id);
  caret_ids = std::move(ids);
  caret_marks = std::move(objects);
  selection = std::move(passage);
}

void Document::retain_live_selection_objects() {
  if (caret_marks.empty()) return;
  using K = pending::SelectionObjectKind;
  const auto event_refs = static_cast<std::size_t>(
      std::count_if(caret_marks.begin(), caret_marks.end(), [](const auto& r) { return is_event_kind(r.kind); }));

  // Few selected events: one walk that stops once all are found; many: a set.
  std::vector<bool> found(event_refs <= 32 ? event_refs : 0, false);
  FxHashSet<std::string> live_events;
  if (event_refs >= 1 && event_refs <= 32) {
    std::vector<std::size_t> wanted;
    for (std::size_t i = 0; i < caret_marks.size(); ++i)
      if (is_event_kind(caret_marks[i].kind)) wanted.push_back(i);
    std::size_t left = wanted.size();
    for (const auto& e : *events) {
      if (left == 0) break;
      for (std::size_t k = 0; k < wanted.size(); ++k) {
        const auto& r = caret_marks[wanted[k]];
        if (!found[k] && r.id == e->id && event_kind_text(r.kind) == e->kind) {
          found[k] = true;
          --left;
        }
      }
    }
  } else if (event_refs > 32) {
    for (const auto& e : *events) live_events.insert(e->kind + '\n' + e->id);
  }

  std::vector<pending::SelectionObjectRef> kept;
  std::size_t k = 0;
  for (const auto& r : caret_marks) {
    bool live = false;
    switch (r.kind) {
      case K::Note:
      case K::Rest:
        live = event_refs <= 32 ? found[k] : live_events.contains(std::string(event_kind_text(r.kind)) + '\n' + r.id);
        ++k;
        break;
      case K::Dynamic: live = has_id(dynamics, r.id); break;
      case K::Lyric: live = has_id(lyrics, r.id); break;
      case K::ChordSymbol: live = has_id(chords, r.id); break;
      case K::Text: live = has_id(texts, r.id); break;
      case K::Slur: live = has_id(slurs, r.id); break;
      case K::Tie: live = has_id(ties, r.id); break;
      case K::Span: live = has_id(spans, r.id); break;
      case K::Articulation: live = has_id(articulations, r.id); break;
    }
    if (live) kept.push_back(r);
  }
  publish_selection(std::move(kept), selection);
}

std::optional<std::string> Document::cross_staff_fault(const CrossStaffNote& record) const {
  const std::string& id = record.event_id;
  const Event* e = event(id);
  if (!e) return "cross-staff event " + id + " is missing";
  const auto records = std::count_if(cross_staff.begin(), cross_staff.end(),
                                     [&](const CrossStaffNote& c) { return c.event_id == id; });
  if (records > 1) return "event " + id + " has two cross-staff records";
  const Voice* v = voice(e->voice_id);
  const Staff* own = v ? staff(v->staff_id) : nullptr;
  const Staff* target = staff(record.staff_id);
  const std::string invalid = "event " + id + " cannot cross to staff " + record.staff_id + ": invalid ownership";
  if (!target || !own) return invalid;
  if (target->id == own->id) return "event " + id + " is cross-staff to its own staff";
  if (target->assignment_id == own->assignment_id) return std::nullopt;
  return invalid;
}

void Document::prune_cross_staff() {
  std::vector<bool> sound;
  sound.reserve(cross_staff.size());
  for (const auto& r : cross_staff) sound.push_back(!cross_staff_fault(r));
  std::vector<CrossStaffNote> kept;
  for (std::size_t i = 0; i < cross_staff.size(); ++i)
    if (sound[i]) kept.push_back(std::move(cross_staff[i]));
  cross_staff = std::move(kept);
}

}  // namespace model
