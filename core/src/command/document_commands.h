#pragma once
// Document-level commands that drive other machinery rather than edit the
// score: replaying a recipe, moving a task, revoking a kept preview.

#include "command/dispatch_envelope.h"

namespace command {

void dispatch_replay_recipe(RouteCall& call);
void dispatch_task_transition(RouteCall& call);
void dispatch_revoke_preview(RouteCall& call);

// The code of a replay error, chosen by its text before the first ":".
std::string_view replay_error_code(std::string_view error);

}  // namespace command
