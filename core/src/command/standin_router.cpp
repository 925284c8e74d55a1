// TEMPORARY stand-in, deleted when the dispatch road lands.
#include "command/standin_router.h"

#include "command/router.h"

namespace command {

Outcome apply_command_with_delivery_cache(model::Document& document, const json::Value& command,
                                          std::string_view command_id, DeliveryCache* delivery_cache) {
  const auto saved = document.saved_revision;
  Outcome outcome = apply_command_body(document, command, command_id, delivery_cache);
  document.saved_revision = saved;
  return outcome;
}

}  // namespace command
