#pragma once
// The four document-level commands that manage the stored undo history:
// creating, inspecting and deleting named versions, and the checkpoint that
// compacts the history. None of them changes the revision.

#include "command/dispatch_envelope.h"

namespace command {

// "create_named_version", "inspect_named_version", "delete_named_version"
// and "compact_history", in apply mode only.
void dispatch_history_storage(RouteCall& call);

// Registers the four types with the dispatcher.
void register_history_storage_handlers();

}  // namespace command
