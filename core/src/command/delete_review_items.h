#pragma once
// A delete preview may change the review items only as its reviewed removals
// explain: an item may go when the time-scoped assignment it is about is
// deleted, a pin may go when it is raised again, and appended items must name
// a removed override, cue or span.

#include <expected>
#include <optional>
#include <span>
#include <string>

#include "command/fail.h"
#include "json/value.h"
#include "model/reports.h"

namespace command {

struct DeleteReviewItems {
  // Reviewed removals are objects with "kind", "entity_kind" and "object_id".
  std::expected<void, Fail> operator()(std::span<const model::ProofreadingItem> before,
                                       std::span<const model::ProofreadingItem> after,
                                       std::span<const json::Value> reviewed_removals) const;

  // The override an "orphan_pin" item refers to.
  static std::optional<std::string> pin_of(const model::ProofreadingItem& item);
};

inline constexpr DeleteReviewItems delete_review_items{};

}  // namespace command
