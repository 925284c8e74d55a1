#pragma once
// Stand-ins for the assistant's answers, recipe replay and the old Finale
// format check until their subsystems exist: each answers the neutral way.

#include <cstdint>
#include <expected>
#include <optional>
#include <string>
#include <string_view>

#include "command/fail.h"
#include "json/value.h"
#include "model/document.h"
#include "schema/contract.h"

namespace command {
// Nothing: the "ask" takes the generic road.
std::optional<json::Value> planner_ask_result(model::Document& document, std::string_view command_id,
                                              const json::Value& envelope, std::uint64_t base_revision,
                                              const json::Value& command, std::string_view command_digest,
                                              const schema::ContractSchema& schema);
// Nothing: every batch preview is supported.
std::optional<Fail> foundation_plan_batch_preview_unsupported(const json::Value& commands);
}  // namespace command

namespace task_answer {
// The unbuilt route's refusal.
json::Value answer(model::Document& document, std::string_view command_id, const json::Value& command,
                   const schema::ContractSchema& schema);
}  // namespace task_answer

namespace recipe {
// A replay value, or an error text "{kind}: {detail}".
std::expected<json::Value, std::string> replay(model::Document& document, const json::Value& recipe,
                                               const json::Value& bindings, std::string_view command_id,
                                               std::string_view own_mode, const schema::ContractSchema& schema);
}  // namespace recipe

namespace musx {
// Nothing: no file is of the old format.
std::optional<json::Value> legacy_mus_open_result(const json::Value& command, std::string_view command_id,
                                                  std::uint64_t current_revision);
}  // namespace musx
