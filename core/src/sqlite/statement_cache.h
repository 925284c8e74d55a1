#pragma once
// Prepared statements kept per connection by their SQL text, so that a
// statement run on every commit is compiled once.

#include <cstddef>
#include <list>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "sqlite/statement.h"

namespace sqlite {

class StatementCache {
 public:
  explicit StatementCache(std::size_t capacity) : capacity_(capacity) {}

  // The idle statement prepared from exactly this text, taken out of the cache.
  std::optional<Statement> take(std::string_view sql);
  // Keeps a statement for the next taker, dropping the least recently used
  // ones beyond the capacity. The statement is reset and unbound first.
  void give_back(std::string sql, Statement statement);

  void set_capacity(std::size_t capacity);
  std::size_t size() const { return entries_.size(); }
  void clear() { entries_.clear(); }

 private:
  void trim();

  std::size_t capacity_;
  std::list<std::pair<std::string, Statement>> entries_;  // most recently used first
};

// A statement borrowed from a connection's cache; it goes back when dropped,
// so it must be dropped before its connection.
class CachedStatement {
 public:
  CachedStatement(Statement statement, std::string sql, StatementCache* cache)
      : statement_(std::move(statement)), sql_(std::move(sql)), cache_(cache) {}
  CachedStatement(CachedStatement&& other) noexcept
      : statement_(std::move(other.statement_)), sql_(std::move(other.sql_)), cache_(std::exchange(other.cache_, nullptr)) {}
  CachedStatement& operator=(CachedStatement&&) = delete;
  CachedStatement(const CachedStatement&) = delete;
  CachedStatement& operator=(const CachedStatement&) = delete;
  ~CachedStatement();

  Statement& operator*() { return statement_; }
  Statement* operator->() { return &statement_; }
  const Statement* operator->() const { return &statement_; }

 private:
  Statement statement_;
  std::string sql_;
  StatementCache* cache_;
};

}  // namespace sqlite
