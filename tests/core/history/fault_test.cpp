// History faults: codes, display and debug forms, and the database adapter.

#include <gtest/gtest.h>

#include "history_state/fault.h"
#include "sqlite/connection.h"

namespace {

TEST(HistoryFault, DisplayAndDebugForms) {
  const auto limit = history::fault("history metadata payload exceeds size limit");
  EXPECT_EQ(limit.error().code, "history_storage_limit");
  EXPECT_EQ(limit.error().to_string(), "history_storage_limit: history metadata payload exceeds size limit");
  const auto bad = history::invalid("named \"x\"\\y\n");
  EXPECT_EQ(bad.error().code, "invalid_history");
  EXPECT_EQ(bad.error().to_string(), "invalid_history: named \"x\"\\y\n");
  EXPECT_EQ(bad.error().debug_string(),
            R"(HistoryFault { code: "invalid_history", message: "named \"x\"\\y\n" })");
}

TEST(HistoryFault, SqlPassesValuesAndWrapsLibraryErrors) {
  auto db = sqlite::Connection::open_in_memory();
  ASSERT_TRUE(db.has_value());
  EXPECT_TRUE(history::sql(db->execute_batch("CREATE TABLE t(x)")).has_value());
  auto statement = history::sql(db->prepare("SELECT 5"));
  ASSERT_TRUE(statement.has_value());
  ASSERT_EQ(history::sql(statement->step()), true);
  EXPECT_EQ(history::sql(statement->read_int64(0)), 5);
  // A single-row query that finds nothing is not a failure.
  auto none = history::sql(db->prepare("SELECT x FROM t"));
  EXPECT_EQ(history::sql(none->step()), false);

  const auto failed = history::sql(db->execute_batch("INSERT INTO missing VALUES (1)"));
  ASSERT_FALSE(failed.has_value());
  EXPECT_EQ(failed.error(), (history::HistoryFault{"storage_failure", "history SQLite: no such table: missing"}));
}

}  // namespace
