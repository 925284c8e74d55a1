// The table-creation batch: its exact text and what it creates.

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "history/tables.h"

namespace {

sqlite::Connection fresh() {
  auto db = sqlite::Connection::open_in_memory();
  EXPECT_TRUE(db.has_value());
  return std::move(*db);
}

std::set<std::string> table_names(sqlite::Connection& db) {
  auto statement = db.prepare("SELECT name FROM sqlite_master WHERE type='table'");
  std::set<std::string> names;
  while (*statement->step()) names.insert(*statement->read<std::string>(0));
  return names;
}

TEST(HistoryTables, BatchIsOneLinePerStatementAfterALineFeed) {
  const std::string_view batch = history::kCreateTablesBatch;
  EXPECT_EQ(batch.size(), 1247u);
  ASSERT_TRUE(batch.starts_with("\n"));
  ASSERT_TRUE(batch.ends_with(";\n"));
  std::size_t lines = 0;
  for (std::size_t at = 1; at < batch.size();) {
    const std::size_t end = batch.find('\n', at);
    const std::string_view line = batch.substr(at, end - at);
    EXPECT_TRUE(line.starts_with("CREATE TABLE IF NOT EXISTS " + std::string(history::kTableNames[lines]) + " ("))
        << line;
    EXPECT_TRUE(line.ends_with(");")) << line;
    ++lines;
    at = end + 1;
  }
  EXPECT_EQ(lines, history::kTableNames.size());
}

TEST(HistoryTables, CreatesTheSevenTablesOnAFreshDatabaseAndAgainChangesNothing) {
  auto db = fresh();
  ASSERT_TRUE(history::create_tables(db).has_value());
  const auto names = table_names(db);
  EXPECT_EQ(names, std::set<std::string>(history::kTableNames.begin(), history::kTableNames.end()));
  ASSERT_TRUE(db.execute_batch("INSERT INTO history_format (id,version) VALUES (1,1)"));
  ASSERT_TRUE(history::create_tables(db).has_value());
  auto count = db.prepare("SELECT count(*) FROM history_format");
  ASSERT_TRUE(*count->step());
  EXPECT_EQ(*count->read_int64(0), 1);
}

TEST(HistoryTables, DeclaredRulesAreEnforced) {
  auto db = fresh();
  ASSERT_TRUE(db.execute_batch("PRAGMA foreign_keys=ON"));
  ASSERT_TRUE(history::create_tables(db).has_value());
  const std::string digest(64, 'a');
  ASSERT_TRUE(db.execute_batch("INSERT INTO history_payloads VALUES ('" + digest + "',1,'doc',1,3,0,x'00')"));
  const struct {
    const char* sql;
    const char* message;
  } refused[] = {
      {"INSERT INTO history_format (id,version) VALUES (2,1)", "CHECK constraint failed: id=1"},
      {"INSERT INTO history_stack_entries VALUES ('sideways','c',0,'$')", "CHECK constraint failed: stack IN ('undo','redo')"},
      {"INSERT INTO history_stack_entries VALUES ('undo','c',0,'missing')", "FOREIGN KEY constraint failed"},
      {"INSERT INTO history_stack_entries VALUES ('undo','c',0,'$'),('undo','d',0,'$')",
       "UNIQUE constraint failed: history_stack_entries.stack, history_stack_entries.position"},
      {"INSERT INTO history_groups VALUES ('c',2,'$','$'),('d',2,'$','$')", "UNIQUE constraint failed: history_groups.sequence"},
      {"INSERT INTO history_named_versions VALUES ('v','l','missing','[]')", "FOREIGN KEY constraint failed"},
      {"INSERT INTO history_chunks VALUES (x'01',1,NULL)", "NOT NULL constraint failed: history_chunks.deflate"},
  };
  for (const auto& c : refused) {
    std::string sql = c.sql;
    for (std::size_t at; (at = sql.find('$')) != std::string::npos;) sql.replace(at, 1, digest);
    const auto result = history::sql(db.execute_batch(sql));
    ASSERT_FALSE(result.has_value()) << c.sql;
    EXPECT_EQ(result.error().message, std::string("history SQLite: ") + c.message);
  }
}

}  // namespace
