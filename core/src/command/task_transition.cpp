#include "command/task_transition.h"

#include <fmt/format.h>

#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "command/seams/prompt_task.h"
#include "command/task_machine.h"
#include "command/vocabulary.h"
#include "records/api.h"
#include "schema/canonical.h"

namespace command {

namespace {

constexpr std::string_view kTimedOut = "remote_request_timed_out";

const std::string* required_text(const json::Value& command, std::string_view member) {
  const json::Value* v = command.get(member);
  if (!v || !v->is_string() || v->as_string().empty()) return nullptr;
  return &v->as_string();
}

bool names_state(std::string_view name, std::string_view state) {
  const auto canonical = canonical_state(name);
  return canonical && *canonical == state;
}

bool receipt_succeeded(const model::Document& document, const std::string& id) {
  auto it = document.receipts.find(id);
  if (it == document.receipts.end()) return false;
  const json::Value& status = it->second.result.member("status");
  return status.is_string() && (status.as_string() == "applied" || status.as_string() == "no_op");
}

std::optional<Fail> add_command_ids(const model::Document& document, model::TaskRecord& task,
                                    const json::Value& given) {
  auto ids = records::from_value<std::vector<std::string>>(given);
  if (!ids) return fail("schema_invalid", ids.error().to_string());
  std::unordered_set<std::string> listed(task.command_ids.begin(), task.command_ids.end());
  for (std::string& id : *ids) {
    if (!receipt_succeeded(document, id)) {
      return fail("invalid_relation", fmt::format("task command {} has no successful core receipt", id));
    }
    if (listed.insert(id).second) task.command_ids.push_back(std::move(id));
  }
  return std::nullopt;
}

std::optional<Fail> add_result_refs(model::TaskRecord& task, const json::Value& given,
                                    const schema::ContractSchema& schema) {
  if (!given.is_array()) return fail("schema_invalid", std::string_view("task result_refs must be an array"));
  const json::Array& refs = given.as_array();
  for (std::size_t i = 0; i < refs.size(); ++i) {
    if (auto checked = schema.validate_def("artifact_ref", refs[i]); !checked) {
      return fail("schema_invalid", fmt::format("task result_refs[{}] is not a $defs/artifact_ref at {}: {}", i,
                                                checked.error().pointer, checked.error().message));
    }
  }
  // Equal values have equal canonical texts, so only those are compared.
  std::unordered_multimap<std::string, std::size_t> by_text;
  for (std::size_t k = 0; k < task.result_refs.size(); ++k) {
    by_text.emplace(schema::canonical_json(task.result_refs[k]), k);
  }
  for (const json::Value& ref : refs) {
    std::string text = schema::canonical_json(ref);
    auto [lo, hi] = by_text.equal_range(text);
    bool present = false;
    for (auto it = lo; it != hi && !present; ++it) present = task.result_refs[it->second] == ref;
    if (present) continue;
    by_text.emplace(std::move(text), task.result_refs.size());
    task.result_refs.push_back(ref);
  }
  return std::nullopt;
}

}  // namespace

Outcome task_transition(model::Document& document, const json::Value& command, const schema::ContractSchema& schema) {
  const std::string* texts[4] = {};
  constexpr std::string_view kRequired[4] = {"task_id", "event", "to", "updated_utc"};
  for (std::size_t k = 0; k < 4; ++k) {
    texts[k] = required_text(command, kRequired[k]);
    if (!texts[k]) return fail("schema_invalid", fmt::format("task_transition needs {}", kRequired[k]));
  }
  const std::string& task_id = *texts[0];
  const std::string& event = *texts[1];
  const std::string& to = *texts[2];
  const std::string& updated_utc = *texts[3];

  const json::Value* expected_version = command.get("expected_state_version");
  if (!expected_version || expected_version->kind() != json::Kind::Unsigned) {
    return fail("schema_invalid", std::string_view("task_transition needs expected_state_version"));
  }

  model::TaskRecord* stored = nullptr;
  for (model::TaskRecord& t : document.tasks) {
    if (t.id == task_id) {
      stored = &t;
      break;
    }
  }
  if (!stored) return fail("missing_target", fmt::format("missing task {}", task_id));

  model::TaskRecord copy = *stored;
  if (copy.state_version != expected_version->as_unsigned()) {
    return fail("revision_conflict", std::string_view("task state changed; read the current task before transitioning"));
  }

  const bool timed_out = event == kTimedOut;
  const bool to_unknown = names_state(to, "Unknown-outcome");
  if (timed_out && to_unknown) {
    if (command.get("command_ids") || command.get("result_refs") || command.get("last_error")) {
      return fail("schema_invalid", std::string_view("a timeout carries no command_ids, result_refs or last_error: nothing was received"));
    }
    const json::Value* transmitted = command.get("request_transmitted");
    if (!transmitted || !transmitted->is_bool()) {
      return fail("schema_invalid", std::string_view("remote_request_timed_out needs request_transmitted"));
    }
    if (auto refused = prompt_task::remote_request_timed_out(copy, transmitted->as_bool(), updated_utc)) {
      return fail("invalid_relation", std::move(refused->message));
    }
    *stored = std::move(copy);
    return Applied{"applied", {task_id}};
  }
  if (timed_out != to_unknown) {
    return fail("invalid_relation",
                fmt::format("{} -> {}: IC §6.3 enters Unknown-outcome only on {}", event, to, kTimedOut));
  }

  if (names_state(copy.state, "Unknown-outcome") && names_state(to, "Running")) {
    if (auto refused = prompt_task::reconciled_for_resend(copy, command.get("reconciliation"), updated_utc)) {
      return fail("invalid_relation", std::move(refused->message));
    }
  }

  if (const json::Value* ids = command.get("command_ids")) {
    if (auto failed = add_command_ids(document, copy, *ids)) return std::move(*failed);
  }
  if (const json::Value* refs = command.get("result_refs")) {
    if (auto failed = add_result_refs(copy, *refs, schema)) return std::move(*failed);
  }
  if (const json::Value* last_error = command.get("last_error")) {
    if (last_error->is_null()) copy.last_error.reset();
    else copy.last_error = *last_error;
  }

  auto moved = transition_task_record(copy, event, to);
  if (!moved) return fail("invalid_relation", std::move(moved.error().message));

  copy.updated_utc = updated_utc;
  *stored = std::move(copy);
  return Applied{"applied", {task_id}};
}

}  // namespace command
