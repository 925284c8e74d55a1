#pragma once
// The handle's event queue: notices the shell drains after the last sequence
// number it has seen. Draining removes nothing.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "abi/handle.h"
#include "json/value.h"

namespace abi {

void push_event(QmZudadavaHandle& handle, std::string_view kind, std::uint64_t revision, std::vector<std::string> ids,
                std::optional<std::string> task_id);

// The events of one committed command: `command` is the envelope's command
// (null when absent), `result` its result, `changed_tasks` the ids of the
// tasks it changed.
void push_dispatch_notices(QmZudadavaHandle& handle, const json::Value& command, const json::Value& result,
                           const std::vector<std::string>& changed_tasks);

// {"events":[...]} of every event after `since`, in queue order.
std::string drain_events(QmZudadavaHandle& handle, std::uint64_t since);

}  // namespace abi
