#pragma once
// Commands carried inside other commands: which children a musical
// transaction admits, running one admitted child, and rewriting a child's
// object ids onto their counterparts.

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

#include "command/fail.h"
#include "json/value.h"
#include "model/document.h"

namespace command {

// Nothing when `child` may run inside a musical transaction; the entry
// commands ("paste", "insert_event", ...) only when `entry_commands_allowed`.
std::optional<Fail> validate_musical_child(const json::Value& child, bool entry_commands_allowed);

// Runs an admitted child; a status other than "applied" or "no_op" (one that
// would need the user's own decision) is refused.
Outcome apply_musical_child(model::Document& document, const json::Value& child, std::string_view child_command_id);

using IdMap = std::unordered_map<std::string, std::string>;
// Keys "span:{id}", "text:{id}", "lyric:{id}", "chord:{id}".
using KeyedIdMap = std::map<std::string, std::string, std::less<>>;

// Rewrites, in place, the ids under the members that name events, staffs,
// voices, assignments, layouts, spans, texts, lyrics, chords and pitches.
// `member_name` is the member `value` sits under (empty at the top).
void remap_command_value(json::Value& value, std::string_view member_name, const IdMap& event_map,
                         const IdMap& staff_map, const IdMap& voice_map, const IdMap& assignment_map,
                         const IdMap& layout_map, const KeyedIdMap& keyed_map);

}  // namespace command
