#include "command/seams/prompt_task.h"

#include <string>
#include <utility>

namespace prompt_task {

std::optional<command::TaskRefusal> remote_request_timed_out(model::TaskRecord& task, bool request_transmitted,
                                                             std::string_view updated_utc) {
  if (!request_transmitted) {
    return command::TaskRefusal{"the request was never transmitted, so its outcome is known", "invalid_transition"};
  }
  auto moved = command::transition_task_record(task, "remote_request_timed_out", "Unknown-outcome");
  if (!moved) return std::move(moved.error());
  task.updated_utc = std::string(updated_utc);
  return std::nullopt;
}

std::optional<command::TaskRefusal> reconciled_for_resend(model::TaskRecord& /*task*/,
                                                          const json::Value* reconciliation,
                                                          std::string_view /*updated_utc*/) {
  if (!reconciliation) return command::TaskRefusal{"no reconciliation result was supplied", "invalid_transition"};
  return std::nullopt;
}

}  // namespace prompt_task
