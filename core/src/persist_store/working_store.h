#pragma once
// One commit of a document into its working store: the snapshot pieces, the
// history rows and receipts and the clean-up of export intents, in one
// immediate transaction. A failed commit leaves the file as the last good
// commit left it.

#include <cstdint>
#include <expected>
#include <optional>
#include <span>
#include <string>

#include "history/runtime_memo.h"
#include "model/document.h"
#include "persist_store/row_text.h"
#include "persist_store/snapshot.h"
#include "sqlite/connection.h"

namespace persist {

// Valid only for the connection whose commit produced it.
struct CommitMemo {
  std::int64_t data_version = 0;  // PRAGMA data_version inside that commit
  SnapshotMemo snapshot;
  history::RuntimeMemo runtime;
};

// The connection must not be inside a transaction; `memo` is consumed
// whatever the outcome.
std::expected<CommitMemo, std::string> write_working_store(sqlite::Connection& connection,
                                                           const model::Document& document, const RowText& row,
                                                           std::optional<std::span<const KnownSpan>> spans,
                                                           std::optional<CommitMemo> memo);

// Makes the next working-store commit on the calling thread fail.
void fail_next_working_store_commit();

}  // namespace persist
