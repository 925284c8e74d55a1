// Transactions, the busy time-out between connections, the online backup and
// interruption from another thread.

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <optional>
#include <thread>

#include "sqlite/backup.h"
#include "sqlite/connection.h"
#include "sqlite/transaction.h"
#include "temp_database.h"

namespace {

using namespace std::chrono_literals;

sqlite::Connection open_file(const std::string& path) {
  auto connection = sqlite::Connection::open(path);
  EXPECT_TRUE(connection.has_value()) << connection.error().message;
  return std::move(*connection);
}

std::int64_t count_rows(sqlite::Connection& connection, std::string_view table = "t") {
  auto statement = connection.prepare(std::string("SELECT count(*) FROM ") + std::string(table));
  EXPECT_TRUE(statement.has_value()) << statement.error().message;
  EXPECT_TRUE(*statement->step());
  return *statement->read_int64(0);
}

TEST(Open, FlagsAreHonouredAndFailuresReported) {
  TempDatabase folder;
  const auto missing = sqlite::Connection::open(folder.path("absent.sqlite"), sqlite::OpenFlags::ReadWrite);
  ASSERT_FALSE(missing.has_value());
  EXPECT_EQ(missing.error().primary_code(), SQLITE_CANTOPEN);
  EXPECT_EQ(missing.error().message, "unable to open database file");

  { ASSERT_TRUE(open_file(folder.path()).execute_batch("CREATE TABLE t(x)")); }
  auto reader = sqlite::Connection::open(folder.path(), sqlite::OpenFlags::ReadOnly);
  ASSERT_TRUE(reader.has_value());
  EXPECT_EQ(count_rows(*reader), 0);
  const auto write = reader->execute_batch("INSERT INTO t VALUES (1)");
  ASSERT_FALSE(write.has_value());
  EXPECT_EQ(write.error().primary_code(), SQLITE_READONLY);
  EXPECT_EQ(write.error().message, "attempt to write a readonly database");
}

TEST(Open, CheckpointOnCloseCanBeTurnedOff) {
  for (const bool checkpoint : {true, false}) {
    TempDatabase folder;
    {
      sqlite::Connection db = open_file(folder.path());
      ASSERT_TRUE(db.execute_batch("PRAGMA journal_mode=WAL; CREATE TABLE t(x); INSERT INTO t VALUES (1);"));
      ASSERT_TRUE(db.set_checkpoint_on_close(checkpoint));
    }
    // A checkpoint on close folds the log into the database and removes it.
    const auto wal = folder.path("test.sqlite-wal");
    EXPECT_EQ(std::filesystem::exists(wal) && std::filesystem::file_size(wal) > 0, !checkpoint) << checkpoint;
    sqlite::Connection again = open_file(folder.path());
    EXPECT_EQ(count_rows(again), 1);
  }
}

class Transactions : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(db_.execute_batch("CREATE TABLE t(x)")); }
  TempDatabase folder_;
  sqlite::Connection db_ = open_file(folder_.path());
};

TEST_F(Transactions, DroppedTransactionRollsBackAndCommittedOneStays) {
  for (const auto kind : {sqlite::TransactionKind::Deferred, sqlite::TransactionKind::Immediate}) {
    {
      auto transaction = sqlite::Transaction::begin(db_, kind);
      ASSERT_TRUE(transaction.has_value()) << transaction.error().message;
      ASSERT_TRUE(sqlite::execute(db_, "INSERT INTO t VALUES (1)"));
      EXPECT_TRUE(db_.in_transaction());
    }
    EXPECT_FALSE(db_.in_transaction());
    EXPECT_EQ(count_rows(db_), 0);
  }
  auto transaction = sqlite::Transaction::begin(db_, sqlite::TransactionKind::Immediate);
  ASSERT_TRUE(sqlite::execute(db_, "INSERT INTO t VALUES (1)"));
  ASSERT_TRUE(transaction->commit());
  EXPECT_FALSE(transaction->active());
  EXPECT_FALSE(transaction->commit().has_value());
  EXPECT_EQ(count_rows(db_), 1);

  auto nested = sqlite::Transaction::begin(db_);
  ASSERT_TRUE(nested.has_value());
  EXPECT_EQ(sqlite::Transaction::begin(db_).error().message,
            "cannot start a transaction within a transaction");
  EXPECT_TRUE(nested->rollback());
}

