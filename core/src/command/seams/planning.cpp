#include "command/seams/planning.h"

namespace {

std::unexpected<command::CodeMessage> unbuilt(std::string_view type) {
  return std::unexpected(command::CodeMessage{"unsupported_command", "unknown command " + std::string(type)});
}

}  // namespace

namespace engraving::cue_convert {
std::expected<Conversion, command::CodeMessage> convert_steps(const model::Document&, const json::Value&) {
  return unbuilt("convert_cue");
}
}  // namespace engraving::cue_convert

namespace jobs::score_doctor {
std::expected<std::vector<json::Value>, command::CodeMessage> fix_commands(const model::Document&,
                                                                           const json::Value&) {
  return unbuilt("score_doctor_apply");
}
}  // namespace jobs::score_doctor

namespace jobs::ready_for_players {
std::expected<std::vector<json::Value>, command::CodeMessage> apply_commands(const model::Document&,
                                                                             const json::Value&) {
  return unbuilt("ready_for_players_apply");
}
}  // namespace jobs::ready_for_players

namespace jobs::deliver_impact {
std::expected<ExportRequest, command::CodeMessage> export_request(const model::Document&, const json::Value&) {
  return unbuilt("ready_for_players_export");
}
void record_letter(model::Document&, const json::Value&) {}
}  // namespace jobs::deliver_impact

namespace jobs::deliver_reissue {
std::optional<json::Value> change_sheet(const model::Document&, const json::Value&) { return std::nullopt; }
void write_change_sheet(model::Document&, std::string_view, const json::Value&) {}
}  // namespace jobs::deliver_reissue
