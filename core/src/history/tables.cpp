#include "history/tables.h"

namespace history {

const std::string_view kCreateTablesBatch = R"(
CREATE TABLE IF NOT EXISTS history_format (id INTEGER PRIMARY KEY CHECK(id=1), version INTEGER NOT NULL);
CREATE TABLE IF NOT EXISTS history_payloads (digest TEXT PRIMARY KEY, format INTEGER NOT NULL, document_id TEXT NOT NULL, revision INTEGER NOT NULL, raw_bytes INTEGER NOT NULL, legacy_font_heal INTEGER NOT NULL, deflate BLOB NOT NULL);
CREATE TABLE IF NOT EXISTS history_stack_entries (stack TEXT NOT NULL CHECK(stack IN ('undo','redo')), command_id TEXT NOT NULL, position INTEGER NOT NULL, digest TEXT NOT NULL REFERENCES history_payloads(digest), PRIMARY KEY(stack,command_id), UNIQUE(stack,position));
CREATE TABLE IF NOT EXISTS history_groups (command_id TEXT PRIMARY KEY, sequence INTEGER NOT NULL UNIQUE, before_digest TEXT NOT NULL REFERENCES history_payloads(digest), after_digest TEXT NOT NULL REFERENCES history_payloads(digest));
CREATE TABLE IF NOT EXISTS history_named_versions (id TEXT PRIMARY KEY, label TEXT NOT NULL, digest TEXT NOT NULL REFERENCES history_payloads(digest), source_refs TEXT NOT NULL);
CREATE TABLE IF NOT EXISTS history_tombstones (command_id TEXT PRIMARY KEY, digest TEXT NOT NULL);
CREATE TABLE IF NOT EXISTS history_chunks (digest BLOB PRIMARY KEY, raw_bytes INTEGER NOT NULL, deflate BLOB NOT NULL);
)";

Result<void> create_tables(sqlite::Connection& connection) { return sql(connection.execute_batch(kCreateTablesBatch)); }

}  // namespace history
