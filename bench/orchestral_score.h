#pragma once
// The synthetic orchestral score of the history benchmarks (40 staves, 400
// bars, about 200,000 events) and the one-note edit they measure after.

#include <fmt/format.h>

#include "synthetic_score.h"

namespace bench {

// The orchestral score with `bars` bars (about 500 events a bar).
inline model::Document orchestral_score(int bars = kScoreBars) {
  model::Document d = bench::score_with_bars(bars);
  for (int s = 0; s < bench::kScoreStaves; ++s) {
    model::Assignment asg;
    asg.id = fmt::format("a{}", s);
    asg.instrument.display_name = fmt::format("Instrument {}", s);
    d.assignments.push_back(asg);
    bench::add_staff(d, s, asg.id);
  }
  static const char* const kSteps[] = {"C", "D", "E", "F", "G", "A", "B"};
  d.events = model::EventsTable(
      bench::evenly_spaced_events(bench::kScoreStaves, bars, [](model::Event& e, int s, int b, int i) {
        e.kind = (i % 9 == 8) ? "rest" : "note";
        if (e.kind == "note") e.pitches.push_back(pitch::Pitch{kSteps[(s + b + i) % 7], 3 + (s % 4), {0, 1}});
      }));
  return d;
}

inline const model::Document& score() {
  static const model::Document d = orchestral_score();
  return d;
}

// A copy with one note's octave changed, in the middle of the events table.
inline model::Document one_note_edit(const model::Document& d, int flip) {
  model::Document next = d;
  next.event_mut("e20_200_3")->pitches[0].octave = 2 + flip % 5;
  return next;
}

}  // namespace bench
