#pragma once
// Pitch references: an event id, "_p" and a decimal row index ("n12_p0").
// The split is made at the last "_p", so event ids may contain "_p".

#include <expected>
#include <string_view>

#include "command/fail.h"
#include "command/pitch_row.h"
#include "model/events_table.h"

namespace command {

// The single event with that id holding the row. Several such events fail
// "ambiguous_assignment"; anything else that names no row, "missing_target".
std::expected<PitchRow, Fail> resolve_pitch(const model::EventsTable& events, std::string_view reference);

}  // namespace command
