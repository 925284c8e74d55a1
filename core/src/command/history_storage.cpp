#include "command/history_storage.h"

#include <algorithm>

#include "command/history_compaction.h"
#include "command/receipts.h"
#include "command/result.h"
#include "history/named_versions.h"
#include "schema/canonical.h"

namespace command {
namespace {

constexpr std::string_view kTypes[] = {"compact_history", "create_named_version", "delete_named_version",
                                       "inspect_named_version"};

std::string text_member(const json::Value& command, std::string_view key) {
  const json::Value* member = command.get(key);
  return member && member->is_string() ? member->as_string() : std::string();
}

bool holds_history(const model::Document& document) {
  return !document.previews.empty() || std::ranges::any_of(document.tasks, [](const model::TaskRecord& task) {
           return task.state != "Completed" && task.state != "Cancelled";
         });
}

history::Result<json::Value> delete_named_version(model::Document& document, const std::string& id) {
  if (holds_history(document))
    return std::unexpected(history::HistoryFault{"history_in_use", "a task or preview still holds history"});
  auto node = document.history.named_versions.extract(id);
  if (node.empty())
    return std::unexpected(history::HistoryFault{"missing_target", "named milestone does not exist"});
  return history::NamedVersion::summary(node.mapped());
}

history::Result<json::Value> run(model::Document& document, const json::Value& command, const EnvelopeFacts& facts) {
  if (facts.type == "create_named_version") {
    const json::Value* refs = command.get("source_refs");
    return history::create_named_version(document, facts.command_id, text_member(command, "label"),
                                         refs ? *refs : json::Value(json::Array{}));
  }
  if (facts.type == "inspect_named_version")
    return history::inspect_named_version(document, text_member(command, "version_id"));
  if (facts.type == "delete_named_version") return delete_named_version(document, text_member(command, "version_id"));
  return history::compact(document, facts.command_id);
}

}  // namespace

void dispatch_history_storage(RouteCall& call) {
  const EnvelopeFacts& facts = call.facts;
  if (facts.mode != "apply") {
    call.result = result_err(facts.command_id, "rejected", facts.base_revision, call.document.revision,
                             "schema_invalid", "history storage commands have no preview form");
    return;
  }
  auto value = run(call.document, call.command, facts);
  if (!value) {
    call.result = result_err(facts.command_id, "rejected", facts.base_revision, call.document.revision,
                             value.error().code, value.error().message);
    return;
  }
  const bool inspection = facts.type == "inspect_named_version";
  call.result = result_ok(facts.command_id, inspection ? "no_op" : "applied", facts.base_revision,
                          call.document.revision, {});
  call.result.as_object().insert_or_assign("history_retention", std::move(*value));
  if (!inspection)
    store_receipt(call.document, facts.command_id, schema::canonical_json(call.envelope), call.result,
                  call.command_digest);
}

void register_history_storage_handlers() {
  for (std::string_view type : kTypes) register_document_handler(type, dispatch_history_storage);
}

}  // namespace command
