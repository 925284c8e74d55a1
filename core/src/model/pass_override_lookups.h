#pragma once
// Pass overrides in use: their whole-document check, the override in force
// for a part, bar and pass through a repeat, and the texts the inspector
// shows for them. Overrides are playback-only; nothing here changes the
// document, and only the check can refuse.

#include <cstdint>
#include <expected>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "json/value.h"
#include "model/passes.h"

namespace model {

struct Document;

// Success, or the one-line message of the first override that breaks a rule.
std::expected<void, std::string> validate_pass_overrides(const Document& doc);
// The latest override of the part that covers the bar on that pass; a
// passage alternative that does not cover the bar gives none.
const PassOverride* pass_effect_at(const Document& doc, std::string_view assignment_id, std::string_view measure_id,
                                   std::uint32_t pass);
// Such as "Silent on pass 2, bars 5-8" or "Plays mf on passes 1, 3, bar 12".
std::string summary(const PassOverride& override_, const Document& doc);
// The inspector's row: an object with members in byte order.
json::Value row(const PassOverride& override_, const Document& doc);
// The distinct summaries of the overrides that cover the given events' parts
// and bars, in order of first appearance.
std::vector<std::string> playback_only_summaries(const Document& doc, std::span<const std::string> event_ids);

}  // namespace model
