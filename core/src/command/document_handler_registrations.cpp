#include "command/document_handler_registrations.h"

#include "command/history_storage.h"

namespace command {

void register_all_document_handlers() { register_history_storage_handlers(); }

}  // namespace command
