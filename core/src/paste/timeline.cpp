#include "paste/timeline.h"

#include <algorithm>

#include <fmt/format.h>

namespace paste {
namespace {

using rational::Rational;

bool lists(const std::vector<std::string>& ids, std::string_view id) {
  return std::find(ids.begin(), ids.end(), id) != ids.end();
}

// The bars of the track, each the first measure with its id.
Result<std::vector<const model::Measure*>> track_bars(const model::Document& doc, const model::TimingTrack& track) {
  std::unordered_map<std::string_view, const model::Measure*> first;
  first.reserve(doc.measures.size());
  for (const auto& m : doc.measures) first.emplace(m.id, &m);
  std::vector<const model::Measure*> bars;
  bars.reserve(track.measure_ids.size());
  for (const auto& id : track.measure_ids) {
    auto it = first.find(id);
    if (it == first.end()) return std::unexpected(missing_target(fmt::format("measure {}", id)));
    bars.push_back(it->second);
  }
  return bars;
}

std::vector<const model::Measure*> bars_by_order(const model::Document& doc) {
  std::vector<const model::Measure*> bars;
  bars.reserve(doc.measures.size());
  for (const auto& m : doc.measures) bars.push_back(&m);
  std::stable_sort(bars.begin(), bars.end(),
                   [](const model::Measure* a, const model::Measure* b) { return a->order < b->order; });
  return bars;
}

// Steps 1 and 3 of placing an event: its timing and its end within the bar.
// Gives the absolute start.
Result<Rational> place(Rational bar_start, Rational bar_duration, const model::Event& event) {
  const Rational length = model::Event::score_duration(event);
  auto end = Rational::checked_add(event.offset, length);
  if (!end) return std::unexpected(arithmetic());
  if (*end > bar_duration) return std::unexpected(invalid(fmt::format("event {} exceeds its measure", event.id)));
  auto start = Rational::checked_add(bar_start, event.offset);
  if (!start) return std::unexpected(arithmetic());
  return *start;
}

bool timing_is_valid(const model::Event& event) {
  return event.offset.d >= 1 && event.offset.n >= 0 && event.duration.d >= 1 && event.duration.n >= 1;
}

}  // namespace

Result<Timeline> timeline_for_measure(const model::Document& doc, std::string_view measure_id) {
  std::vector<const model::Measure*> bars;
  if (!doc.timing_tracks.empty()) {
    auto track = std::find_if(doc.timing_tracks.begin(), doc.timing_tracks.end(),
                              [&](const model::TimingTrack& t) { return lists(t.measure_ids, measure_id); });
    if (track == doc.timing_tracks.end()) return std::unexpected(missing_target(fmt::format("measure {}", measure_id)));
    auto found = track_bars(doc, *track);
    if (!found) return std::unexpected(std::move(found.error()));
    bars = std::move(*found);
  } else {
    bars = bars_by_order(doc);
  }
  Timeline out;
  out.reserve(bars.size());
  Rational at{0, 1};
  for (const model::Measure* m : bars) {
    if (m->duration.n < 1 || m->duration.d < 1)
      return std::unexpected(invalid(fmt::format("invalid measure duration {}", m->id)));
    out.push_back(TimelineEntry{m->id, at, m->duration});
    // Added after the last bar too: the whole line must fit, not only its starts.
    auto next = Rational::checked_add(at, m->duration);
    if (!next) return std::unexpected(arithmetic());
    at = *next;
  }
  return out;
}

TimelineLookup grid_lookup(const Timeline& timeline) {
  TimelineLookup lookup;
  lookup.reserve(timeline.size());
  for (const auto& entry : timeline) lookup.try_emplace(entry.measure_id, entry.start, entry.duration);
  return lookup;
}

Result<Rational> absolute(const Timeline& timeline, const model::Event& event) {
  if (!timing_is_valid(event)) return std::unexpected(invalid(fmt::format("invalid event timing {}", event.id)));
  auto bar = std::find_if(timeline.begin(), timeline.end(),
                          [&](const TimelineEntry& e) { return e.measure_id == event.measure_id; });
  if (bar == timeline.end()) return std::unexpected(missing_target(fmt::format("measure {}", event.measure_id)));
  return place(bar->start, bar->duration, event);
}

Result<Rational> absolute_indexed(const TimelineLookup& lookup, const model::Event& event) {
  if (!timing_is_valid(event)) return std::unexpected(invalid(fmt::format("invalid event timing {}", event.id)));
  auto bar = lookup.find(event.measure_id);
  if (bar == lookup.end()) return std::unexpected(missing_target(fmt::format("measure {}", event.measure_id)));
  return place(bar->second.first, bar->second.second, event);
}

}  // namespace paste
