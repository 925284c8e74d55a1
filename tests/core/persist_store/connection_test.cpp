// Opening working stores: folders, stale journals, names that look like URIs,
// files that are no store, and the export intents kept beside commits.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "model/document.h"
#include "persist_store/connection.h"
#include "persist_store/export_intents.h"
#include "persist_store/working_store.h"
#include "sqlite/uri_filename.h"
#include "store_fixture.h"

namespace {

namespace fs = std::filesystem;

void write_file(const fs::path& path, std::string_view bytes) {
  std::ofstream out(path, std::ios::binary);
  out << bytes;
}

// Runs with the temporary folder as the working directory.
class InFolder {
 public:
  explicit InFolder(const fs::path& folder) : previous_(fs::current_path()) { fs::current_path(folder); }
  ~InFolder() { fs::current_path(previous_); }

 private:
  fs::path previous_;
};

TEST(WorkingStoreOpen, CreatesMissingParentFoldersAndRemovesJournalsOfAMissingDatabase) {
  TempDatabase folder;
  const std::string path = folder.path("a/b/store.sqlite");
  fs::create_directories(fs::path(path).parent_path());
  for (const char* suffix : {"-wal", "-shm", "-journal"}) write_file(path + suffix, "stale");
  auto connection = persist::open_working_store_connection(path);
  ASSERT_TRUE(connection) << connection.error();
  EXPECT_FALSE(fs::exists(path + "-journal"));
  // The WAL and index files now are the new database's own.
  EXPECT_EQ(store_fixture::count(*connection, "SELECT count(*) FROM sqlite_master WHERE name='command_receipts'"), 1);
}

TEST(WorkingStoreOpen, JournalsBesideAnExistingDatabaseAreKept) {
  TempDatabase folder;
  const std::string path = folder.path();
  { ASSERT_TRUE(persist::open_working_store_connection(path)); }
  write_file(path + "-journal", "");
  ASSERT_TRUE(persist::open_working_store_connection(path));
  EXPECT_TRUE(fs::exists(path + "-journal"));
}

TEST(WorkingStoreOpen, RemovingStaleJournalsSkipsMissingFilesAndStopsAtTheFirstFailure) {
  TempDatabase folder;
  const std::string path = folder.path();
  EXPECT_TRUE(persist::remove_stale_wal(path));  // none there
  write_file(path + "-wal", "x");
  fs::create_directories(path + "-shm/inside");  // cannot be unlinked
  write_file(path + "-journal", "x");
  auto removed = persist::remove_stale_wal(path);
  ASSERT_FALSE(removed);
  EXPECT_FALSE(fs::exists(path + "-wal"));
  EXPECT_TRUE(fs::exists(path + "-journal"));
}

struct BadStore {
  const char* name;
  void (*make)(const std::string& path);
  const char* message;
};

TEST(WorkingStoreOpen, StoresThatCannotBeOpenedSayWhichStepFailed) {
  const std::vector<BadStore> cases{
      {"not SQLite", [](const std::string& path) { write_file(path, std::string(4096, 'x')); },
       "initialize working store: file is not a database"},
      {"a folder", [](const std::string& path) { fs::create_directories(path); },
       "open working store: unable to open database file"},
      {"parent is a file",
       [](const std::string& path) { write_file(fs::path(path).parent_path().parent_path(), "file"); }, nullptr},
  };
  for (const BadStore& c : cases) {
    TempDatabase folder;
    const std::string path = folder.path(std::string("x/") + c.name + "/store.sqlite");
    if (std::string_view(c.name) != "parent is a file") fs::create_directories(fs::path(path).parent_path());
    c.make(path);
    auto opened = persist::open_working_store_connection(path);
    ASSERT_FALSE(opened) << c.name;
    if (c.message) EXPECT_EQ(opened.error(), c.message) << c.name;
    else EXPECT_TRUE(opened.error().starts_with("create working store: ")) << opened.error();
  }
}

TEST(WorkingStoreOpen, ATruncatedStoreFailsItsCommitAndStaysAsItWas) {
  TempDatabase folder;
  const std::string path = folder.path();
  {
    auto connection = persist::open_working_store_connection(path);
    ASSERT_TRUE(connection);
    ASSERT_TRUE(connection->execute_batch("CREATE TABLE filler (x BLOB); INSERT INTO filler VALUES (zeroblob(100000));"
                                          "PRAGMA wal_checkpoint(TRUNCATE);"));
  }
  const auto size = fs::file_size(path);
  fs::resize_file(path, size / 2);
  auto connection = persist::open_working_store_connection(path);
  if (!connection) {
    EXPECT_TRUE(connection.error().starts_with("initialize working store: ")) << connection.error();
    return;
  }
  const std::string text = store_fixture::wrapped("1");
  auto written = persist::write_working_store(*connection, model::Document{}, persist::RowText::text(text),
                                              std::nullopt, std::nullopt);
  ASSERT_FALSE(written);
  EXPECT_NE(written.error().find("malformed"), std::string::npos) << written.error();
  EXPECT_FALSE(connection->in_transaction());
}

TEST(WorkingStoreOpen, ANameThatLooksLikeAUriOpensAFile) {
  TempDatabase folder;
  InFolder here(folder.path(""));
  for (const char* name : {"file:store.sqlite?mode=memory", "file:x.sqlite", ":memory:"}) {
    {
      auto connection = persist::open_working_store_connection(name);
      ASSERT_TRUE(connection) << connection.error();
    }
    EXPECT_TRUE(fs::is_regular_file(name)) << name;
    ASSERT_TRUE(persist::record_export_intent(name, "c1", "out.pdf"));
    auto found = persist::export_intent(name, "c1");
    ASSERT_TRUE(found) << found.error();
    EXPECT_EQ(*found, "out.pdf") << name;
  }
  EXPECT_EQ(persist::open_working_store_connection("").error(), "open working store: no path given");
  EXPECT_EQ(persist::record_export_intent("", "c1", "p").error(), "open working store: no path given");
  EXPECT_EQ(persist::export_intent("", "c1").value(), std::nullopt);
  EXPECT_EQ(sqlite::plain_file_name("file:a"), "./file:a");
  EXPECT_EQ(sqlite::plain_file_name("/abs/file:a"), "/abs/file:a");
  EXPECT_EQ(sqlite::plain_file_name(""), "./");
  EXPECT_EQ(sqlite::plain_file_name("store.sqlite"), "store.sqlite");
}

TEST(ExportIntents, ALaterRecordReplacesAndMissingStoresTablesAndRowsAnswerNone) {
  TempDatabase folder;
  const std::string path = folder.path();
  auto none = persist::export_intent(path, "c1");
  ASSERT_TRUE(none);
  EXPECT_EQ(*none, std::nullopt);
  EXPECT_FALSE(fs::exists(path));  // looking up creates nothing

  ASSERT_TRUE(persist::open_working_store_connection(path));
  none = persist::export_intent(path, "c1");
  ASSERT_TRUE(none) << none.error();
  EXPECT_EQ(*none, std::nullopt);  // no table

  ASSERT_TRUE(persist::record_export_intent(path, "c1", "first.pdf"));
  ASSERT_TRUE(persist::record_export_intent(path, "c1", "second.pdf"));
  ASSERT_TRUE(persist::record_export_intent(path, "c'); DROP TABLE export_intents; --", "odd.pdf"));
  EXPECT_EQ(persist::export_intent(path, "c1").value(), "second.pdf");
  EXPECT_EQ(persist::export_intent(path, "c2").value(), std::nullopt);
  EXPECT_EQ(persist::export_intent(path, "c'); DROP TABLE export_intents; --").value(), "odd.pdf");
}

TEST(ExportIntents, AFileThatIsNoStoreGivesTheStepsMessages) {
  TempDatabase folder;
  const std::string path = folder.path();
  write_file(path, std::string(4096, 'x'));
  auto looked = persist::export_intent(path, "c1");
  ASSERT_FALSE(looked);
  EXPECT_EQ(looked.error(), "read export intents: file is not a database");
  auto recorded = persist::record_export_intent(path, "c1", "p");
  ASSERT_FALSE(recorded);
  EXPECT_EQ(recorded.error(), "initialize export intents: file is not a database");
}

}  // namespace
