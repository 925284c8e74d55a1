#pragma once
// The command result: the one JSON object every command is answered with.
// Builders take plain values and return a new object; objects keep their
// members in ascending byte order of their names, so the text is stable.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "command/fail.h"
#include "json/value.h"

namespace command {

inline constexpr std::string_view kResultSchemaVersion = "1.0.0";

// The code and message of the error a needs-choice answer carries.
struct Issue {
  std::string code;
  std::string message;
};

// Adds `preview_token` ("preview_" + command id) only for the status "preview".
json::Value result_ok(std::string_view command_id, std::string_view status, std::uint64_t base_revision,
                      std::uint64_t current_revision, std::vector<std::string> affected_ids);
json::Value result_err(std::string_view command_id, std::string_view status, std::uint64_t base_revision,
                       std::uint64_t current_revision, std::string_view code, std::string_view message);
// `choices` is written even when empty.
json::Value result_needs_choice_with_issue(std::string_view command_id, std::uint64_t base_revision,
                                           std::uint64_t current_revision, std::optional<Issue> issue,
                                           std::vector<json::Value> choices);
json::Value result_needs_choice(std::string_view command_id, std::uint64_t base_revision,
                                std::uint64_t current_revision, std::vector<json::Value> choices);

// The result of a failure. A needs-choice failure has no place for its
// object ids or partial recovery; a refusal keeps both.
json::Value fail_result(Fail failure, std::string_view command_id, std::uint64_t base_revision,
                        std::uint64_t current_revision);

// Read-only view of a finished result.
struct CommandResult {
  json::Value value;

  // `status` when it is a string, else empty.
  std::string_view status() const;
  // `current_revision` when it is an unsigned integer, else 0.
  std::uint64_t current_revision() const;
};

// A query the core cannot answer: one `error` object, not a list.
json::Value query_refusal(std::string_view kind, std::uint64_t revision, std::string_view code,
                          std::string_view message);

}  // namespace command
