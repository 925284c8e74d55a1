// The SQLite library that the build compiles: its version and the options
// it was built with.

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <set>
#include <string>

#include "sqlite/connection.h"
#include "temp_database.h"

namespace {

sqlite::Connection memory() {
  auto connection = sqlite::Connection::open_in_memory();
  EXPECT_TRUE(connection.has_value()) << connection.error().message;
  return std::move(*connection);
}

std::string single_text(sqlite::Connection& connection, std::string_view sql) {
  auto statement = connection.prepare(sql);
  EXPECT_TRUE(statement.has_value()) << statement.error().message;
  auto row = statement->step();
  EXPECT_TRUE(row.has_value() && *row) << sql;
  if (statement->column_type(0) == sqlite::ColumnType::Integer) return std::to_string(*statement->read_int64(0));
  return std::string(statement->read_text(0).value_or("<not text>"));
}

TEST(SqliteLibrary, IsTheCheckedReleaseAtRunTime) {
  EXPECT_STREQ(sqlite3_libversion(), "3.53.2");
  EXPECT_STREQ(SQLITE_VERSION, "3.53.2");
  EXPECT_STREQ(sqlite3_sourceid(), SQLITE_SOURCE_ID);
}

TEST(SqliteLibrary, CompileOptionsAreOurs) {
  auto connection = memory();
  auto statement = connection.prepare("PRAGMA compile_options");
  ASSERT_TRUE(statement.has_value());
  std::set<std::string> options;
  while (*statement->step()) options.emplace(*statement->read_text(0));
  for (const char* wanted : {"THREADSAFE=1", "DQS=0", "OMIT_LOAD_EXTENSION", "DEFAULT_MEMSTATUS=0",
                             "OMIT_DEPRECATED", "OMIT_SHARED_CACHE", "OMIT_JSON",
                             // full syncs, in WAL mode too
                             "DEFAULT_SYNCHRONOUS=2", "DEFAULT_WAL_SYNCHRONOUS=2"}) {
    EXPECT_TRUE(options.contains(wanted)) << wanted;
  }
  for (const auto& option : options) {
    EXPECT_FALSE(option.starts_with("ENABLE_FTS")) << option;
    EXPECT_NE(option, "ENABLE_RTREE");
    EXPECT_FALSE(option.starts_with("DEFAULT_FOREIGN_KEYS")) << option;
  }
}

TEST(SqliteLibrary, LibraryDefaultsHold) {
  TempDatabase folder;
  auto connection = sqlite::Connection::open(folder.path());
  ASSERT_TRUE(connection.has_value());
  EXPECT_EQ(single_text(*connection, "PRAGMA foreign_keys"), "0");
  EXPECT_EQ(single_text(*connection, "PRAGMA journal_mode=WAL"), "wal");
  EXPECT_EQ(single_text(*connection, "PRAGMA synchronous"), "2");  // FULL, also in WAL mode
}

TEST(SqliteLibrary, LeftOutFeaturesAreAbsent) {
  auto connection = memory();
  // No JSON functions, and double quotes never fall back to string literals.
  for (const char* sql : {"SELECT json('[]')", "SELECT \"no_such_column\""}) {
    auto statement = connection.prepare(sql);
    ASSERT_FALSE(statement.has_value()) << sql;
    EXPECT_EQ(statement.error().primary_code(), SQLITE_ERROR);
  }
  EXPECT_FALSE(connection.execute_batch("CREATE VIRTUAL TABLE t USING fts5(x)").has_value());
}

TEST(SqliteLibrary, GroupConcatTakesAnOrderInsideTheAggregate) {
  auto connection = memory();
  ASSERT_TRUE(connection.execute_batch("CREATE TABLE t(k, x, y);"
                                       "INSERT INTO t VALUES (1,'c',3),(1,'a',1),(1,'b',2),(2,'z',1);"));
  EXPECT_EQ(single_text(connection, "SELECT group_concat(x, ',' ORDER BY y) FROM t WHERE k=1"), "a,b,c");
  EXPECT_EQ(single_text(connection, "SELECT group_concat(x, '' ORDER BY y DESC) FROM t WHERE k=1"), "cba");
}

}  // namespace
