#pragma once
// The handlers that this module registers for the dispatcher's routing rows.
// The dispatcher calls the whole set once, before its first lookup or
// registration, so that a test's own handler registered later still wins.

namespace command {

void register_all_document_handlers();

}  // namespace command
