#include "command/preview.h"

#include <utility>

#include "command/road_stand_in.h"

namespace command {

json::Value preview(model::Document& document, std::string_view command_id, json::Value command,
                    const schema::ContractSchema& schema) {
  const json::Value sent = envelope(command_id, document.document_id, document.revision, "preview", std::move(command));
  return dispatch_json(document, sent, schema);
}

}  // namespace command
