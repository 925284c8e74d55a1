#pragma once
// The descriptor-level steps of publishing an export over an existing file:
// a private stage (mode 0600, no ACL), the destination's identity and
// metadata (user.* extended attributes, owner, group, mode bits 0o1777, POSIX
// access ACL) copied to the stage and checked, and the exclusive rename for a
// destination that did not exist. Errors keep the system's errno; the ones
// made here carry their own text and kind.

#include <sys/stat.h>
#include <sys/types.h>

#include <cstddef>
#include <filesystem>
#include <map>
#include <optional>
#include <string>

#include "persist/sys_error.h"

namespace persist::persist_macos {

// Larger metadata is refused rather than read into memory.
inline constexpr std::size_t kAclExternalLimit = 1048576;
inline constexpr std::size_t kXattrLimit = 33554432;  // the name list, and each value

// Extended attributes by name. Only the user.* namespace is copied and
// compared: security.* and trusted.* labels are the kernel's business, and
// the ACL (system.posix_acl_*) travels through acl_metadata.
using XattrMap = std::map<std::string, std::string>;

// A new file, write-only, 0600 exactly and without an access ACL whatever
// the folder's default ACL or the umask says. An existing path gives
// AlreadyExists unchanged; a failed check after creation leaves the file in
// place and says so.
SysResult<UniqueFd> create_private_stage(const std::filesystem::path& stage);

class ExistingExport {
 public:
  // Opens the path (read-write, not following a final link) and checks it is
  // the regular file `looked_up` describes, without a set-id bit.
  static SysResult<ExistingExport> open(const std::filesystem::path& path, const struct stat& looked_up);

  SysResult<void> copy_metadata_to(int stage) const;
  // The path still names the file that was opened.
  SysResult<void> still_at(const std::filesystem::path& path) const;

  int fd() const { return fd_.get(); }
  dev_t device() const { return device_; }
  ino_t inode() const { return inode_; }

 private:
  ExistingExport(UniqueFd fd, dev_t device, ino_t inode) : fd_(std::move(fd)), device_(device), inode_(inode) {}

  UniqueFd fd_;
  dev_t device_ = 0;
  ino_t inode_ = 0;
};

// Renames only when nothing is at `destination` (renameat2 with
// RENAME_NOREPLACE; link and unlink on a file system that does not offer it).
SysResult<void> rename_export_absent(const std::filesystem::path& stage, const std::filesystem::path& destination);

// None when the file has no extended access ACL; else its external form.
SysResult<std::optional<std::string>> acl_metadata(int fd);

SysResult<XattrMap> xattrs(int fd);

}  // namespace persist::persist_macos
