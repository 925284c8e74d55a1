#include "persist_store/working_store.h"

#include <fmt/format.h>

#include <utility>

#include "history/runtime_write.h"
#include "sqlite/statement.h"

namespace persist {
namespace {

thread_local bool FAIL_NEXT_COMMIT = false;

sqlite::Result<std::int64_t> read_data_version(sqlite::Connection& connection) {
  auto statement = connection.prepare_cached("PRAGMA data_version");
  if (!statement) return std::unexpected(statement.error());
  auto row = (*statement)->step();
  if (!row) return std::unexpected(row.error());
  if (!*row) return sqlite::fail(20 /* data type mismatch */, "no data version");
  return (*statement)->read_int64(0);
}

std::expected<void, std::string> clear_export_intents(sqlite::Connection& connection) {
  auto count = connection.prepare_cached("SELECT count(*) FROM sqlite_master WHERE name='export_intents'");
  if (!count) return std::unexpected(fmt::format("read export intents: {}", count.error().message));
  auto row = (*count)->step();
  if (!row) return std::unexpected(fmt::format("read export intents: {}", row.error().message));
  auto tables = *row ? (*count)->read_int64(0) : sqlite::Result<std::int64_t>(0);
  if (!tables) return std::unexpected(fmt::format("read export intents: {}", tables.error().message));
  (*count)->reset();
  if (*tables == 0) return {};
  // Intents of commands whose outcome is now stored have done their work.
  auto cleared = connection.prepare_cached(
      "DELETE FROM export_intents WHERE command_id IN (SELECT command_id FROM command_receipts UNION SELECT "
      "command_id FROM history_tombstones)");
  if (!cleared) return std::unexpected(fmt::format("clear export intents: {}", cleared.error().message));
  if (auto ran = (*cleared)->run(); !ran) return std::unexpected(fmt::format("clear export intents: {}", ran.error().message));
  return {};
}

std::expected<CommitMemo, std::string> inside_transaction(sqlite::Connection& connection,
                                                          const model::Document& document, const RowText& row,
                                                          std::optional<std::span<const KnownSpan>> spans,
                                                          std::optional<CommitMemo> memo) {
  auto version = read_data_version(connection);
  if (!version) return std::unexpected(fmt::format("read working store version: {}", version.error().message));
  // Another connection committed since the memo was made: it may no longer
  // describe the file.
  if (memo && memo->data_version != *version) memo.reset();
  std::optional<SnapshotMemo> snapshot_memo;
  std::optional<history::RuntimeMemo> runtime_memo;
  if (memo) {
    snapshot_memo = std::move(memo->snapshot);
    runtime_memo = std::move(memo->runtime);
  }
  auto snapshot = write_chunked_snapshot(connection, row, spans, std::move(snapshot_memo));
  if (!snapshot) return std::unexpected(fmt::format("write working document: {}", snapshot.error().message));
  auto runtime = history::write_runtime_inner(connection, document, nullptr, std::move(runtime_memo));
  if (!runtime) return std::unexpected(fmt::format("{}: {}", runtime.error().code, runtime.error().message));
  if (auto cleared = clear_export_intents(connection); !cleared) return std::unexpected(cleared.error());
  if (FAIL_NEXT_COMMIT) {
    FAIL_NEXT_COMMIT = false;
    return std::unexpected(std::string("commit working store: injected fault"));
  }
  return CommitMemo{*version, std::move(*snapshot), std::move(*runtime)};
}

}  // namespace

void fail_next_working_store_commit() { FAIL_NEXT_COMMIT = true; }

std::expected<CommitMemo, std::string> write_working_store(sqlite::Connection& connection,
                                                           const model::Document& document, const RowText& row,
                                                           std::optional<std::span<const KnownSpan>> spans,
                                                           std::optional<CommitMemo> memo) {
  if (auto begun = sqlite::execute(connection, "BEGIN IMMEDIATE"); !begun)
    return std::unexpected(fmt::format("begin working store transaction: {}", begun.error().message));
  auto written = inside_transaction(connection, document, row, spans, std::move(memo));
  if (!written) {
    if (connection.in_transaction()) (void)sqlite::execute(connection, "ROLLBACK");
    return written;
  }
  // A failed COMMIT is left to the caller, who closes the connection and so
  // abandons the transaction.
  if (auto committed = sqlite::execute(connection, "COMMIT"); !committed)
    return std::unexpected(fmt::format("commit working store: {}", committed.error().message));
  return written;
}

}  // namespace persist
