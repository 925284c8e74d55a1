#pragma once
// Named versions: labelled snapshots of the whole document that the history
// keeps until the user deletes them, never evicted by the budget.

#include <string>
#include <string_view>

#include "history_state/fault.h"
#include "json/value.h"
#include "model/document.h"

namespace history {

inline constexpr std::size_t kMaxMilestoneLabel = 256;  // Unicode scalar values

// Captures the document as version `id` and answers its summary. A refusal
// after the version is inserted (over budget) leaves it in the document; the
// dispatcher drops the working copy of a refused command.
Result<json::Value> create_named_version(model::Document& document, std::string_view id, std::string label,
                                         json::Value source_refs);

// The version's document, parsed from its verified snapshot.
Result<model::Document> named_version_state(const model::Document& document, std::string_view id);

// Empty id: counts, storage digest and every version's summary. Otherwise
// the version's summary and the score slice of its document.
Result<json::Value> inspect_named_version(const model::Document& document, std::string_view id);

}  // namespace history
