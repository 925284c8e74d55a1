#pragma once
// The gate every document passes before the core trusts it: the candidate a
// command produced, a document read from a store, a package or a history
// snapshot, a document about to be published. Each check answers success or
// the first fault's text; nothing is repaired and the document is unchanged.

#include <cstdint>
#include <expected>
#include <string>
#include <vector>

#include "json/value.h"
#include "model/document.h"
#include "persist/check.h"
#include "persist/events_stage.h"
#include "persist/ties.h"
#include "schema/contract.h"

namespace persist {

// One fault in the report of a rejected command.
struct ValidationIssue {
  std::string code;       // "duplicate_id", "duplicate_measure_order", "dangling_relation", "invalid_relation"
  std::string object_id;  // empty when the fault names no object
  std::string message;
  std::string severity = "error";

  static ValidationIssue error(std::string code, std::string object_id, std::string message);
  // {"code", "message", "object_ids": [object id] or []}; the severity is not written.
  static json::Value to_json(const ValidationIssue& issue);

  friend bool operator==(const ValidationIssue&, const ValidationIssue&) = default;
};

// The full check of a document from anywhere: loads the contract schema,
// then validate_document_with(doc, schema, false).
Check validate_document(const model::Document& doc);

// The structural check (skipped when `already_clean`: the document equals
// the clean twin), then the history metadata, the durable revisions named by
// editorial episodes and the promises over deleted material.
Check validate_document_with(const model::Document& doc, const schema::ContractSchema& schema, bool already_clean);

// The structural check, with the calling thread's caches.
Check validate_candidate_cached(const model::Document& doc, const schema::ContractSchema& schema);

// A command's candidate judged against the document it started from: true
// when clean; false when it fails exactly as the base already did; the
// candidate's message when the fault is the command's.
std::expected<bool, std::string> validate_candidate_delta(const model::Document& base, const model::Document& candidate,
                                                          const schema::ContractSchema& schema);

// Every identity, measure-order and relation-anchor fault, else the
// structural check's failure as one issue; sorted.
std::vector<ValidationIssue> validate_candidate_all(const model::Document& doc, const schema::ContractSchema& schema);

}  // namespace persist
