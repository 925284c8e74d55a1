#pragma once
// What a command handler answers: the changes it made (`Applied`) or why it
// made none (`Fail`). The status of a failure follows from its code.

#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "json/value.h"

namespace command {

struct Fail {
  std::string status;  // "failed", "conflict", "rejected" or "needs_choice"
  std::string code;
  std::string message;
  std::vector<json::Value> choices;
  std::vector<std::string> object_ids;
  std::optional<json::Value> partial_recovery;

  // The same failure, naming one more object.
  Fail naming(std::string_view object_id) &&;

  friend bool operator==(const Fail&, const Fail&) = default;
};

struct Applied {
  std::string status = "applied";  // as a rule "applied" or "no_op"
  std::vector<std::string> affected_ids;
};

using Outcome = std::variant<Applied, Fail>;

// "storage_failure" -> "failed", "revision_conflict" -> "conflict", else "rejected".
std::string_view status_for_code(std::string_view code);

Fail fail(std::string_view code, std::string_view message);
Fail fail(std::string_view code, std::string&& message);
inline Fail fail(std::string_view code, const char* message) { return fail(code, std::string_view(message)); }
// Status and code "needs_choice".
Fail fail_choices(std::string message, std::vector<json::Value> choices);
// fail("invalid_relation", message) offering the choices.
Fail fail_with_choices(std::string message, std::vector<json::Value> choices);

}  // namespace command
