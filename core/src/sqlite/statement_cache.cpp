#include "sqlite/statement_cache.h"

namespace sqlite {

std::optional<Statement> StatementCache::take(std::string_view sql) {
  for (auto it = entries_.begin(); it != entries_.end(); ++it) {
    if (it->first == sql) {
      std::optional<Statement> statement(std::move(it->second));
      entries_.erase(it);
      return statement;
    }
  }
  return std::nullopt;
}

void StatementCache::give_back(std::string sql, Statement statement) {
  statement.reset();
  statement.clear_bindings();
  entries_.emplace_front(std::move(sql), std::move(statement));
  trim();
}

void StatementCache::set_capacity(std::size_t capacity) {
  capacity_ = capacity;
  trim();
}

void StatementCache::trim() {
  while (entries_.size() > capacity_) entries_.pop_back();
}

CachedStatement::~CachedStatement() {
  if (cache_ != nullptr && statement_.handle() != nullptr) cache_->give_back(std::move(sql_), std::move(statement_));
}

}  // namespace sqlite
