#include "command/document_commands.h"

#include <fmt/format.h>

#include "command/receipts.h"
#include "command/result.h"
#include "command/seams/assistant.h"
#include "command/task_transition.h"
#include "schema/canonical.h"

namespace command {
namespace {

void refuse(RouteCall& call, std::string_view code, std::string_view message) {
  call.result = result_err(call.facts.command_id, "rejected", call.facts.base_revision, call.document.revision,
                           code, message);
}

void store(RouteCall& call) {
  store_receipt(call.document, call.facts.command_id, schema::canonical_json(call.envelope), call.result,
                call.command_digest);
}

}  // namespace

std::string_view replay_error_code(std::string_view error) {
  const std::string_view kind = error.substr(0, error.find(':'));
  if (kind == "recipe_step_refused") return "cancelled";
  if (kind == "recipe_output_id_taken") return "command_id_collision";
  if (kind == "recipe_precondition_failed") return "missing_target";
  if (kind == "recipe_document_unreadable") return "internal_fault";
  return "schema_invalid";
}

void dispatch_replay_recipe(RouteCall& call) {
  if (call.facts.mode != "apply")
    return refuse(call, "schema_invalid", "replay_recipe previews through its own mode field");
  const json::Value* recipe = call.command.get("recipe");
  const json::Value* bindings = call.command.get("bindings");
  const json::Value* own_mode_value = call.command.get("mode");
  const std::string own_mode =
      own_mode_value && own_mode_value->is_string() ? own_mode_value->as_string() : std::string();
  auto replayed = recipe::replay(call.document, recipe ? *recipe : json::Value(),
                                 bindings && bindings->is_object() ? *bindings : json::Value(json::Object{}),
                                 call.facts.command_id, own_mode, call.schema);
  if (!replayed) return refuse(call, replay_error_code(replayed.error()), replayed.error());

  const bool applied = own_mode == "apply";
  std::vector<std::string> ids;
  if (applied)
    if (const json::Value* outputs = replayed->get("outputs"); outputs && outputs->is_object())
      for (const auto& [name, value] : outputs->as_object())
        if (value.is_string()) ids.push_back(value.as_string());
  call.result = result_ok(call.facts.command_id, applied ? "applied" : "no_op", call.facts.base_revision,
                          call.document.revision, std::move(ids));
  call.result.as_object().insert_or_assign("recipe_replay", std::move(*replayed));
  if (applied) store(call);
}

void dispatch_task_transition(RouteCall& call) {
  if (call.facts.mode != "apply") return refuse(call, "schema_invalid", "task transitions have no preview form");
  Outcome outcome = task_transition(call.document, call.command, call.schema);
  if (auto* failure = std::get_if<Fail>(&outcome)) {
    call.result =
        fail_result(std::move(*failure), call.facts.command_id, call.facts.base_revision, call.document.revision);
    return;
  }
  call.result = result_ok(call.facts.command_id, "applied", call.facts.base_revision, call.document.revision,
                          std::move(std::get<Applied>(outcome).affected_ids));
  store(call);
}

void dispatch_revoke_preview(RouteCall& call) {
  if (call.facts.mode != "apply") return refuse(call, "schema_invalid", "revoke_preview has no preview form");
  const json::Value* id = call.command.get("preview_id");
  if (!id || !id->is_string() || id->as_string().empty())
    return refuse(call, "schema_invalid", "revoke_preview requires a non-empty string preview_id");
  const std::string& preview_id = id->as_string();
  const bool removed = call.document.previews.erase(preview_id) > 0;
  call.result = removed ? result_ok(call.facts.command_id, "applied", call.facts.base_revision,
                                    call.document.revision, {preview_id})
                        : result_ok(call.facts.command_id, "no_op", call.facts.base_revision,
                                    call.document.revision, {});
  store(call);
}

}  // namespace command
