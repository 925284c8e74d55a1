#pragma once
// Stand-ins for the prompt-task handlers of the ask resolution, which are not
// built yet: each does the least its callers rely on.

#include <optional>
#include <string_view>

#include "command/task_machine.h"
#include "json/value.h"
#include "model/tasks.h"

namespace prompt_task {

// Stand-in: a transmitted request moves the task to Unknown-outcome through
// the state machine and dates it, recording no evidence; a request never
// transmitted is refused, its outcome being known.
std::optional<command::TaskRefusal> remote_request_timed_out(model::TaskRecord& task, bool request_transmitted,
                                                             std::string_view updated_utc);

// Stand-in: refuses a resend without a reconciliation and accepts any other,
// leaving the task as it is.
std::optional<command::TaskRefusal> reconciled_for_resend(model::TaskRecord& task, const json::Value* reconciliation,
                                                          std::string_view updated_utc);

}  // namespace prompt_task
