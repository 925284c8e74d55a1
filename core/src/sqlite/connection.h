#pragma once
// One database connection: opening with flags, batches, prepared and cached
// statements, the busy time-out and interruption from another thread.
// Extended result codes are on for every connection.

#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "sqlite/error.h"
#include "sqlite/statement.h"
#include "sqlite/statement_cache.h"

struct sqlite3;

namespace sqlite {

// The library's open flags, by the same values.
enum class OpenFlags : int {
  ReadOnly = 0x00000001,
  ReadWrite = 0x00000002,
  Create = 0x00000004,
  Uri = 0x00000040,
  Memory = 0x00000080,
  NoMutex = 0x00008000,
  FullMutex = 0x00010000,
  NoFollow = 0x01000000,
};

constexpr OpenFlags operator|(OpenFlags a, OpenFlags b) {
  return static_cast<OpenFlags>(static_cast<int>(a) | static_cast<int>(b));
}

inline constexpr OpenFlags kReadWriteCreate = OpenFlags::ReadWrite | OpenFlags::Create;



class Connection {
 public:
  static constexpr std::size_t kDefaultStatementCacheCapacity = 64;

  // Opens `filename` with `flags`. With OpenFlags::Uri the name is read as a
  // URI when it starts with "file:" (see uri_safe_filename).
  static Result<Connection> open(const std::string& filename, OpenFlags flags = kReadWriteCreate);
  static Result<Connection> open_in_memory();

  Connection(Connection&&) noexcept;
  Connection& operator=(Connection&&) noexcept;
  ~Connection();

  // Runs every statement of `sql` in turn (a batch such as table creation).
  Result<void> execute_batch(std::string_view sql);
  // Prepares exactly one statement, outside the cache.
  Result<Statement> prepare(std::string_view sql);
  // A statement from the connection's cache, prepared on first use.
  Result<CachedStatement> prepare_cached(std::string_view sql);
  void set_statement_cache_capacity(std::size_t capacity);
  std::size_t cached_statement_count() const;

  Result<void> set_busy_timeout(std::chrono::milliseconds timeout);
  // Whether closing the last connection checkpoints the WAL into the database.
  Result<void> set_checkpoint_on_close(bool enabled);

  // Stops the statements running on this connection, from any thread; they
  // fail with SQLITE_INTERRUPT.
  void interrupt() const;

  bool in_transaction() const;
  std::int64_t changes() const;
  std::int64_t last_insert_rowid() const;
  sqlite3* handle() const;

 private:
  struct State;
  explicit Connection(std::unique_ptr<State> state);
  std::unique_ptr<State> state_;
};

// Opens the database file at `path` (never a URI or a temporary or in-memory
// database: see plain_file_name) with `flags` plus URI names and no
// per-connection mutex, each connection being used by one thread at a time,
// and waits up to `busy_timeout` for another connection's lock.
Result<Connection> open_file(std::string_view path, OpenFlags flags,
                             std::chrono::milliseconds busy_timeout = std::chrono::milliseconds(5000));

// Runs one statement that returns no rows; its result is whether it ran.
Result<void> execute(Connection& connection, std::string_view sql);

}  // namespace sqlite
