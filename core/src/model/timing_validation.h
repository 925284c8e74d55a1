#pragma once
// Whether a score's timing tracks (staves with a bar sequence of their own)
// form a consistent model and whether the rest of the document respects
// them; whether a time is a barline several tracks share; and the extension
// of a track to a staff projected from one of its staves.

#include <expected>
#include <string>
#include <string_view>
#include <vector>

#include "rational/rational.h"

namespace model {

struct Document;

using TimingCheck = std::expected<void, std::string>;

// The track checks, then what independent meters support; the first problem
// found is the message.
TimingCheck validate_timing_tracks(const Document& doc);
TimingCheck validate_timing_support(const Document& doc);

bool is_common_timing_boundary(const Document& doc, rational::Rational time);
// Only the tracks that list one of the staves count.
bool is_timing_boundary_for_staffs(const Document& doc, rational::Rational time,
                                   const std::vector<std::string>& staff_ids);

// Puts the projected staff on its source staff's track; a failure leaves the
// tracks as they were.
TimingCheck inherit_projected_staff_timing(Document& doc, std::string_view projected_staff_id,
                                           std::string_view source_staff_id);

}  // namespace model
