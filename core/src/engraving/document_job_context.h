#pragma once
// The document model's side of the fan-out seam: how many events a document
// has and how the caller's measure clock travels to the workers.

#include <cstddef>
#include <optional>

#include "engraving/par_fanout.h"
#include "model/document.h"
#include "model/measure_clock.h"

namespace engraving {

// The style layer keeps no per-thread active spacing yet, so a fan-out has
// nothing of it to carry; once it does, these two become its copy and guard.
struct NoActiveSpacingYet {};
struct NoActiveSpacingScope {};

}  // namespace engraving

template <>
struct engraving::JobContextTraits<model::Document> {
  using Clock = std::optional<model::SharedMeasureClock>;
  using Spacing = engraving::NoActiveSpacingYet;

  static std::size_t event_count(const model::Document& document) { return document.events->size(); }

  static Clock shared_measure_clock(const model::Document& document) { return model::shared_measure_clock(document); }

  // Pushes the caller's clock, or builds one when the caller had none.
  static model::MeasureClockScope adopt_measure_clock(const model::Document& document, Clock clock) {
    return model::adopt_measure_clock(document, std::move(clock));
  }

  static Spacing active_spacing() { return {}; }
  static engraving::NoActiveSpacingScope adopt_spacing(Spacing) { return {}; }
};
