#pragma once
// The one state machine every change of an assistant task's state goes
// through. State names match with `canonical_state`; the record always gets
// the table's spelling.

#include <expected>
#include <span>
#include <string>
#include <string_view>

#include "model/tasks.h"

namespace command {

struct TaskRefusal {
  std::string message;
  std::string code;  // "invalid_transition" or "schema_invalid"
};

// The states a state may move to, in the order refusals name them; empty for
// a terminal state or a name outside the table.
std::span<const std::string_view> allowed_task_targets(std::string_view canonical_state);

// On success the record has the target's spelling and one more state
// version, and the canonical target is returned; a refusal changes nothing.
std::expected<std::string_view, TaskRefusal> transition_task_record(model::TaskRecord& task, std::string_view event,
                                                                    std::string_view to);

}  // namespace command
