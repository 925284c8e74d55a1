#pragma once
// An explicit transaction that rolls back unless it was committed. It keeps
// the address of its connection, which must stay in place until it ends.

#include <cstdint>

#include "sqlite/connection.h"
#include "sqlite/error.h"

namespace sqlite {

enum class TransactionKind : std::uint8_t { Deferred, Immediate, Exclusive };

class Transaction {
 public:
  static Result<Transaction> begin(Connection& connection, TransactionKind kind = TransactionKind::Deferred);

  Transaction(Transaction&& other) noexcept;
  Transaction& operator=(Transaction&&) = delete;
  Transaction(const Transaction&) = delete;
  Transaction& operator=(const Transaction&) = delete;
  // Rolls back a transaction that is still open.
  ~Transaction();

  // A failed commit (a busy database, say) leaves the transaction open, so
  // that it can be tried again or rolled back.
  Result<void> commit();
  Result<void> rollback();
  bool active() const { return connection_ != nullptr; }

 private:
  explicit Transaction(Connection& connection) : connection_(&connection) {}
  Connection* connection_;
};

}  // namespace sqlite
