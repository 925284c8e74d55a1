#include "command/fail.h"

namespace command {

Fail Fail::naming(std::string_view object_id) && {
  object_ids.emplace_back(object_id);
  return std::move(*this);
}

std::string_view status_for_code(std::string_view code) {
  if (code == "storage_failure") return "failed";
  if (code == "revision_conflict") return "conflict";
  return "rejected";
}

Fail fail(std::string_view code, std::string_view message) { return fail(code, std::string(message)); }

Fail fail(std::string_view code, std::string&& message) {
  Fail f;
  f.status = std::string(status_for_code(code));
  f.code = std::string(code);
  f.message = std::move(message);
  return f;
}

Fail fail_choices(std::string message, std::vector<json::Value> choices) {
  Fail f;
  f.status = "needs_choice";
  f.code = "needs_choice";
  f.message = std::move(message);
  f.choices = std::move(choices);
  return f;
}

Fail fail_with_choices(std::string message, std::vector<json::Value> choices) {
  Fail f = fail("invalid_relation", std::move(message));
  f.choices = std::move(choices);
  return f;
}

}  // namespace command
