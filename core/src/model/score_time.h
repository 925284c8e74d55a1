#pragma once
// Score time: positions stored as a measure and an offset turned into exact
// time from the start of the score, measure order (by `order`, or by timing
// tracks with independent meters) and the lookups built on it. Unknown ids,
// measures on no track and overflow give no answer rather than an error.
// An installed measure clock of the document answers start times and
// ordinals from its tables.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "model/bars.h"
#include "model/events.h"
#include "rational/rational.h"

namespace model {

struct Document;

std::optional<rational::Rational> time_at(const Document& doc, std::string_view measure_id, rational::Rational offset);
std::optional<rational::Rational> anchor_time(const Document& doc, const Anchor& anchor);
// The 1-based place of the measure in its measure sequence.
std::optional<std::uint32_t> display_bar_number(const Document& doc, std::string_view measure_id);
const Measure* next_measure(const Document& doc, std::string_view measure_id);
const MeasureGrid* measure_grid(const Document& doc, std::string_view id);
std::optional<TimeSig> time_sig_at(const Document& doc, std::string_view measure_id);
std::optional<rational::Rational> score_duration(const Document& doc);
std::vector<const Measure*> measures_for_staff(const Document& doc, std::string_view staff_id);
std::vector<std::string> movement_ids(const Document& doc);
const TimingTrack* timing_track_for_staff(const Document& doc, std::string_view staff_id);
const TimingTrack* timing_track_for_measure(const Document& doc, std::string_view measure_id);
bool same_timing_track(const Document& doc, std::string_view measure_a, std::string_view measure_b);
bool is_irregular_measure(const Document& doc, std::string_view measure_id);
bool is_deliberately_irregular(const Document& doc, std::string_view measure_id);
bool is_authored_tuplet(const Document& doc, const TupletRelation& relation);

}  // namespace model
