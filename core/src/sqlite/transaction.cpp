#include "sqlite/transaction.h"

#include <sqlite3.h>

#include <utility>

namespace sqlite {

Result<Transaction> Transaction::begin(Connection& connection, TransactionKind kind) {
  const char* sql = kind == TransactionKind::Immediate   ? "BEGIN IMMEDIATE"
                    : kind == TransactionKind::Exclusive ? "BEGIN EXCLUSIVE"
                                                         : "BEGIN DEFERRED";
  if (auto begun = execute(connection, sql); !begun) return std::unexpected(std::move(begun.error()));
  return Transaction(connection);
}

Transaction::Transaction(Transaction&& other) noexcept : connection_(std::exchange(other.connection_, nullptr)) {}

Transaction::~Transaction() {
  if (connection_ != nullptr && connection_->in_transaction()) (void)execute(*connection_, "ROLLBACK");
}

Result<void> Transaction::commit() {
  if (connection_ == nullptr) return fail(SQLITE_MISUSE, "transaction already ended");
  if (auto done = execute(*connection_, "COMMIT"); !done) return done;
  connection_ = nullptr;
  return {};
}

Result<void> Transaction::rollback() {
  if (connection_ == nullptr) return fail(SQLITE_MISUSE, "transaction already ended");
  Connection* connection = std::exchange(connection_, nullptr);
  // An error may already have rolled the transaction back.
  if (!connection->in_transaction()) return {};
  return execute(*connection, "ROLLBACK");
}

}  // namespace sqlite
