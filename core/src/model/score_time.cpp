#include "model/score_time.h"

#include <algorithm>

#include "model/document.h"
#include "model/measure_clock.h"

namespace model {
namespace {

using rational::Rational;

bool lists(const std::vector<std::string>& ids, std::string_view id) {
  return std::find(ids.begin(), ids.end(), id) != ids.end();
}

// Measures in measure order without timing tracks: stable by `order`.
std::vector<const Measure*> by_order(const Document& doc) {
  std::vector<const Measure*> out;
  out.reserve(doc.measures.size());
  for (const auto& m : doc.measures) out.push_back(&m);
  std::stable_sort(out.begin(), out.end(), [](const Measure* a, const Measure* b) { return a->order < b->order; });
  return out;
}

std::optional<Rational> time_by_scan(const Document& doc, const Measure& target, Rational offset) {
  Rational acc = offset;
  if (!doc.timing_tracks.empty()) {
    const TimingTrack* track = timing_track_for_measure(doc, target.id);
    if (!track) return std::nullopt;
    for (const auto& id : track->measure_ids) {
      if (id == target.id) break;
      const Measure* m = doc.measure(id);
      if (!m) return std::nullopt;
      auto sum = Rational::checked_add(acc, m->duration);
      if (!sum) return std::nullopt;
      acc = *sum;
    }
    return acc;
  }
  for (const auto& m : doc.measures) {
    if (m.order >= target.order) continue;
    auto sum = Rational::checked_add(acc, m.duration);
    if (!sum) return std::nullopt;
    acc = *sum;
  }
  return acc;
}

}  // namespace

const TimingTrack* timing_track_for_measure(const Document& doc, std::string_view measure_id) {
  for (const auto& t : doc.timing_tracks)
    if (lists(t.measure_ids, measure_id)) return &t;
  return nullptr;
}

const TimingTrack* timing_track_for_staff(const Document& doc, std::string_view staff_id) {
  for (const auto& t : doc.timing_tracks)
    if (lists(t.staff_ids, staff_id)) return &t;
  return nullptr;
}

bool same_timing_track(const Document& doc, std::string_view measure_a, std::string_view measure_b) {
  if (doc.timing_tracks.empty()) return true;
  const TimingTrack* a = timing_track_for_measure(doc, measure_a);
  const TimingTrack* b = timing_track_for_measure(doc, measure_b);
  if (!a || !b) return false;
  return a->id == b->id;
}

std::optional<Rational> time_at(const Document& doc, std::string_view measure_id, Rational offset) {
  if (const MeasureClock* clock = installed_clock(doc)) {
    if (const MeasureStart* s = clock->start(measure_id); s && s->valid) {
      if (auto sum = Rational::checked_add(s->start, offset)) return sum;
    }
  }
  const Measure* target = doc.measure(measure_id);
  if (!target) return std::nullopt;
  return time_by_scan(doc, *target, offset);
}

std::optional<Rational> anchor_time(const Document& doc, const Anchor& anchor) {
  const Event* e = doc.event(anchor.event_id);
  if (!e) return std::nullopt;
  if (anchor.edge == "start" || anchor.edge == "before") return time_at(doc, e->measure_id, e->offset);
  if (anchor.edge == "end" || anchor.edge == "after") {
    auto end = Rational::checked_add(e->offset, e->duration);
    if (!end) return std::nullopt;
    return time_at(doc, e->measure_id, *end);
  }
  return std::nullopt;
}

std::optional<std::uint32_t> display_bar_number(const Document& doc, std::string_view measure_id) {
  if (const MeasureClock* clock = installed_clock(doc)) {
    if (auto n = clock->ordinal(measure_id)) return n;
  }
  if (!doc.timing_tracks.empty()) {
    const TimingTrack* track = timing_track_for_measure(doc, measure_id);
    if (!track) return std::nullopt;
    const auto at = static_cast<std::uint64_t>(
        std::find(track->measure_ids.begin(), track->measure_ids.end(), measure_id) - track->measure_ids.begin());
    if (at + 1 > UINT32_MAX) return std::nullopt;
    return static_cast<std::uint32_t>(at + 1);
  }
  // The occurrence with the smallest order, the earliest on a tie; its place
  // when all measures are ordered by (order, position).
  std::optional<std::size_t> found;
  for (std::size_t i = 0; i < doc.measures.size(); ++i)
    if (doc.measures[i].id == measure_id && (!found || doc.measures[i].order < doc.measures[*found].order)) found = i;
  if (!found) return std::nullopt;
  std::uint64_t before = 0;
  const auto& target = doc.measures[*found];
  for (std::size_t i = 0; i < doc.measures.size(); ++i) {
    const auto& m = doc.measures[i];
    if (m.order < target.order || (m.order == target.order && i < *found)) ++before;
  }
  if (before + 1 > UINT32_MAX) return std::nullopt;
  return static_cast<std::uint32_t>(before + 1);
}

const Measure* next_measure(const Document& doc, std::string_view measure_id) {
  const Measure* current = doc.measure(measure_id);
  if (!current) return nullptr;
  if (!doc.timing_tracks.empty()) {
    const TimingTrack* track = timing_track_for_measure(doc, measure_id);
    if (!track) return nullptr;
    auto it = std::find(track->measure_ids.begin(), track->measure_ids.end(), measure_id);
    if (it == track->measure_ids.end() || ++it == track->measure_ids.end()) return nullptr;
    return doc.measure(*it);
  }
  const Measure* best = nullptr;
  for (const auto& m : doc.measures)
    if (m.order > current->order && (!best || m.order < best->order)) best = &m;
  return best;
}

const MeasureGrid* measure_grid(const Document& doc, std::string_view id) {
  for (const auto& g : doc.measure_grids)
    if (g.id == id) return &g;
  return nullptr;
}

std::optional<TimeSig> time_sig_at(const Document& doc, std::string_view measure_id) {
  const auto n = display_bar_number(doc, measure_id);
  if (!n) return std::nullopt;
  const TimeSig* kept = nullptr;
  std::uint32_t kept_m = 0;
  for (const auto& ts : doc.time_signatures) {
    if (!same_timing_track(doc, ts.measure_id, measure_id)) continue;
    const auto m = display_bar_number(doc, ts.measure_id);
    if (!m || *m > *n) continue;
    if (!kept || *m >= kept_m) {
      kept = &ts;
      kept_m = *m;
    }
  }
  if (!kept) return std::nullopt;
  return *kept;
}

std::optional<Rational> score_duration(const Document& doc) {
  if (!doc.timing_tracks.empty()) {
    if (doc.measures.empty()) return std::nullopt;
    Rational longest{0, 1};
    for (const auto& track : doc.timing_tracks) {
      if (track.measure_ids.empty()) return std::nullopt;
      const Measure* last = doc.measure(track.measure_ids.back());
      if (!last) return std::nullopt;
      auto end = time_at(doc, last->id, last->duration);
      if (!end) return std::nullopt;
      longest = std::max(longest, *end);
    }
    return longest;
  }
  Rational total{0, 1};
  for (const auto& m : doc.measures) {
    auto sum = Rational::checked_add(total, m.duration);
    if (!sum) return std::nullopt;
    total = *sum;
  }
  return total;
}

std::vector<const Measure*> measures_for_staff(const Document& doc, std::string_view staff_id) {
  if (!doc.staff(staff_id)) return {};
  if (doc.timing_tracks.empty()) return by_order(doc);
  const TimingTrack* track = timing_track_for_staff(doc, staff_id);
  if (!track) return {};
  std::vector<const Measure*> out;
  out.reserve(track->measure_ids.size());
  for (const auto& id : track->measure_ids) {
    const Measure* m = doc.measure(id);
    if (!m) return {};
    out.push_back(m);
  }
  return out;
}

std::vector<std::string> movement_ids(const Document& doc) {
  std::vector<const Movement*> sorted;
  for (const auto& m : doc.movements) sorted.push_back(&m);
  std::stable_sort(sorted.begin(), sorted.end(), [](const Movement* a, const Movement* b) {
    if (a->order != b->order) return a->order < b->order;
    return a->id < b->id;
  });
  std::vector<std::string> out;
  out.reserve(sorted.size());
  for (const Movement* m : sorted) out.push_back(m->id);
  return out;
}

bool is_irregular_measure(const Document& doc, std::string_view measure_id) {
  return lists(doc.irregular_measure_ids, measure_id);
}

bool is_deliberately_irregular(const Document& doc, std::string_view measure_id) {
  return lists(doc.deliberate_irregular_ids, measure_id);
}

bool is_authored_tuplet(const Document& doc, const TupletRelation& relation) {
  return std::any_of(doc.authored_exceptions.begin(), doc.authored_exceptions.end(), [&](const AuthoredException& x) {
    return x.authored_exception && x.kind == "tuplet" && x.event_ids == relation.event_ids &&
           x.actual == relation.actual && x.normal == relation.normal;
  });
}

}  // namespace model
