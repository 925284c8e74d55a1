#pragma once
// Working stores in fresh temporary folders, read back through connections
// of their own, with a log of the snapshot rows each commit writes.

#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "core/sqlite/temp_database.h"
#include "history/payload_bytes.h"
#include "persist/persisted_document.h"
#include "persist_store/row_text.h"
#include "sqlite/connection.h"

namespace store_fixture {

inline sqlite::Connection reader(const std::string& path) {
  auto connection = sqlite::Connection::open(path, sqlite::OpenFlags::ReadOnly);
  EXPECT_TRUE(connection) << connection.error().message;
  return std::move(*connection);
}

// The single row of the snapshot view, read as any reader would.
inline std::optional<std::string> view_text(const std::string& path) {
  sqlite::Connection connection = reader(path);
  auto select = connection.prepare("SELECT json FROM document_snapshot WHERE id=1");
  EXPECT_TRUE(select) << select.error().message;
  if (!select) return std::nullopt;
  auto row = select->step();
  EXPECT_TRUE(row) << row.error().message;
  if (!row || !*row) return std::nullopt;
  return select->read<std::string>(0).value_or("<not text>");
}

inline std::int64_t count(sqlite::Connection& connection, std::string_view sql) {
  auto select = connection.prepare(sql);
  EXPECT_TRUE(select) << select.error().message;
  if (!select) return -1;
  auto row = select->step();
  if (!row || !*row) return -1;
  return select->read_int64(0).value_or(-1);
}

inline std::int64_t count(const std::string& path, std::string_view sql) {
  sqlite::Connection connection = reader(path);
  return count(connection, sql);
}

// Persistent triggers that log every write to the snapshot tables, whichever
// connection makes it: "chunk+", "chunk-", "seq+", "seq~", "seq-".
inline constexpr std::string_view kWriteLog =
    "CREATE TABLE IF NOT EXISTS write_log (what TEXT NOT NULL);"
    "CREATE TRIGGER IF NOT EXISTS log_chunk_insert AFTER INSERT ON document_chunks BEGIN INSERT INTO write_log VALUES ('chunk+'); END;"
    "CREATE TRIGGER IF NOT EXISTS log_chunk_delete AFTER DELETE ON document_chunks BEGIN INSERT INTO write_log VALUES ('chunk-'); END;"
    "CREATE TRIGGER IF NOT EXISTS log_seq_insert AFTER INSERT ON document_manifest BEGIN INSERT INTO write_log VALUES ('seq+'); END;"
    "CREATE TRIGGER IF NOT EXISTS log_seq_update AFTER UPDATE ON document_manifest BEGIN INSERT INTO write_log VALUES ('seq~'); END;"
    "CREATE TRIGGER IF NOT EXISTS log_seq_delete AFTER DELETE ON document_manifest BEGIN INSERT INTO write_log VALUES ('seq-'); END;";

using WriteCounts = std::map<std::string, std::int64_t>;

inline WriteCounts write_counts(sqlite::Connection& connection) {
  WriteCounts counts;
  auto select = connection.prepare("SELECT what, count(*) FROM write_log GROUP BY what");
  EXPECT_TRUE(select) << select.error().message;
  if (!select) return counts;
  while (select->step().value_or(false)) counts[select->read<std::string>(0).value()] = select->read_int64(1).value();
  return counts;
}

inline WriteCounts write_counts(const std::string& path) {
  sqlite::Connection connection = reader(path);
  return write_counts(connection);
}

// What was logged after `before`.
inline WriteCounts since(const WriteCounts& before, const WriteCounts& after) {
  WriteCounts delta;
  for (const auto& [what, n] : after) {
    const auto it = before.find(what);
    const std::int64_t d = n - (it == before.end() ? 0 : it->second);
    if (d != 0) delta[what] = d;
  }
  return delta;
}

// A wrapper text around `json`.
inline std::string wrapped(std::string_view json) {
  return std::string(persist::kStoredDocumentPrefix) + std::string(json) + "}";
}

}  // namespace store_fixture
