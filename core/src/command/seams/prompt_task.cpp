#include "command/seams/prompt_task.h"

#include "command/task_machine.h"

namespace prompt_task {

std::optional<std::string> remote_request_timed_out(model::TaskRecord& task, bool /*request_transmitted*/,
                                                    std::string_view updated_utc) {
  auto moved = command::transition_task_record(task, "remote_request_timed_out", "Unknown-outcome");
  if (!moved) return std::move(moved.error().message);
  task.updated_utc = std::string(updated_utc);
  return std::nullopt;
}

std::optional<std::string> reconciled_for_resend(model::TaskRecord& /*task*/, const json::Value* /*reconciliation*/,
                                                 std::string_view /*updated_utc*/) {
  return std::nullopt;
}

}  // namespace prompt_task
