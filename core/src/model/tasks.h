#pragma once
// A multi-step task of the assistant, kept with the document it works on. Its
// state and times are plain texts that the task commands set; scope, policy,
// steps, errors and references are free JSON.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "json/value.h"

namespace model {

struct TaskRecord {
  std::string id;
  std::string request_text;
  std::string document_id;
  std::uint64_t source_revision = 0;
  json::Value scope;
  json::Value policy_snapshot;
  std::string plan_version;
  std::vector<json::Value> steps;
  std::string state;
  std::uint64_t state_version = 0;  // changes whenever the task changes
  std::string created_utc;
  std::string updated_utc;
  std::optional<json::Value> last_error;
  std::vector<json::Value> result_refs;
  std::vector<std::string> command_ids;
  std::vector<json::Value> provider_receipts;

  friend bool operator==(const TaskRecord&, const TaskRecord&) = default;
};

}  // namespace model
