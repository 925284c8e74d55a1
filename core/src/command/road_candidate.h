#pragma once
// The candidate document of the generic road: made from the working
// document, edited by the command body, settled and validated. A refusal on
// the way is an already-built answer.

#include <cstdint>
#include <expected>
#include <optional>
#include <string>
#include <vector>

#include "command/dispatch_context.h"
#include "json/value.h"
#include "model/document.h"
#include "schema/contract.h"

namespace command {

struct RoadCandidate {
  model::Document candidate;
  std::string body_status;
  std::vector<std::string> affected_ids;
  std::optional<std::vector<json::Value>> skipped;
  // Collected for the answer once the candidate passed.
  std::vector<json::Value> issues;
  std::vector<json::Value> exceptions;
  std::vector<json::Value> per_document_results;
  std::optional<std::string> policy_name;
  std::optional<json::Value> new_variant;
};

// What every step needs to know about the command.
struct RoadCall {
  const json::Value& command;
  const EnvelopeFacts& facts;
  std::uint64_t current_revision = 0;
  bool previewed = false;
};

// A copy of the working document without its undo and redo stacks, receipts
// and history state (those four are taken out while it is made and put back).
model::Document make_candidate(model::Document& document, std::string_view type);

// Runs the body on the candidate and settles what it left dangling.
std::expected<RoadCandidate, json::Value> run_and_settle(model::Document& document, const RoadCall& call);

// The validation of a settled candidate; the first failure is the answer.
std::expected<void, json::Value> validate_settled(const model::Document& document, RoadCandidate& road,
                                                  const RoadCall& call, const schema::ContractSchema& schema,
                                                  bool remember_clean);

// Issues, exceptions and the other values the answer reports.
void collect_for_answer(const model::Document& document, RoadCandidate& road, const RoadCall& call);

// The code a timing-track failure is refused with: "unsupported_construct"
// for a text that starts "unsupported_construct:", else "invalid_relation".
std::string_view timing_refusal_code(std::string_view text);

// A refusal of the command as a whole answer.
json::Value road_refusal(const RoadCall& call, std::string_view code, std::string_view message);

}  // namespace command
