#pragma once
// One event's notation settings as readers see them: the entry of the
// document's per-event table, or the defaults when the event has none.
// Only the table is looked at (and, for the notehead, the guitar
// techniques), never the events themselves.

#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "model/notation.h"

namespace model {
struct Document;
}

namespace zudadava {

bool cue_silent(const model::Document& doc, std::string_view event_id);
bool is_ghost(const model::Document& doc, std::string_view event_id);
// Views into the document: valid while it is borrowed unchanged.
const Grace* grace(const model::Document& doc, std::string_view event_id);
const UnpitchedDisplay* unpitched_display(const model::Document& doc, std::string_view event_id);
std::span<const UnpitchedMember> unpitched_extra(const model::Document& doc, std::string_view event_id);
// The explicit head wins; otherwise a dead-note technique on the event
// draws "x"; otherwise the ordinary head (absent).
std::optional<std::string> notehead(const model::Document& doc, std::string_view event_id);

}  // namespace zudadava
