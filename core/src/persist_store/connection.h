#pragma once
// Connections to a working store: every one waits out another writer's lock
// for up to 5 seconds, reports extended result codes and is opened with URI
// names allowed, so the path is made safe from being read as a URI first.

#include <chrono>
#include <expected>
#include <string>
#include <string_view>
#include <system_error>

#include "sqlite/connection.h"

namespace persist {

inline constexpr std::chrono::milliseconds kStoreBusyTimeout{5000};

// Run by every writing connection; the older undo and redo tables are created
// but only ever read.
inline constexpr std::string_view kWorkingStoreBatch =
    "PRAGMA journal_mode=WAL; PRAGMA synchronous=FULL; PRAGMA fullfsync=ON; PRAGMA foreign_keys=ON;\n"
    "CREATE TABLE IF NOT EXISTS command_receipts (command_id TEXT PRIMARY KEY, canonical TEXT NOT NULL, "
    "result_json TEXT NOT NULL);\n"
    "CREATE TABLE IF NOT EXISTS undo_history (position INTEGER PRIMARY KEY, command_id TEXT NOT NULL, "
    "before_json TEXT NOT NULL);\n"
    "CREATE TABLE IF NOT EXISTS redo_history (position INTEGER PRIMARY KEY, command_id TEXT NOT NULL, "
    "before_json TEXT NOT NULL);\n";

// Opens `path` as a file (never a URI) with `flags` plus URI names and no
// per-connection mutex, and sets the busy time-out. Errors are SQLite's.
inline sqlite::Result<sqlite::Connection> open_store(std::string_view path, sqlite::OpenFlags flags) {
  return sqlite::open_file(path, flags, kStoreBusyTimeout);
}

// A configured writing connection, creating the file and its parent folders.
std::expected<sqlite::Connection, std::string> open_working_store_connection(std::string_view path);

// Removes path-wal, path-shm and path-journal in this order; a missing file is
// skipped, any other failure stops at once.
std::expected<void, std::error_code> remove_stale_wal(std::string_view path);

}  // namespace persist
