#pragma once
// The tie chain of one pitch row: every row tied to it, directly or through
// other ties, holding the same sounding pitch. Commands that change a pitch
// change the whole chain so that a tied note never differs across its tie.

#include <cstdint>
#include <expected>
#include <string_view>

#include "command/fail.h"
#include "command/pitch_row.h"
#include "model/document.h"

namespace command {

// Refuses chains that lose the pitch ("invalid_relation"), that reach a chord
// holding it twice, or that pass to a note of an instrument with another
// transposition ("unsupported_construct"). Changes nothing.
std::expected<TieChain, Fail> tab_pitch_chain(const model::Document& doc, std::string_view event_id,
                                              std::uint64_t index);

}  // namespace command
