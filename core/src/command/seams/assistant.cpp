#include "command/seams/assistant.h"

#include <fmt/format.h>

#include "command/fail.h"
#include "command/result.h"

namespace command {
// Stand-in: the planner answers nothing.
std::optional<json::Value> planner_ask_result(model::Document&, std::string_view, const json::Value&, std::uint64_t,
                                              const json::Value&, std::string_view, const schema::ContractSchema&) {
  return std::nullopt;
}
// Stand-in: every plan batch is supported.
std::optional<Fail> foundation_plan_batch_preview_unsupported(const json::Value&) { return std::nullopt; }
}  // namespace command

namespace task_answer {
// Stand-in: refuses like a route not built yet.
json::Value answer(model::Document& document, std::string_view command_id, const json::Value&,
                   const schema::ContractSchema&) {
  return command::result_err(command_id, "rejected", document.revision, document.revision, "unsupported_command",
                             "unknown command task_answer");
}
}  // namespace task_answer

namespace recipe {
// Stand-in: recipes cannot be replayed yet.
std::expected<json::Value, std::string> replay(model::Document&, const json::Value&, const json::Value&,
                                               std::string_view, std::string_view, const schema::ContractSchema&) {
  return std::unexpected(std::string("unsupported_command: recipe replay is not available"));
}
}  // namespace recipe

namespace musx {
// Stand-in: no old-format files are recognised.
std::optional<json::Value> legacy_mus_open_result(const json::Value&, std::string_view, std::uint64_t) {
  return std::nullopt;
}
}  // namespace musx
