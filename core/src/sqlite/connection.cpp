#include "sqlite/connection.h"

#include <fmt/format.h>
#include <sqlite3.h>

#include <algorithm>
#include <cctype>
#include <limits>

#include "sqlite/uri_filename.h"

namespace sqlite {

static_assert(static_cast<int>(OpenFlags::ReadOnly) == SQLITE_OPEN_READONLY);
static_assert(static_cast<int>(OpenFlags::ReadWrite) == SQLITE_OPEN_READWRITE);
static_assert(static_cast<int>(OpenFlags::Create) == SQLITE_OPEN_CREATE);
static_assert(static_cast<int>(OpenFlags::Uri) == SQLITE_OPEN_URI);
static_assert(static_cast<int>(OpenFlags::Memory) == SQLITE_OPEN_MEMORY);
static_assert(static_cast<int>(OpenFlags::NoMutex) == SQLITE_OPEN_NOMUTEX);
static_assert(static_cast<int>(OpenFlags::FullMutex) == SQLITE_OPEN_FULLMUTEX);
static_assert(static_cast<int>(OpenFlags::NoFollow) == SQLITE_OPEN_NOFOLLOW);

struct Connection::State {
  sqlite3* db = nullptr;
  StatementCache cache{kDefaultStatementCacheCapacity};

  ~State() {
    // Statements first: a connection with live statements would stay open.
    cache.clear();
    sqlite3_close_v2(db);
  }
};

Connection::Connection(std::unique_ptr<State> state) : state_(std::move(state)) {}
Connection::Connection(Connection&&) noexcept = default;
Connection& Connection::operator=(Connection&&) noexcept = default;
Connection::~Connection() = default;

Result<Connection> Connection::open(const std::string& filename, OpenFlags flags) {
  auto state = std::make_unique<State>();
  const int rc = sqlite3_open_v2(filename.c_str(), &state->db, static_cast<int>(flags) | SQLITE_OPEN_EXRESCODE, nullptr);
  if (rc != SQLITE_OK) return std::unexpected(error_of(state->db, rc));
  sqlite3_extended_result_codes(state->db, 1);
  return Connection(std::move(state));
}

Result<Connection> Connection::open_in_memory() {
  return open(":memory:", OpenFlags::ReadWrite | OpenFlags::Create | OpenFlags::Memory);
}

sqlite3* Connection::handle() const { return state_->db; }

Result<void> Connection::execute_batch(std::string_view sql) {
  // sqlite3_exec needs a terminated string.
  const std::string text(sql);
  const int rc = sqlite3_exec(state_->db, text.c_str(), nullptr, nullptr, nullptr);
  if (rc != SQLITE_OK) return std::unexpected(error_of(state_->db, rc));
  return {};
}

namespace {

Result<Statement> prepare_one(sqlite3* db, std::string_view sql, unsigned flags) {
  sqlite3_stmt* raw = nullptr;
  const char* tail = nullptr;
  const int rc = sqlite3_prepare_v3(db, sql.data(), static_cast<int>(sql.size()), flags, &raw, &tail);
  if (rc != SQLITE_OK) return std::unexpected(error_of(db, rc));
  Statement statement(raw);
  if (raw == nullptr) return fail(SQLITE_MISUSE, "no SQL statement given");
  const std::string_view rest(tail, static_cast<std::size_t>(sql.data() + sql.size() - tail));
  for (const char c : rest) {
    if (!std::isspace(static_cast<unsigned char>(c)) && c != ';') {
      return fail(SQLITE_MISUSE, fmt::format("more than one SQL statement given: {}", sql));
    }
  }
  return statement;
}

}  // namespace

Result<Statement> Connection::prepare(std::string_view sql) { return prepare_one(state_->db, sql, 0); }

Result<CachedStatement> Connection::prepare_cached(std::string_view sql) {
  if (auto idle = state_->cache.take(sql)) return CachedStatement(std::move(*idle), std::string(sql), &state_->cache);
  auto fresh = prepare_one(state_->db, sql, SQLITE_PREPARE_PERSISTENT);
  if (!fresh) return std::unexpected(std::move(fresh.error()));
  return CachedStatement(std::move(*fresh), std::string(sql), &state_->cache);
}

void Connection::set_statement_cache_capacity(std::size_t capacity) { state_->cache.set_capacity(capacity); }

std::size_t Connection::cached_statement_count() const { return state_->cache.size(); }

Result<void> Connection::set_busy_timeout(std::chrono::milliseconds timeout) {
  const auto ms = std::clamp<std::chrono::milliseconds::rep>(timeout.count(), 0, std::numeric_limits<int>::max());
  const int rc = sqlite3_busy_timeout(state_->db, static_cast<int>(ms));
  if (rc != SQLITE_OK) return std::unexpected(error_of(state_->db, rc));
  return {};
}

Result<void> Connection::set_checkpoint_on_close(bool enabled) {
  int now = 0;
  const int rc = sqlite3_db_config(state_->db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, enabled ? 0 : 1, &now);
  if (rc != SQLITE_OK) return std::unexpected(error_of(state_->db, rc));
  return {};
}

void Connection::interrupt() const { sqlite3_interrupt(state_->db); }

bool Connection::in_transaction() const { return sqlite3_get_autocommit(state_->db) == 0; }

std::int64_t Connection::changes() const { return sqlite3_changes64(state_->db); }

std::int64_t Connection::last_insert_rowid() const { return sqlite3_last_insert_rowid(state_->db); }

Result<Connection> open_file(std::string_view path, OpenFlags flags, std::chrono::milliseconds busy_timeout) {
  auto connection = Connection::open(plain_file_name(path), flags | OpenFlags::Uri | OpenFlags::NoMutex);
  if (!connection) return connection;
  if (auto timed = connection->set_busy_timeout(busy_timeout); !timed) return std::unexpected(std::move(timed.error()));
  return connection;
}

Result<void> execute(Connection& connection, std::string_view sql) {
  auto statement = connection.prepare(sql);
  if (!statement) return std::unexpected(std::move(statement.error()));
  return statement->run();
}

}  // namespace sqlite
