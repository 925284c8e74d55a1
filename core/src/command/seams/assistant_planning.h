#pragma once
// Stand-ins for the planners and handlers behind the planned-step routes,
// which are not built yet: orchestration by precedent (arranging), accepting
// a bring-in reading (proofreading and assistant commands), chord symbols
// from harmony (harmony text and note commands), and the decision store
// (promises and reasons). Planners and handlers refuse as an unbuilt route.

#include <expected>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "command/fail.h"
#include "command/route_table.h"
#include "json/value.h"
#include "model/document.h"

namespace arrange::orchestrate_cmd {

struct Plan {
  std::vector<json::Value> writes;
  json::Value decision;
};

// Nothing when no precedent fits. Stand-in: refuses with
// "unknown command orchestrate_by_precedent".
std::expected<std::optional<Plan>, command::CodeMessage> plan(const model::Document& document,
                                                              const json::Value& command,
                                                              std::string_view command_id);

}  // namespace arrange::orchestrate_cmd

namespace reasons {

struct DecisionStore {
  // Stand-in: stores nothing.
  static void record(json::Value& store, const json::Value& decision);
};

}  // namespace reasons

namespace jobs::bring_in {

// Failure as one text "code: detail". Stand-in: refuses with
// "unsupported_command: unknown command {type}".
std::expected<std::vector<json::Value>, std::string> accept_steps(const model::Document& document,
                                                                  const json::Value& command);

}  // namespace jobs::bring_in

namespace harmony_symbols {

struct Plan {
  std::vector<json::Value> commands;
  std::vector<json::Value> skipped;
};

// Stand-in: refuses with "unknown command add_chord_symbols_from_harmony".
std::expected<Plan, command::CodeMessage> plan(const model::Document& document, const json::Value& command);
// Whether the planner protects its own output on this thread. Stand-in: false.
bool protecting();

}  // namespace harmony_symbols

namespace command {

// Stand-ins: refuse with "unknown command {type}".
Outcome accept_reading(model::Document& document, const json::Value& command);
Outcome set_chord_symbol(model::Document& document, const json::Value& command);
Outcome add_chord_symbols_only(model::Document& document, const std::vector<json::Value>& planned);

}  // namespace command
