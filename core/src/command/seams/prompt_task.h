#pragma once
// Stand-ins for the prompt-task handlers of the ask resolution, which are not
// built yet: each does the least its callers rely on.

#include <optional>
#include <string>
#include <string_view>

#include "json/value.h"
#include "model/tasks.h"

namespace prompt_task {

// Stand-in: moves the task to Unknown-outcome through the state machine and
// dates it; records no evidence. A refusal is its message.
std::optional<std::string> remote_request_timed_out(model::TaskRecord& task, bool request_transmitted,
                                                    std::string_view updated_utc);

// Stand-in: accepts every resend without looking at the reconciliation.
std::optional<std::string> reconciled_for_resend(model::TaskRecord& task, const json::Value* reconciliation,
                                                 std::string_view updated_utc);

}  // namespace prompt_task
