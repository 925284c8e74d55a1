// The small rules of the history beside the budget: reusing a stored
// snapshot for undo and redo, deleting durable rows the document no longer
// holds, and stored revisions against the contract schema.

#include "budget_fixture.h"
#include "core/history/snapshots/snapshot_fixture.h"
#include "history/capture_shared.h"
#include "sqlite/connection.h"

namespace {

using history::Snapshot;

TEST(CaptureForTraversal, ReusesTheStoredSnapshotWhenOnlyRevisionOrTasksDiffer) {
  snapshot_fixture::on_fresh_thread([] {
    model::Document d = snapshot_fixture::clean_score();
    d.revision = 5;
    auto stored = history::capture_shared(d);
    ASSERT_TRUE(stored) << stored.error();
    d.history.applied_groups.push_back({"c5", *stored, *stored});

    // No group: a fresh capture.
    auto fresh = history::capture_for_traversal(d, "c9", true);
    ASSERT_TRUE(fresh) << fresh.error();
    EXPECT_EQ(fresh->revision, 5u);

    d.revision = 6;
    model::TaskRecord task;
    task.id = "t1";
    task.state = "Running";
    d.tasks.push_back(task);
    auto reused = history::capture_for_traversal(d, "c5", true);
    ASSERT_TRUE(reused) << reused.error();
    EXPECT_EQ(*reused, *stored);
    EXPECT_EQ(reused->chunks, stored->chunks);  // shared, stored revision kept
    EXPECT_EQ(reused->revision, 5u);

    d.title = "Another title";
    auto changed = history::capture_for_traversal(d, "c5", false);
    ASSERT_TRUE(changed) << changed.error();
    EXPECT_NE(changed->digest, stored->digest);
    EXPECT_EQ(changed->revision, 6u);

    d.history.applied_groups.front().after.document_id = "other";
    auto foreign = history::capture_for_traversal(d, "c5", true);
    ASSERT_FALSE(foreign);
    EXPECT_EQ(foreign.error(),
              (history::HistoryFault{"invalid_history", "history document identity differs from live score"}));
  });
}

struct Table {
  sqlite::Connection connection = *sqlite::Connection::open_in_memory();

  Table() {
    EXPECT_TRUE(connection.execute_batch("CREATE TABLE history_groups (command_id TEXT PRIMARY KEY);"
                                         "INSERT INTO history_groups VALUES ('c1'),('c2'),('c3'),('c4');"));
  }
  std::vector<std::string> keys() {
    std::vector<std::string> out;
    auto select = connection.prepare("SELECT command_id FROM history_groups ORDER BY rowid");
    while (*select->step()) out.emplace_back(*select->read_text(0));
    return out;
  }
};

TEST(DeleteAbsent, DeletesOnlyRowsTheDocumentNoLongerHolds) {
  Table all;
  const std::vector<std::string> held{"c1", "c2", "c3", "c4", "c9"};
  ASSERT_TRUE(history::delete_absent(all.connection, "history_groups", "command_id", held));
  EXPECT_EQ(all.keys(), (std::vector<std::string>{"c1", "c2", "c3", "c4"}));

  Table two;
  const std::vector<std::string> some{"c1", "c3"};
  ASSERT_TRUE(history::delete_absent(two.connection, "history_groups", "command_id", some));
  EXPECT_EQ(two.keys(), some);

  auto missing = history::delete_absent(two.connection, "history_nothing", "command_id", some);
  ASSERT_FALSE(missing);
  EXPECT_EQ(missing.error().code, "storage_failure");
  EXPECT_TRUE(missing.error().message.starts_with("history SQLite: ")) << missing.error().message;

  // Names only ever come from the writer; anything but an identifier is refused.
  auto odd = history::delete_absent(two.connection, "history_groups; DROP TABLE x", "command_id", some);
  ASSERT_FALSE(odd);
  EXPECT_EQ(two.keys(), some);
}

TEST(ValidateRevision, AgainstTheContractsRevisionDefinition) {
  EXPECT_TRUE(history::validate_revision("history_groups.sequence", 9007199254740991, gate_fixture::contract()));
  const schema::ContractSchema small(json::Value(json::Object{
      {"$defs", json::Value(json::Object{{"revision", gate_fixture::parse(R"({"type":"integer","maximum":10})")}})}}));
  EXPECT_TRUE(history::validate_revision("history_groups.sequence", 10, small));
  auto huge = history::validate_revision("history_groups.sequence", 11, small);
  ASSERT_FALSE(huge);
  EXPECT_EQ(huge.error().code, "invalid_history");
  EXPECT_TRUE(huge.error().message.starts_with("history_groups.sequence: outside score revision contract at "))
      << huge.error().message;

  const schema::ContractSchema bare(json::Value(json::Object{{"$defs", json::Value(json::Object{})}}));
  auto missing = history::validate_revision("history_payloads.revision", 3, bare);
  ASSERT_FALSE(missing);
  EXPECT_EQ(missing.error(), (history::HistoryFault{"invalid_history",
                                                    "history_payloads.revision: outside score revision contract at "
                                                    ": missing schema def revision"}));
}

}  // namespace
