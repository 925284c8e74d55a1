#include "command/seams/assistant_planning.h"

#include <fmt/format.h>

namespace {

command::CodeMessage unbuilt(std::string_view type) {
  return {"unsupported_command", fmt::format("unknown command {}", type)};
}

std::string_view type_of(const json::Value& command) {
  const json::Value* t = command.get("type");
  return t != nullptr && t->is_string() ? std::string_view(t->as_string()) : std::string_view();
}

}  // namespace

namespace arrange::orchestrate_cmd {
std::expected<std::optional<Plan>, command::CodeMessage> plan(const model::Document&, const json::Value&,
                                                              std::string_view) {
  return std::unexpected(unbuilt("orchestrate_by_precedent"));
}
}  // namespace arrange::orchestrate_cmd

namespace reasons {
void DecisionStore::record(json::Value&, const json::Value&) {}
}  // namespace reasons

namespace jobs::bring_in {
std::expected<std::vector<json::Value>, std::string> accept_steps(const model::Document&, const json::Value& command) {
  return std::unexpected(fmt::format("unsupported_command: unknown command {}", type_of(command)));
}
}  // namespace jobs::bring_in

namespace harmony_symbols {
std::expected<Plan, command::CodeMessage> plan(const model::Document&, const json::Value&) {
  return std::unexpected(unbuilt("add_chord_symbols_from_harmony"));
}
bool protecting() { return false; }
}  // namespace harmony_symbols

namespace command {
Outcome accept_reading(model::Document&, const json::Value&) {
  return fail("unsupported_command", "unknown command accept_reading");
}
Outcome set_chord_symbol(model::Document&, const json::Value&) {
  return fail("unsupported_command", "unknown command set_chord_symbol");
}
Outcome add_chord_symbols_only(model::Document&, const std::vector<json::Value>&) {
  return fail("unsupported_command", "unknown command add_chord_symbols_from_harmony");
}
}  // namespace command
