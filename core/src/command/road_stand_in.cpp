#include "command/road_stand_in.h"

#include <utility>

#include "model/events_json.h"
#include "records/api.h"

namespace command {

json::Value envelope(std::string_view command_id, std::string_view document_id, std::uint64_t base_revision,
                     std::string_view mode, json::Value command) {
  return json::Value(json::Object{{"base_revision", json::Value(base_revision)},
                                  {"command", std::move(command)},
                                  {"command_id", json::Value(command_id)},
                                  {"document_id", json::Value(document_id)},
                                  {"mode", json::Value(mode)},
                                  {"provenance", records::to_value(model::Provenance::user())},
                                  {"schema_version", json::Value("1.0.0")}});
}

json::Value dispatch_json(model::Document& live, const json::Value& envelope, const schema::ContractSchema&) {
  const json::Value* id = envelope.get("command_id");
  return json::Value(json::Object{{"affected_ids", json::Value(json::Array{})},
                                  {"base_revision", json::Value(live.revision)},
                                  {"command_id", id ? *id : json::Value(nullptr)},
                                  {"current_revision", json::Value(live.revision)},
                                  {"errors", json::Value(json::Array{})},
                                  {"schema_version", json::Value("1.0.0")},
                                  {"status", json::Value("no_op")}});
}

}  // namespace command
