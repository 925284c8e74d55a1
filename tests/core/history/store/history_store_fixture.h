#pragma once
// A score with a complete history (undo and redo entries, two groups, a named
// version, a tombstone and receipts) and an in-memory database to write it to.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/history/snapshots/snapshot_fixture.h"
#include "history/capture_shared.h"
#include "history/runtime_load.h"
#include "history/runtime_write.h"
#include "history/validated_payloads.h"
#include "engraving/engrave_threads.h"
#include "sqlite/connection.h"
#include "sqlite/statement.h"

namespace history_store {

inline void set_step(model::Document& d, std::string_view id, std::string step) {
  for (model::SharedEvent& e : d.events.write())
    if (e->id == id) e.write().pitches = {pitch::Pitch{std::move(step), 4, rational::Rational{0, 1}}};
}

inline history::Snapshot capture(const model::Document& d) {
  auto s = history::capture_shared(d, history::HeldHistory{});
  EXPECT_TRUE(s) << s.error();
  return s ? *s : history::Snapshot{};
}

// Revisions 1, 2 and 3 captured; the live document stands at revision 4.
inline model::Document with_history(int bars = 400) {
  model::Document d = snapshot_fixture::long_score(bars);
  d.revision = 1;
  const history::Snapshot s1 = capture(d);
  set_step(d, "e10_1", "A");
  d.revision = 2;
  const history::Snapshot s2 = capture(d);
  set_step(d, "e60_2", "B");
  d.revision = 3;
  const history::Snapshot s3 = capture(d);
  set_step(d, "e90_3", "C");
  d.revision = 4;
  d.undo_stack = {{"c1", s1}, {"c2", s2}, {"c3", s3}};
  d.redo_stack = {{"r1", s3}};
  d.history.applied_groups = {{"c1", s1, s2}, {"c2", s2, s3}};
  d.history.named_versions["v1"] = history::NamedVersion{"v1", "Draft", s2, json::Array{json::Value("m4")}};
  d.history.tombstones["gone"] = std::string(64, 'a');
  for (const char* id : {"c1", "c2", "c3"})
    d.receipts.emplace(id, model::Receipt::make(fmt::format(R"({{"command_id":"{}"}})", id),
                                                model::ReceiptResult(json::Value(json::Object{}))));
  return d;
}

// The document that a load starts from: the same score and receipts, no history.
inline model::Document bare_like(const model::Document& d) {
  model::Document e = snapshot_fixture::clean_score();
  e.document_id = d.document_id;
  e.receipts = d.receipts;
  return e;
}

inline sqlite::Connection database() {
  auto opened = sqlite::Connection::open_in_memory();
  EXPECT_TRUE(opened);
  EXPECT_TRUE(opened->execute_batch(
      "PRAGMA foreign_keys=ON; CREATE TABLE command_receipts (command_id TEXT PRIMARY KEY, canonical TEXT NOT NULL, "
      "result_json TEXT NOT NULL);"));
  return std::move(*opened);
}

inline void run(sqlite::Connection& db, const std::string& sql) {
  auto ran = db.execute_batch(sql);
  ASSERT_TRUE(ran) << sql << ": " << ran.error().message;
}

inline std::int64_t count(sqlite::Connection& db, const std::string& sql) {
  auto select = db.prepare(sql);
  EXPECT_TRUE(select) << sql;
  if (!select || !select->step().value_or(false)) return -1;
  return select->read_int64(0).value_or(-1);
}

// Every row of every history table and of command_receipts, as text.
inline std::vector<std::string> dump(sqlite::Connection& db) {
  std::vector<std::string> rows;
  for (const char* table : {"history_format", "history_payloads", "history_stack_entries", "history_groups",
                            "history_named_versions", "history_tombstones", "history_chunks", "command_receipts"}) {
    auto select = db.prepare(fmt::format("SELECT * FROM {} ORDER BY 1, 2", table));
    EXPECT_TRUE(select);
    while (select && select->step().value_or(false)) {
      std::string row = table;
      for (int c = 0; c < select->column_count(); ++c) {
        switch (select->column_type(c)) {
          case sqlite::ColumnType::Blob: row += "|x" + history::hex(select->read_blob(c).value()); break;
          case sqlite::ColumnType::Integer: row += "|" + std::to_string(select->read_int64(c).value()); break;
          case sqlite::ColumnType::Text: row += "|" + std::string(select->read_text(c).value()); break;
          default: row += "|?"; break;
        }
      }
      rows.push_back(std::move(row));
    }
  }
  return rows;
}

inline void forget_verifications() {
  history::clear_verified_chunks();
  history::validated_payloads().clear();
}

}  // namespace history_store
