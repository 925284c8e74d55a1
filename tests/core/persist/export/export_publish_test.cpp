// Publishing exports over real temporary folders: new destinations, an
// existing one keeping its owner, mode, ACL and user extended attributes,
// the refusals that leave the destination untouched, a destination changed
// between the steps, and each failing step's text and leftovers.

#include <gtest/gtest.h>
#include <acl/libacl.h>
#include <fcntl.h>
#include <sys/acl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "core/persist/durable/fault_fs.h"
#include "persist/export_metadata.h"
#include "persist/export_publish.h"
#include "support/temp_folder.h"

namespace {

using test_support::FaultFs;
using test_support::read_file;
using test_support::TempFolder;
using test_support::write_file;

std::string stage_of(const std::filesystem::path& d, int n) {
  return d.native() + ".export-" + std::to_string(::getpid()) + "-" + std::to_string(n);
}

std::string publish_error(const std::filesystem::path& d, std::string_view bytes) {
  auto r = persist::publish_export_file(d, bytes);
  return r ? std::string("published") : r.error();
}

struct stat stat_of(const std::filesystem::path& p) {
  struct stat st {};
  ::lstat(p.c_str(), &st);
  return st;
}

// Installs hooks for one scope of the calling thread.
struct HookScope {
  explicit HookScope(const persist::ExportPublishHooks& h) { persist::EXPORT_PUBLISH_HOOKS = &h; }
  ~HookScope() { persist::EXPORT_PUBLISH_HOOKS = nullptr; }
};

std::string acl_text(const std::filesystem::path& p) {
  acl_t a = acl_get_file(p.c_str(), ACL_TYPE_ACCESS);
  if (!a) return "?";
  char* text = acl_to_any_text(a, nullptr, ',', TEXT_NUMERIC_IDS);
  std::string out = text ? text : "?";
  acl_free(text);
  acl_free(a);
  return out;
}

TEST(ExportPublish, NewDestinationGetsTheBytesAndItsFolderChain) {
  TempFolder t;
  ASSERT_TRUE(t.ok());
  const auto d = t / "a" / "b" / "page.svg";
  for (std::string_view bytes : {std::string_view("<svg/>"), std::string_view()}) {
    std::filesystem::remove(d);
    FaultFs fs;
    auto r = persist::publish_export_file(d, bytes, fs);
    ASSERT_TRUE(r) << r.error();
    EXPECT_EQ(read_file(d), bytes);
    EXPECT_EQ(stat_of(d).st_mode & 07777, 0600u);
    EXPECT_EQ(fs.forced, (std::vector<std::string>{"file " + stage_of(d, 0), "folder " + d.parent_path().native()}));
  }
  EXPECT_EQ(std::filesystem::directory_iterator(d.parent_path())->path(), d);
}

TEST(ExportPublish, LeftoverStagesAreSkippedAndAll128TakenIsRefused) {
  TempFolder t;
  ASSERT_TRUE(t.ok());
  const auto d = t / "out.xml";
  write_file(stage_of(d, 0), "leftover");
  ASSERT_EQ(publish_error(d, "new"), "published");
  EXPECT_EQ(read_file(d), "new");
  EXPECT_EQ(read_file(stage_of(d, 0)), "leftover");

  std::filesystem::remove(d);
  for (int n = 1; n < 128; ++n) write_file(stage_of(d, n), "");
  EXPECT_EQ(publish_error(d, "new"), "could not reserve unique export stage for " + d.native());
  EXPECT_FALSE(std::filesystem::exists(d));
  EXPECT_EQ(t.names().size(), 128u);
}

TEST(ExportPublish, OverwriteKeepsOwnerModeAclAndUserAttributes) {
  TempFolder t;
  ASSERT_TRUE(t.ok());
  const auto d = t / "keys.json";
  write_file(d, "old");
  const bool root = ::geteuid() == 0;
  const mode_t mode = root ? 01664 : 0664;
  ASSERT_EQ(::chmod(d.c_str(), mode), 0);
  if (root) {
    ASSERT_EQ(::chown(d.c_str(), 4321, 8765), 0);
  }

  const std::string binary("\0\x01\xff", 3);
  if (::setxattr(d.c_str(), "user.color", "blue", 4, 0) != 0 ||
      ::setxattr(d.c_str(), "user.bin", binary.data(), binary.size(), 0) != 0)
    GTEST_SKIP() << "no user extended attributes here: " << std::strerror(errno);
  acl_t acl = acl_from_text("u::rw-,u:1234:r--,g::r--,g:99:rw-,m::rw-,o::r--");
  ASSERT_NE(acl, nullptr);
  const int set = acl_set_file(d.c_str(), ACL_TYPE_ACCESS, acl);
  acl_free(acl);
  if (set != 0) GTEST_SKIP() << "no POSIX ACLs here: " << std::strerror(errno);

  const struct stat before = stat_of(d);
  const std::string acl_before = acl_text(d);
  ASSERT_EQ(publish_error(d, "new bytes"), "published");
  const struct stat after = stat_of(d);
  EXPECT_EQ(read_file(d), "new bytes");
  EXPECT_NE(after.st_ino, before.st_ino);
  EXPECT_EQ(after.st_mode & 07777, before.st_mode & 07777);
  EXPECT_EQ(after.st_uid, before.st_uid);
  EXPECT_EQ(after.st_gid, before.st_gid);
  if (root) {
    EXPECT_EQ(after.st_uid, 4321u);
  }
  EXPECT_EQ(acl_text(d), acl_before);
  EXPECT_NE(acl_before.find("user:1234:r--"), std::string::npos) << acl_before;
  char value[8] = {};
  EXPECT_EQ(::getxattr(d.c_str(), "user.color", value, sizeof value), 4);
  EXPECT_EQ(std::string(value, 4), "blue");
  EXPECT_EQ(::getxattr(d.c_str(), "user.bin", value, sizeof value), 3);
  EXPECT_EQ(std::string(value, 3), binary);
  EXPECT_EQ(t.names(), (std::set<std::string>{"keys.json"}));
}

// Each refused destination is left as it was, and no stage is made.
TEST(ExportPublish, RefusedDestinationsAreLeftUntouched) {
  TempFolder t;
  ASSERT_TRUE(t.ok());
  struct Case {
    const char* name;
    void (*make)(const std::filesystem::path&);
    std::string error;  // after the destination's path
  } cases[] = {
      {"link", [](const std::filesystem::path& d) { std::filesystem::create_symlink("elsewhere", d); },
       "refuse symlink export destination "},
      {"folder", [](const std::filesystem::path& d) { std::filesystem::create_directory(d); },
       "refuse non-regular export destination "},
      {"fifo", [](const std::filesystem::path& d) { ::mkfifo(d.c_str(), 0666); },
       "refuse non-regular export destination "},
      {"read-only",
       [](const std::filesystem::path& d) {
         write_file(d, "old");
         ::chmod(d.c_str(), 0444);
       },
       "refuse read-only export destination "},
      {"setuid",
       [](const std::filesystem::path& d) {
         write_file(d, "old");
         ::chmod(d.c_str(), 04755);
       },
       "open export metadata source {}: refuse export destination with setuid or setgid mode"},
      {"setgid",
       [](const std::filesystem::path& d) {
         write_file(d, "old");
         ::chmod(d.c_str(), 02664);
       },
       "open export metadata source {}: refuse export destination with setuid or setgid mode"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const auto d = t / c.name;
    c.make(d);
    const struct stat before = stat_of(d);
    std::string expected = c.error;
    if (auto at = expected.find("{}"); at != std::string::npos) expected.replace(at, 2, d.native());
    else expected += d.native();
    EXPECT_EQ(publish_error(d, "new"), expected);
    const struct stat after = stat_of(d);
    EXPECT_EQ(after.st_ino, before.st_ino);
    EXPECT_EQ(after.st_mode, before.st_mode);
    if (S_ISREG(after.st_mode)) {
      EXPECT_EQ(read_file(d), "old");
    }
  }
  EXPECT_EQ(t.names().size(), std::size(cases));
}

TEST(ExportPublish, DestinationReplacedAfterOpeningFailsBeforeTheRename) {
  TempFolder t;
  ASSERT_TRUE(t.ok());
  const auto d = t / "page.svg";
  write_file(d, "old");
  write_file(t / "intruder", "theirs");
  persist::ExportPublishHooks hooks;
  hooks.before_verify = [&] { std::filesystem::rename(t / "intruder", d); };
  HookScope scope(hooks);
  EXPECT_EQ(publish_error(d, "new"),
            "verify export destination before publish " + stage_of(d, 0) +
                ": export destination changed before publication");
  EXPECT_EQ(read_file(d), "theirs");
  EXPECT_EQ(t.names(), (std::set<std::string>{"page.svg"}));
}

TEST(ExportPublish, DestinationReplacedBeforeOpeningFailsBeforeAnyStage) {
  TempFolder t;
  ASSERT_TRUE(t.ok());
  const auto d = t / "page.svg";
  struct Case {
    const char* name;
    void (*swap)(const std::filesystem::path&);
    std::string error;
  } cases[] = {
      {"file",
       [](const std::filesystem::path& d) {
         // Made beforehand, so that it cannot reuse the old file's inode.
         std::filesystem::rename(d.parent_path() / "intruder", d);
       },
       "export destination changed while opening metadata source"},
      {"link",
       [](const std::filesystem::path& d) {
         std::filesystem::remove(d);
         std::filesystem::create_symlink("elsewhere", d);
       },
       "Too many levels of symbolic links"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::filesystem::remove(d);
    write_file(d, "old");
    write_file(t / "intruder", "theirs");
    persist::ExportPublishHooks hooks;
    hooks.after_inspect = [&] { c.swap(d); };
    HookScope scope(hooks);
    EXPECT_EQ(publish_error(d, "new"), "open export metadata source " + d.native() + ": " + c.error);
    std::filesystem::remove(t / "intruder");
    EXPECT_EQ(t.names(), (std::set<std::string>{"page.svg"}));
  }
}

TEST(ExportPublish, SomethingCreatedAtAnAbsentDestinationIsKeptAndSoIsTheStage) {
  TempFolder t;
  ASSERT_TRUE(t.ok());
  const auto d = t / "page.svg";
  persist::ExportPublishHooks hooks;
  hooks.before_publish = [&] { write_file(d, "theirs"); };
  HookScope scope(hooks);
  EXPECT_EQ(publish_error(d, "ours"), "publish export stage " + stage_of(d, 0) +
                                          ": File exists; retain unverified export stage path after failed "
                                          "no-replace publish");
  EXPECT_EQ(read_file(d), "theirs");
  EXPECT_EQ(read_file(stage_of(d, 0)), "ours");
}

TEST(ExportPublish, PathsWithoutAFileNameAndUnmakeableFoldersAreRefused) {
  TempFolder t;
  ASSERT_TRUE(t.ok());
  for (std::string p : {std::string(), t.path().native() + "/", t.path().native() + "/x/..", std::string("/")})
    EXPECT_EQ(publish_error(p, "x"), "export destination " + p + " has no filename");
  write_file(t / "file", "");
  EXPECT_EQ(publish_error(t / "file" / "out.svg", "x"),
            "create export directory " + (t / "file").native() + ": Not a directory");
  // A NUL byte would shorten the path the system acts on.
  const std::string in_folder = t.path().native() + std::string("/fi\0le/out.svg", 14);
  EXPECT_EQ(publish_error(in_folder, "x"),
            "create export directory " + in_folder.substr(0, in_folder.size() - 8) + ": path contains NUL byte");
  const std::string in_name = t.path().native() + std::string("/file\0.svg", 10);
  EXPECT_EQ(publish_error(in_name, "x"), "inspect export destination " + in_name + ": path contains NUL byte");
  EXPECT_EQ(t.names(), (std::set<std::string>{"file"}));
}

// Runs the publication without privileges: in a child that drops to nobody
// when the tests run as root. The text has the stage names of the process
// that ran it; they are given as those of this one.
std::string publish_unprivileged(const std::filesystem::path& d) {
  if (::geteuid() != 0) return publish_error(d, "x");
  int fds[2];
  if (::pipe(fds) != 0) return "pipe failed";
  const pid_t child = ::fork();
  if (child == 0) {
    ::close(fds[0]);
    std::string out = (::setgid(65534) == 0 && ::setuid(65534) == 0) ? publish_error(d, "x") : "setuid failed";
    const std::string own = ".export-" + std::to_string(::getpid()) + "-";
    for (auto at = out.find(own); at != std::string::npos; at = out.find(own, at + 1))
      out.replace(at, own.size(), ".export-" + std::to_string(::getppid()) + "-");
    (void)!::write(fds[1], out.data(), out.size());
    ::_exit(0);
  }
  ::close(fds[1]);
  std::string out;
  char buf[512];
  for (ssize_t n; (n = ::read(fds[0], buf, sizeof buf)) > 0;) out.append(buf, static_cast<std::size_t>(n));
  ::close(fds[0]);
  int status = 0;
  ::waitpid(child, &status, 0);
  return out;
}

TEST(ExportPublish, ReadOnlyFolderFailsToReserveTheStage) {
  TempFolder t;
  ASSERT_TRUE(t.ok());
  const auto folder = t / "ro";
  std::filesystem::create_directory(folder);
  ASSERT_EQ(::chmod(t.path().c_str(), 0755), 0);
  ASSERT_EQ(::chmod(folder.c_str(), 0555), 0);
  const auto d = folder / "page.svg";
  EXPECT_EQ(publish_unprivileged(d), "reserve export stage " + stage_of(d, 0) + ": Permission denied");
  EXPECT_TRUE(std::filesystem::is_empty(folder));
}

TEST(ExportPublish, FailedFlushesNameTheirStep) {
  TempFolder t;
  ASSERT_TRUE(t.ok());
  const auto d = t / "page.svg";
  write_file(d, "old");
  struct Case {
    const char* name;
    void (*arm)(FaultFs&);
    std::string error;
    std::string content;  // of the destination afterwards
  } cases[] = {
      {"write", [](FaultFs& f) { f.fail_write = ENOSPC; },
       "write export stage " + stage_of(d, 0) + ": No space left on device", "old"},
      {"data", [](FaultFs& f) { f.fail_fsync_file = EIO; },
       "write export stage " + stage_of(d, 0) + ": Input/output error", "old"},
      {"metadata", [](FaultFs& f) { f.fsync_script = {0, EIO}; },
       "preserve export metadata " + stage_of(d, 0) + ": Input/output error", "old"},
      {"rename", [](FaultFs& f) { f.fail_rename = EXDEV; },
       "publish export stage " + stage_of(d, 0) + ": Invalid cross-device link", "old"},
      {"folder", [](FaultFs& f) { f.fail_fsync_folder = EIO; },
       "sync export directory " + t.path().native() + " after publish: Input/output error", "new"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    FaultFs fs;
    c.arm(fs);
    auto r = persist::publish_export_file(d, "new", fs);
    ASSERT_FALSE(r);
    EXPECT_EQ(r.error(), c.error);
    EXPECT_EQ(read_file(d), c.content);
    EXPECT_EQ(t.names(), (std::set<std::string>{"page.svg"}));
    write_file(d, "old");
  }
}

// Exports at the same time in one process take distinct stages; a loser
// finds the destination replaced and removes its stage.
TEST(ExportPublish, ConcurrentExportsTakeDistinctStagesAndLeaveNoneBehind) {
  TempFolder t;
  ASSERT_TRUE(t.ok());
  const auto d = t / "page.svg";
  write_file(d, "old");
  constexpr int kThreads = 8;
  std::vector<std::string> results(kThreads);
  {
    std::vector<std::jthread> threads;
    for (int i = 0; i < kThreads; ++i)
      threads.emplace_back([&, i] { results[i] = publish_error(d, "payload " + std::to_string(i)); });
  }
  std::set<std::string> payloads;
  for (int i = 0; i < kThreads; ++i) {
    payloads.insert("payload " + std::to_string(i));
    const auto& r = results[i];
    EXPECT_TRUE(r == "published" || r.starts_with("verify export destination before publish " + d.native()) ||
                r.starts_with("open export metadata source " + d.native() + ": export destination changed"))
        << r;
  }
  EXPECT_TRUE(payloads.contains(read_file(d)));
  EXPECT_EQ(t.names(), (std::set<std::string>{"page.svg"}));
}

TEST(ExportStageFailure, SaysWhenTheStageCouldNotBeRemoved) {
  TempFolder t;
  ASSERT_TRUE(t.ok());
  const auto stage = t / "s";
  write_file(stage, "");
  const auto eio = persist::SysError::from_errno(EIO);
  EXPECT_EQ(persist::export_stage_failure(stage, "write export stage", eio),
            "write export stage " + stage.native() + ": Input/output error");
  EXPECT_FALSE(std::filesystem::exists(stage));
  EXPECT_EQ(persist::export_stage_failure(stage, "write export stage", eio),
            "write export stage " + stage.native() +
                ": Input/output error; remove owned export stage: No such file or directory");
}

TEST(PrivateStage, IsExactly0600WithoutAclWhateverTheFolderAndUmaskSay) {
  TempFolder t;
  ASSERT_TRUE(t.ok());
  acl_t inherit = acl_from_text("u::rwx,u:1234:rwx,g::rwx,m::rwx,o::rwx");
  ASSERT_NE(inherit, nullptr);
  const int set = acl_set_file(t.path().c_str(), ACL_TYPE_DEFAULT, inherit);
  acl_free(inherit);
  if (set != 0) GTEST_SKIP() << "no default ACLs here: " << std::strerror(errno);
  write_file(t / "plain", "");
  ASSERT_EQ(acl_extended_file((t / "plain").c_str()), 1) << "the folder's ACL is inherited";

  const mode_t old_mask = ::umask(0277);
  auto fd = persist::persist_macos::create_private_stage(t / "stage");
  ::umask(old_mask);
  ASSERT_TRUE(fd) << fd.error().to_string();
  EXPECT_EQ(stat_of(t / "stage").st_mode & 07777, 0600u);
  auto acl = persist::persist_macos::acl_metadata(fd->get());
  ASSERT_TRUE(acl) << acl.error().to_string();
  EXPECT_FALSE(acl->has_value());

  auto again = persist::persist_macos::create_private_stage(t / "stage");
  ASSERT_FALSE(again);
  EXPECT_EQ(again.error().kind, persist::SysKind::AlreadyExists);
  EXPECT_EQ(again.error().to_string(), "File exists");
  auto nul = persist::persist_macos::create_private_stage(std::string("a\0b", 3));
  EXPECT_EQ(nul.error().to_string(), "export stage path contains NUL");
  EXPECT_EQ(nul.error().kind, persist::SysKind::InvalidInput);
}

TEST(ExclusiveRename, NeverReplacesAndRefusesNulBytes) {
  TempFolder t;
  ASSERT_TRUE(t.ok());
  write_file(t / "stage", "ours");
  write_file(t / "dest", "theirs");
  auto r = persist::persist_macos::rename_export_absent(t / "stage", t / "dest");
  ASSERT_FALSE(r);
  EXPECT_EQ(r.error().kind, persist::SysKind::AlreadyExists);
  EXPECT_EQ(read_file(t / "dest"), "theirs");
  EXPECT_EQ(read_file(t / "stage"), "ours");
  ASSERT_TRUE(persist::persist_macos::rename_export_absent(t / "stage", t / "new"));
  EXPECT_EQ(read_file(t / "new"), "ours");

  EXPECT_EQ(persist::persist_macos::rename_export_absent(std::string("s\0", 2), "d").error().to_string(),
            "export stage path contains NUL");
  EXPECT_EQ(persist::persist_macos::rename_export_absent("s", std::string("d\0", 2)).error().to_string(),
            "export destination path contains NUL");
}

TEST(ExportMetadata, ReadsOnlyUserAttributesAndTheExtendedAcl) {
  TempFolder t;
  ASSERT_TRUE(t.ok());
  write_file(t / "f", "");
  const int fd = ::open((t / "f").c_str(), O_RDONLY | O_CLOEXEC);
  ASSERT_GE(fd, 0);
  auto none = persist::persist_macos::acl_metadata(fd);
  ASSERT_TRUE(none);
  EXPECT_FALSE(none->has_value());
  auto empty = persist::persist_macos::xattrs(fd);
  ASSERT_TRUE(empty);
  EXPECT_TRUE(empty->empty());

  if (::fsetxattr(fd, "user.b", "2", 1, 0) != 0 || ::fsetxattr(fd, "user.a", "", 0, 0) != 0) {
    ::close(fd);
    GTEST_SKIP() << "no user extended attributes here";
  }
  acl_t acl = acl_from_text("u::rw-,u:7:r--,g::r--,m::r--,o::---");
  const int set = acl_set_fd(fd, acl);
  acl_free(acl);
  auto attrs = persist::persist_macos::xattrs(fd);
  ASSERT_TRUE(attrs);
  // The ACL is listed as system.posix_acl_access but is not an attribute we copy.
  EXPECT_EQ(*attrs, (persist::persist_macos::XattrMap{{"user.a", ""}, {"user.b", "2"}}));
  if (set == 0) {
    auto bytes = persist::persist_macos::acl_metadata(fd);
    ASSERT_TRUE(bytes);
    ASSERT_TRUE(bytes->has_value());
    acl_t back = acl_copy_int((*bytes)->data());
    ASSERT_NE(back, nullptr);
    char* text = acl_to_any_text(back, nullptr, ',', TEXT_NUMERIC_IDS);
    EXPECT_STREQ(text, "user::rw-,user:7:r--,group::r--,mask::r--,other::---");
    acl_free(text);
    acl_free(back);
  }
  ::close(fd);
}

}  // namespace
