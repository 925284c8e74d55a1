// Forcing files and folders to stable storage, the storage interface's
// composite operations, scratch writes, sibling names and staging folders,
// all over real temporary folders.

#include <gtest/gtest.h>

#include <cerrno>
#include <string>
#include <thread>

#include "core/persist/durable/fault_fs.h"
#include "persist/durable_write.h"
#include "persist/storage_fs.h"
#include "support/temp_folder.h"

namespace {

using test_support::FaultFs;
using test_support::TempFolder;

TEST(Sidecar, AppendsADotAndTheSuffixInTheSameFolder) {
  EXPECT_EQ(persist::sidecar("/a/Score.qmk", "previous").native(), "/a/Score.qmk.previous");
  EXPECT_EQ(persist::sidecar("Score", "save-intent-ab.json").native(), "Score.save-intent-ab.json");
  EXPECT_EQ(persist::parent_folder("Score").native(), ".");
  EXPECT_EQ(persist::parent_folder("/a/Score").native(), "/a");
}

TEST(ForcedWrites, SyncFileAndFolderForceOnceAndNameTheMissingPath) {
  TempFolder t;
  ASSERT_TRUE(t.ok());
  test_support::write_file(t / "f", "x");
  FaultFs fs;
  ASSERT_TRUE(persist::sync_file(t / "f", fs));
  ASSERT_TRUE(persist::sync_directory(t.path(), fs));
  EXPECT_EQ(fs.forced, (std::vector<std::string>{"file " + (t / "f").native(), "folder " + t.path().native()}));

  EXPECT_EQ(persist::sync_file(t / "gone", fs).error(),
            "sync " + (t / "gone").native() + ": No such file or directory");
  EXPECT_EQ(persist::sync_directory(t / "gone", fs).error(),
            "sync directory " + (t / "gone").native() + ": No such file or directory");
  EXPECT_EQ(persist::sync_directory(t / "f", fs).error(), "sync directory " + (t / "f").native() + ": Not a directory");
}

// A flush interrupted by a signal is repeated; any other failure, EIO above
// all, is reported after one call.
TEST(ForcedWrites, InterruptedFlushIsRepeatedAndAFailedOneIsNot) {
  TempFolder t;
  ASSERT_TRUE(t.ok());
  test_support::write_file(t / "f", "x");
  struct Case {
    std::deque<int> script;
    int calls;
    std::string error;  // empty: success
  } cases[] = {
      {{EINTR, EINTR}, 3, ""},
      {{EIO}, 1, "Input/output error"},
      {{EINTR, EIO, 0}, 2, "Input/output error"},
      {{ENOSPC}, 1, "No space left on device"},
  };
  for (const auto& c : cases) {
    FaultFs fs;
    fs.fsync_script = c.script;
    auto r = persist::sync_file(t / "f", fs);
    EXPECT_EQ(fs.fsync_calls, c.calls);
    if (c.error.empty()) {
      EXPECT_TRUE(r) << r.error();
    } else {
      ASSERT_FALSE(r);
      EXPECT_EQ(r.error(), "sync " + (t / "f").native() + ": " + c.error);
    }
  }
}

TEST(ForcedWrites, ScratchWritesSkipTheFlushButStillOpen) {
  TempFolder t;
  ASSERT_TRUE(t.ok());
  test_support::write_file(t / "f", "x");
  FaultFs fs;
  {
    persist::ScratchWrites scratch;
    EXPECT_TRUE(persist::sync_file(t / "f", fs));
    EXPECT_TRUE(persist::sync_directory(t.path(), fs));
    EXPECT_EQ(persist::sync_file(t / "gone", fs).error(),
              "sync " + (t / "gone").native() + ": No such file or directory");
    EXPECT_TRUE(fs.write(t / "g", "abc"));
    EXPECT_TRUE(fs.rename(t / "g", t / "h"));
    EXPECT_EQ(fs.fsync_calls, 0);
    // These two force whatever the flag says.
    auto fd = fs.create(t / "k", persist::StorageFs::Create::Exclusive, 0600);
    ASSERT_TRUE(fd);
    EXPECT_TRUE(fs.write_and_sync(fd->get(), "k"));
    EXPECT_TRUE(fs.sync_parent(t / "k"));
    EXPECT_EQ(fs.forced_files(), 1);
    EXPECT_EQ(fs.forced_folders(), 1);
  }
  EXPECT_FALSE(persist::SCRATCH_WRITES);
  EXPECT_EQ(test_support::read_file(t / "h"), "abc");
}

TEST(ForcedWrites, ScratchWritesBelongToTheCallingThreadAlone) {
  persist::ScratchWrites scratch;
  bool other = true;
  std::thread([&] { other = persist::SCRATCH_WRITES; }).join();
  EXPECT_TRUE(persist::SCRATCH_WRITES);
  EXPECT_FALSE(other);
}

TEST(StorageFs, WriteAndRenameForceTheFileThenTheTargetFolder) {
  TempFolder t;
  ASSERT_TRUE(t.ok());
  FaultFs fs;
  ASSERT_TRUE(fs.write(t / "a", "first"));
  ASSERT_TRUE(fs.write(t / "a", "new"));  // truncates
  ASSERT_TRUE(fs.rename(t / "a", t / "b"));
  EXPECT_EQ(test_support::read_file(t / "b"), "new");
  EXPECT_EQ(fs.forced, (std::vector<std::string>{"file " + (t / "a").native(), "file " + (t / "a").native(),
                                                 "folder " + t.path().native()}));

  fs.fail_fsync_folder = EIO;
  auto r = fs.rename(t / "b", t / "c");
  ASSERT_FALSE(r);
  EXPECT_EQ(r.error().code, EIO);
  EXPECT_TRUE(std::filesystem::exists(t / "c"));  // the rename itself was done

  EXPECT_EQ(fs.write(t / "no" / "x", "").error().kind, persist::SysKind::NotFound);
  auto nul = fs.write(t.path().native() + std::string("/n\0d", 4), "");
  ASSERT_FALSE(nul);
  EXPECT_EQ(nul.error().to_string(), "path contains NUL byte");
  EXPECT_FALSE(std::filesystem::exists(t / "n"));
}

TEST(StorageFs, SyncParentOfABareNameForcesTheCurrentFolder) {
  FaultFs fs;
  ASSERT_TRUE(fs.sync_parent("just-a-name"));
  EXPECT_EQ(fs.opened, (std::vector<std::string>{"."}));
  EXPECT_EQ(fs.forced_folders(), 1);
}

TEST(StorageFs, ListNamesTheEntriesWithoutDots) {
  TempFolder t;
  ASSERT_TRUE(t.ok());
  test_support::write_file(t / "a", "");
  std::filesystem::create_directory(t / "b");
  auto names = persist::real_fs().list(t.path());
  ASSERT_TRUE(names);
  std::sort(names->begin(), names->end());
  EXPECT_EQ(*names, (std::vector<std::string>{"a", "b"}));
  EXPECT_EQ(persist::real_fs().list(t / "none").error().kind, persist::SysKind::NotFound);
}

TEST(StagingDirectory, TakesTheFirstFreeNameAndGivesUpAfter128) {
  TempFolder t;
  ASSERT_TRUE(t.ok());
  const auto target = t / "Score.qmk";
  const std::string base = target.native() + ".staging-g1";
  auto first = persist::create_staging_directory(target, "g1");
  ASSERT_TRUE(first) << first.error();
  EXPECT_EQ(first->native(), base);
  EXPECT_TRUE(std::filesystem::is_directory(*first));
  auto second = persist::create_staging_directory(target, "g1");
  ASSERT_TRUE(second) << second.error();
  EXPECT_EQ(second->native(), base + "-1");

  for (int n = 2; n <= 127; ++n) std::filesystem::create_directory(base + "-" + std::to_string(n));
  auto none = persist::create_staging_directory(target, "g1");
  ASSERT_FALSE(none);
  EXPECT_EQ(none.error(), "could not reserve a unique package staging directory");
  EXPECT_EQ(t.names().size(), 128u);
}

TEST(StagingDirectory, OtherFailuresNameTheFolderTried) {
  TempFolder t;
  ASSERT_TRUE(t.ok());
  const auto target = t / "missing" / "Score.qmk";
  EXPECT_EQ(persist::create_staging_directory(target, "g").error(),
            "create package staging " + target.native() + ".staging-g: No such file or directory");
  FaultFs fs;
  fs.fail_make_folder = ENOSPC;
  EXPECT_EQ(persist::create_staging_directory(t / "S", "g", fs).error(),
            "create package staging " + (t / "S").native() + ".staging-g: No space left on device");
  EXPECT_TRUE(t.names().empty());
}

}  // namespace
