#include "command/result.h"

#include <utility>

namespace command {

namespace {

json::Array string_array(std::vector<std::string> items) {
  json::Array out;
  out.reserve(items.size());
  for (auto& s : items) out.emplace_back(std::move(s));
  return out;
}

json::Array value_array(std::vector<json::Value> items) {
  json::Array out;
  out.reserve(items.size());
  for (auto& v : items) out.push_back(std::move(v));
  return out;
}

json::Value error_object(std::string_view code, std::string_view message) {
  return json::Object{{"code", json::Value(code)}, {"message", json::Value(message)}};
}

json::Object base_result(std::string_view command_id, std::string_view status, std::uint64_t base_revision,
                         std::uint64_t current_revision) {
  return json::Object{
      {"affected_ids", json::Array{}},
      {"base_revision", json::Value(base_revision)},
      {"command_id", json::Value(command_id)},
      {"current_revision", json::Value(current_revision)},
      {"errors", json::Array{}},
      {"schema_version", json::Value(kResultSchemaVersion)},
      {"status", json::Value(status)},
  };
}

}  // namespace

json::Value result_ok(std::string_view command_id, std::string_view status, std::uint64_t base_revision,
                      std::uint64_t current_revision, std::vector<std::string> affected_ids) {
  json::Object o = base_result(command_id, status, base_revision, current_revision);
  o.insert_or_assign("affected_ids", string_array(std::move(affected_ids)));
  if (status == "preview") o.insert_or_assign("preview_token", json::Value("preview_" + std::string(command_id)));
  return o;
}

json::Value result_err(std::string_view command_id, std::string_view status, std::uint64_t base_revision,
                       std::uint64_t current_revision, std::string_view code, std::string_view message) {
  json::Object o = base_result(command_id, status, base_revision, current_revision);
  o.insert_or_assign("errors", json::Array{error_object(code, message)});
  return o;
}

json::Value result_needs_choice_with_issue(std::string_view command_id, std::uint64_t base_revision,
                                           std::uint64_t current_revision, std::optional<Issue> issue,
                                           std::vector<json::Value> choices) {
  json::Object o = base_result(command_id, "needs_choice", base_revision, current_revision);
  if (issue) o.insert_or_assign("errors", json::Array{error_object(issue->code, issue->message)});
  o.insert_or_assign("choices", value_array(std::move(choices)));
  return o;
}

json::Value result_needs_choice(std::string_view command_id, std::uint64_t base_revision,
                                std::uint64_t current_revision, std::vector<json::Value> choices) {
  return result_needs_choice_with_issue(command_id, base_revision, current_revision, std::nullopt,
                                        std::move(choices));
}

json::Value fail_result(Fail failure, std::string_view command_id, std::uint64_t base_revision,
                        std::uint64_t current_revision) {
  if (failure.status == "needs_choice") {
    std::optional<Issue> issue;
    if (failure.code != "needs_choice") issue = Issue{std::move(failure.code), std::move(failure.message)};
    return result_needs_choice_with_issue(command_id, base_revision, current_revision, std::move(issue),
                                          std::move(failure.choices));
  }
  json::Value out =
      result_err(command_id, failure.status, base_revision, current_revision, failure.code, failure.message);
  json::Object& o = out.as_object();
  if (!failure.choices.empty()) o.insert_or_assign("choices", value_array(std::move(failure.choices)));
  if (failure.partial_recovery) o.insert_or_assign("partial_recovery", std::move(*failure.partial_recovery));
  if (!failure.object_ids.empty()) {
    json::Value& error = o.find("errors")->as_array().front();
    error.as_object().insert_or_assign("object_ids", string_array(std::move(failure.object_ids)));
  }
  return out;
}

std::string_view CommandResult::status() const {
  const json::Value* s = value.get("status");
  return s && s->is_string() ? std::string_view(s->as_string()) : std::string_view();
}

std::uint64_t CommandResult::current_revision() const {
  const json::Value* r = value.get("current_revision");
  return r && r->kind() == json::Kind::Unsigned ? r->as_unsigned() : 0;
}

json::Value query_refusal(std::string_view kind, std::uint64_t revision, std::string_view code,
                          std::string_view message) {
  return json::Object{
      {"error", error_object(code, message)},
      {"kind", json::Value(kind)},
      {"revision", json::Value(revision)},
      {"schema_version", json::Value(kResultSchemaVersion)},
      {"valid", json::Value(false)},
  };
}

}  // namespace command
