#pragma once
// Validation that skips what did not change since the last value that passed.
// The memo of that value belongs to whoever validates: one validator per
// document session (several documents, the undo history and calls through
// the C interface each keep their own), never to the thread.

#include <memory>
#include <optional>

#include "json/value.h"
#include "schema/contract.h"

namespace schema {

class IncrementalValidator {
 public:
  // Validates a score slice against "score_slice", skipping array items that
  // did not change since the last slice that passed here under an equal schema.
  Check score_slice(const ContractSchema& schema, json::Value slice);

  // Validates a document's shared events table against the "events" node of
  // "score_slice", skipping events unchanged since the last table that passed
  // here. Defined in schema/events_incremental.h, which gives what Traits
  // must provide.
  template <class Traits>
  Check events(const ContractSchema& schema, const typename Traits::Table& events);

  // Forgets both memos (the next checks are full ones).
  void forget();

  // Items walked and skipped by this validator's checks.
  const WalkStats& stats() const { return stats_; }

 private:
  struct CleanSlice {
    ContractSchema schema;
    json::Value slice;
  };
  // The last clean events table, of whatever table type the caller uses.
  struct CleanEventsBase {
    virtual ~CleanEventsBase() = default;
  };
  template <class Traits>
  struct CleanEvents : CleanEventsBase {
    CleanEvents(ContractSchema s, typename Traits::Table t) : schema(std::move(s)), events(std::move(t)) {}
    ContractSchema schema;
    typename Traits::Table events;
  };

  std::optional<CleanSlice> slice_;
  std::unique_ptr<CleanEventsBase> events_;
  WalkStats stats_;
};

}  // namespace schema