TEST_F(Transactions, BusyTimeOutWaitsForTheOtherWriter) {
  sqlite::Connection other = open_file(folder_.path());
  auto writing = sqlite::Transaction::begin(db_, sqlite::TransactionKind::Immediate);
  ASSERT_TRUE(writing.has_value());

  ASSERT_TRUE(other.set_busy_timeout(100ms));
  const auto start = std::chrono::steady_clock::now();
  const auto refused = sqlite::Transaction::begin(other, sqlite::TransactionKind::Immediate);
  ASSERT_FALSE(refused.has_value());
  EXPECT_EQ(refused.error().primary_code(), SQLITE_BUSY);
  EXPECT_EQ(refused.error().message, "database is locked");
  EXPECT_GE(std::chrono::steady_clock::now() - start, 100ms);  // it did wait

  ASSERT_TRUE(other.set_busy_timeout(std::chrono::minutes(1)));
  std::thread release([&] {
    std::this_thread::sleep_for(50ms);
    ASSERT_TRUE(writing->commit());
  });
  auto waited = sqlite::Transaction::begin(other, sqlite::TransactionKind::Immediate);
  release.join();
  ASSERT_TRUE(waited.has_value()) << waited.error().message;
  EXPECT_TRUE(waited->commit());
}

TEST(Backup, CopiesTheWholeDatabaseIntoAnother) {
  TempDatabase folder;
  sqlite::Connection source = open_file(folder.path("source.sqlite"));
  ASSERT_TRUE(source.execute_batch(
      "CREATE TABLE t(x); WITH RECURSIVE c(n) AS (SELECT 1 UNION ALL SELECT n+1 FROM c WHERE n<5000) "
      "INSERT INTO t SELECT randomblob(100) FROM c;"));
  sqlite::Connection destination = open_file(folder.path("copy.sqlite"));
  ASSERT_TRUE(destination.execute_batch("CREATE TABLE old(y)"));
  ASSERT_TRUE(sqlite::backup(source, destination, 16));
  EXPECT_EQ(count_rows(destination), 5000);
  EXPECT_FALSE(destination.prepare("SELECT * FROM old").has_value());

  auto memory = sqlite::Connection::open_in_memory();
  ASSERT_TRUE(sqlite::backup(destination, *memory));
  EXPECT_EQ(count_rows(*memory), 5000);
}

TEST(Backup, RefusedWhileTheDestinationIsInATransaction) {
  auto source = sqlite::Connection::open_in_memory();
  auto destination = sqlite::Connection::open_in_memory();
  auto transaction = sqlite::Transaction::begin(*destination, sqlite::TransactionKind::Immediate);
  const auto copied = sqlite::backup(*source, *destination);
  ASSERT_FALSE(copied.has_value());
  EXPECT_EQ(copied.error().message, "destination database is in use");
}

TEST(Interrupt, StopsALongQueryFromAnotherThread) {
  auto connection = sqlite::Connection::open_in_memory();
  ASSERT_TRUE(connection.has_value());
  // Never ends by itself.
  auto endless = connection->prepare(
      "WITH RECURSIVE c(n) AS (SELECT 1 UNION ALL SELECT n+1 FROM c) SELECT count(*) FROM c");
  ASSERT_TRUE(endless.has_value());
  std::atomic<bool> done = false;
  // An interrupt only reaches statements already running, so keep sending.
  std::thread interrupter([&] {
    while (!done) {
      connection->interrupt();
      std::this_thread::sleep_for(5ms);
    }
  });
  const auto result = endless->step();
  done = true;
  interrupter.join();
  ASSERT_FALSE(result.has_value());
  EXPECT_EQ(result.error().code, SQLITE_INTERRUPT);
  EXPECT_EQ(result.error().message, "interrupted");

  // The connection works again afterwards.
  auto next = connection->prepare("SELECT 1");
  ASSERT_TRUE(next.has_value());
  EXPECT_TRUE(*next->step());
}

}  // namespace
