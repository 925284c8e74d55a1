#pragma once
// The score the validation benchmarks judge (the synthetic score with one C5
// per event on every staff of one part) and the product's contract schema.

#include "model/document.h"
#include "schema/contract.h"
#include "synthetic_score.h"

namespace bench {

inline model::Document gate_score() {
  model::Document d = score_with_bars(kScoreBars);
  d.assignments.push_back(model::Assignment{"a0", model::Instrument{"instrument_x", "Part", "", {}}, std::nullopt});
  for (int s = 0; s < kScoreStaves; ++s) add_staff(d, s, "a0");
  model::extend(d.events, evenly_spaced_events(kScoreStaves, kScoreBars, [](model::Event& e, int, int, int) {
                  e.pitches.push_back(pitch::Pitch{"C", 5, rational::Rational{0, 1}});
                }));
  return d;
}

inline const schema::ContractSchema& contract() {
  static const schema::ContractSchema schema = *schema::ContractSchema::load();
  return schema;
}

}  // namespace bench
