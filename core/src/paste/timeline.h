#pragma once
// The bars of one timing track laid end to end from time 0, and event
// positions converted from (measure, offset) to absolute time on it.

#include <expected>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "model/document.h"
#include "paste/fault.h"
#include "rational/rational.h"

namespace paste {

template <class T>
using Result = std::expected<T, PasteFault>;

struct TimelineEntry {
  std::string measure_id;
  rational::Rational start{};
  rational::Rational duration{};  // always greater than 0

  friend bool operator==(const TimelineEntry&, const TimelineEntry&) = default;
};

using Timeline = std::vector<TimelineEntry>;

// Measure id to (start, duration) of its first entry; borrows the ids of the
// time line it was built from.
using TimelineLookup = std::unordered_map<std::string_view, std::pair<rational::Rational, rational::Rational>>;

// The time line of the timing track that holds the measure; without timing
// tracks, all measures by `order` (the measure id is then not consulted).
Result<Timeline> timeline_for_measure(const model::Document& doc, std::string_view measure_id);

TimelineLookup grid_lookup(const Timeline& timeline);

// The event's absolute start; a grace event takes no room in its bar.
Result<rational::Rational> absolute(const Timeline& timeline, const model::Event& event);
// The same through the lookup, with identical results and faults.
Result<rational::Rational> absolute_indexed(const TimelineLookup& lookup, const model::Event& event);

}  // namespace paste
