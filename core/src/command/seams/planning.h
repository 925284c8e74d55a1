#pragma once
// Stand-ins for the planning functions of subsystems not built yet: cue
// conversion (engraving), score-doctor fixes and Ready for the Players
// (jobs). Each refuses as the router refuses a route that is not built.

#include <expected>
#include <optional>
#include <string>
#include <vector>

#include "command/route_table.h"
#include "json/value.h"
#include "model/document.h"

namespace engraving::cue_convert {

struct Conversion {
  std::string cue_id;
  std::vector<json::Value> steps;
};

// Stand-in: refuses with "unknown command convert_cue".
std::expected<Conversion, command::CodeMessage> convert_steps(const model::Document& document,
                                                              const json::Value& command);

}  // namespace engraving::cue_convert

namespace jobs::score_doctor {

// Stand-in: refuses with "unknown command score_doctor_apply".
std::expected<std::vector<json::Value>, command::CodeMessage> fix_commands(const model::Document& document,
                                                                           const json::Value& command);

}  // namespace jobs::score_doctor

namespace jobs::ready_for_players {

// Stand-in: refuses with "unknown command ready_for_players_apply".
std::expected<std::vector<json::Value>, command::CodeMessage> apply_commands(const model::Document& document,
                                                                             const json::Value& command);

}  // namespace jobs::ready_for_players

namespace jobs::deliver_impact {

struct ExportRequest {
  json::Value delivery_command;
  json::Value letter;
};

// Stand-in: refuses with "unknown command ready_for_players_export".
std::expected<ExportRequest, command::CodeMessage> export_request(const model::Document& document,
                                                                  const json::Value& command);
// Stand-in: records nothing.
void record_letter(model::Document& document, const json::Value& letter);

}  // namespace jobs::deliver_impact

namespace jobs::deliver_reissue {

// Stand-in: no change sheet.
std::optional<json::Value> change_sheet(const model::Document& document, const json::Value& command);
// Stand-in: writes nothing.
void write_change_sheet(model::Document& document, std::string_view directory, const json::Value& sheet);

}  // namespace jobs::deliver_reissue
