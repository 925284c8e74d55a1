#pragma once
// The pieces of the synthetic orchestral scores the document benchmarks build:
// whole-note bars m0, m1, ..., staff s<n> with its one voice v<n>, and notes
// named by the caller. Each benchmark adds what it measures on top.

#include <fmt/format.h>

#include <string>
#include <utility>
#include <vector>

#include "model/document.h"
#include "model/style_store.h"

namespace bench {

constexpr int kScoreStaves = 40;
constexpr int kScoreBars = 400;

// An empty document of `bars` whole-note bars; the house-style store points
// nowhere, so no store on the machine changes what is measured.
inline model::Document score_with_bars(int bars) {
  style_store::set_store_dir_for_test("/nonexistent/qm-bench-no-store");
  model::Document d = model::Document::make("bench");
  for (int b = 0; b < bars; ++b) d.measures.push_back(model::Measure{fmt::format("m{}", b), b, {1, 1}});
  return d;
}

// Staff s<staff> of the given assignment, with its voice v<staff>.
inline void add_staff(model::Document& d, int staff, std::string assignment_id) {
  const std::string id = fmt::format("s{}", staff);
  d.staffs.push_back(model::Staff{id, std::move(assignment_id), "treble"});
  d.voices.push_back(model::Voice{fmt::format("v{}", staff), id});
}

// An event of voice v<staff> in bar m<bar>.
inline model::Event score_event(std::string id, int bar, int staff, rational::Rational offset,
                                rational::Rational duration, std::string kind = "note") {
  model::Event e;
  e.id = std::move(id);
  e.measure_id = fmt::format("m{}", bar);
  e.voice_id = fmt::format("v{}", staff);
  e.offset = offset;
  e.duration = duration;
  e.kind = std::move(kind);
  return e;
}

// Per staff and bar 8 to 16 evenly spaced events, 12.5 on average, staff by
// staff: e<staff>_<bar>_<i>, of the user's making. `finish(e, staff, bar, i)`
// sets what differs.
template <class Finish>
std::vector<model::SharedEvent> evenly_spaced_events(int staves, int bars, Finish finish) {
  std::vector<model::SharedEvent> events;
  events.reserve(static_cast<std::size_t>(staves) * static_cast<std::size_t>(bars) * 13);
  for (int s = 0; s < staves; ++s)
    for (int b = 0; b < bars; ++b) {
      const int pattern = (s * 7 + b * 3) % 4;
      const int count = pattern == 0 ? 16 : pattern == 1 ? 12 : pattern == 2 ? 14 : 8;
      for (int i = 0; i < count; ++i) {
        model::Event e = score_event(fmt::format("e{}_{}_{}", s, b, i), b, s, *rational::Rational::make(i, count),
                                     *rational::Rational::make(1, count));
        e.provenance = model::Provenance::user();
        finish(e, s, b, i);
        events.emplace_back(std::move(e));
      }
    }
  return events;
}

}  // namespace bench
