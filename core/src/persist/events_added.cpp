#include "persist/events_added.h"

#include <algorithm>
#include <vector>

#include "persist/events_fit.h"

namespace persist {

namespace {

using model::SharedEvent;
using rational::Rational;

bool same_bar_voice(const model::Event& a, const model::Event& b) {
  return a.measure_id == b.measure_id && a.voice_id == b.voice_id;
}

// The events of the bar and voice of the event at `at`, in table order.
std::vector<const model::Event*> bar_voice_events(std::span<const SharedEvent> events, std::size_t at,
                                                  std::size_t expected) {
  const model::Event& anchor = *events[at];
  std::size_t lo = at;
  while (lo > 0 && same_bar_voice(*events[lo - 1], anchor)) --lo;
  std::size_t hi = at + 1;
  while (hi < events.size() && same_bar_voice(*events[hi], anchor)) ++hi;
  std::vector<const model::Event*> out;
  if (hi - lo == expected) {
    out.reserve(hi - lo);
    for (std::size_t i = lo; i < hi; ++i) out.push_back(&*events[i]);
    return out;
  }
  // Some of them lie elsewhere in the table.
  for (const SharedEvent& e : events)
    if (same_bar_voice(*e, anchor)) out.push_back(&*e);
  return out;
}

bool in_time_order_without_overlap(std::vector<const model::Event*> events) {
  std::erase_if(events, [](const model::Event* e) { return model::Event::is_grace(*e); });
  std::stable_sort(events.begin(), events.end(),
                   [](const model::Event* a, const model::Event* b) { return a->offset < b->offset; });
  for (std::size_t k = 1; k < events.size(); ++k) {
    const auto end = Rational::checked_add(events[k - 1]->offset, events[k - 1]->duration);
    if (!end || *end > events[k]->offset) return false;
  }
  return true;
}

}  // namespace

bool added_events_hold(const model::Document& doc, const BarVoiceIndex& index, std::span<const std::size_t> added,
                       const EventsPerBarVoice& events_in) {
  const std::span<const SharedEvent> events(*doc.events);
  std::vector<std::pair<BarVoiceKey, std::size_t>> groups;  // one added position per bar and voice
  for (const std::size_t at : added) {
    const model::Event& e = *events[at];
    const auto key = index.key_of(e);
    if (!key) return false;
    if (e.tuplet && !valid_tuplet_record(*e.tuplet)) return false;
    if (bar_fit(e, doc.measures[BarVoiceIndex::bar_of(*key)]) != BarFit::fits) return false;
    if (model::Event::is_grace(e)) continue;
    if (std::none_of(groups.begin(), groups.end(), [&](const auto& g) { return g.first == *key; }))
      groups.emplace_back(*key, at);
  }
  for (const auto& [key, at] : groups) {
    const auto count = events_in.find(key);
    const std::size_t expected = count == events_in.end() ? 0 : count->second;
    if (!in_time_order_without_overlap(bar_voice_events(events, at, expected))) return false;
  }
  return true;
}

}  // namespace persist
