#include "persist/export_metadata.h"

#include <acl/libacl.h>
#include <fcntl.h>
#include <stdio.h>
#include <sys/acl.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <cerrno>
#include <string_view>
#include <vector>

#include <fmt/format.h>

namespace persist::persist_macos {

namespace {

constexpr std::string_view kCopiedNamespace = "user.";

bool has_nul(const std::filesystem::path& p) { return p.native().find('\0') != std::string::npos; }

bool not_supported(int err) { return err == ENOTSUP || err == EOPNOTSUPP; }

// Frees a libacl object on every path out.
struct AclHandle {
  acl_t acl = nullptr;
  ~AclHandle() {
    if (acl) acl_free(acl);
  }
};

SysResult<void> check_set_id(const struct stat& st) {
  if (st.st_mode & (S_ISUID | S_ISGID))
    return sys_fail(SysKind::PermissionDenied, "refuse export destination with setuid or setgid mode");
  return {};
}

SysResult<void> stage_checks(int fd) {
  // A minimal ACL drops whatever access ACL the folder's default ACL gave the
  // file; a file system without ACLs has nothing to drop.
  AclHandle minimal{acl_from_mode(0600)};
  if (!minimal.acl) return sys_fail_errno();
  if (acl_set_fd(fd, minimal.acl) != 0 && !not_supported(errno)) return sys_fail_errno();
  if (::fchmod(fd, 0600) != 0) return sys_fail_errno();
  struct stat st {};
  if (::fstat(fd, &st) != 0) return sys_fail_errno();
  auto acl = acl_metadata(fd);
  if (!acl) return std::unexpected(acl.error());
  if ((st.st_mode & 0777) != 0600 || acl->has_value())
    return sys_fail(SysKind::Other, "private export stage creation postcondition failed");
  return {};
}

}  // namespace

SysResult<UniqueFd> create_private_stage(const std::filesystem::path& stage) {
  if (has_nul(stage)) return sys_fail(SysKind::InvalidInput, "export stage path contains NUL");
  UniqueFd fd(::open(stage.c_str(), O_CREAT | O_EXCL | O_WRONLY | O_CLOEXEC, 0600));
  if (!fd.valid()) return sys_fail_errno();
  if (auto checked = stage_checks(fd.get()); !checked) {
    // The path may have been swapped since it was made: leave it, say so.
    SysError e = std::move(checked.error());
    e.message = fmt::format(
        "{}; no export bytes were written before retaining unverified stage path {} to avoid removing a path that "
        "may have changed",
        e.to_string(), stage.native());
    return std::unexpected(std::move(e));
  }
  return fd;
}

SysResult<ExistingExport> ExistingExport::open(const std::filesystem::path& path, const struct stat& looked_up) {
  // Non-blocking so that a device or FIFO swapped in since the look-up cannot
  // hold the open; it is refused by the identity check below.
  UniqueFd fd(::open(path.c_str(), O_RDWR | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY | O_NONBLOCK));
  if (!fd.valid()) return sys_fail_errno();
  struct stat st {};
  if (::fstat(fd.get(), &st) != 0) return sys_fail_errno();
  if (!S_ISREG(st.st_mode) || st.st_dev != looked_up.st_dev || st.st_ino != looked_up.st_ino)
    return sys_fail(SysKind::Other, "export destination changed while opening metadata source");
  if (auto c = check_set_id(st); !c) return std::unexpected(c.error());
  return ExistingExport(std::move(fd), st.st_dev, st.st_ino);
}

SysResult<void> ExistingExport::copy_metadata_to(int stage) const {
  auto attrs = xattrs(fd());
  if (!attrs) return std::unexpected(attrs.error());
  for (const auto& [name, value] : *attrs) {
    if (::fsetxattr(stage, name.c_str(), value.data(), value.size(), 0) != 0) return sys_fail_errno();
  }

  struct stat st {};
  if (::fstat(fd(), &st) != 0) return sys_fail_errno();
  if (auto c = check_set_id(st); !c) return c;
  if ((st.st_mode & 0222) == 0) return sys_fail(SysKind::PermissionDenied, "refuse read-only export destination");
  if (::fchown(stage, st.st_uid, st.st_gid) != 0) return sys_fail_errno();
  if (::fchmod(stage, st.st_mode & 01777) != 0) return sys_fail_errno();

  auto source_acl = acl_metadata(fd());
  if (!source_acl) return std::unexpected(source_acl.error());
  if (source_acl->has_value()) {
    AclHandle acl{acl_get_fd(fd())};
    if (!acl.acl) return sys_fail(SysKind::InvalidData, "present FILESEC_ACL has no ACL value");
    if (acl_set_fd(stage, acl.acl) != 0) return sys_fail_errno();
  }

  struct stat staged {};
  if (::fstat(stage, &staged) != 0) return sys_fail_errno();
  if (staged.st_uid != st.st_uid || staged.st_gid != st.st_gid || (staged.st_mode & 01777) != (st.st_mode & 01777))
    return sys_fail(SysKind::Other, "export stage UID, GID, or mode differs after metadata copy");
  auto stage_acl = acl_metadata(stage);
  if (!stage_acl) return std::unexpected(stage_acl.error());
  if (*stage_acl != *source_acl) return sys_fail(SysKind::Other, "export stage ACL differs after metadata copy");
  auto stage_attrs = xattrs(stage);
  if (!stage_attrs) return std::unexpected(stage_attrs.error());
  if (*stage_attrs != *attrs)
    return sys_fail(SysKind::Other, "export stage extended attributes differ after metadata copy");
  return {};
}

SysResult<void> ExistingExport::still_at(const std::filesystem::path& path) const {
  struct stat st {};
  if (::lstat(path.c_str(), &st) != 0) return sys_fail_errno();
  if (!S_ISREG(st.st_mode) || st.st_dev != device_ || st.st_ino != inode_)
    return sys_fail(SysKind::Other, "export destination changed before publication");
  return {};
}

SysResult<void> rename_export_absent(const std::filesystem::path& stage, const std::filesystem::path& destination) {
  if (has_nul(stage)) return sys_fail(SysKind::InvalidInput, "export stage path contains NUL");
  if (has_nul(destination)) return sys_fail(SysKind::InvalidInput, "export destination path contains NUL");
  if (::renameat2(AT_FDCWD, stage.c_str(), AT_FDCWD, destination.c_str(), RENAME_NOREPLACE) == 0) return {};
  if (errno != EINVAL && errno != ENOSYS) return sys_fail_errno();
  // No exclusive rename on this file system: a hard link fails on an
  // existing name just the same.
  if (::link(stage.c_str(), destination.c_str()) != 0) return sys_fail_errno();
  if (::unlink(stage.c_str()) != 0) return sys_fail_errno();
  return {};
}

SysResult<std::optional<std::string>> acl_metadata(int fd) {
  const int extended = acl_extended_fd(fd);
  if (extended < 0) {
    if (not_supported(errno)) return std::nullopt;
    return sys_fail_errno();
  }
  if (extended == 0) return std::nullopt;
  AclHandle acl{acl_get_fd(fd)};
  if (!acl.acl) return sys_fail(SysKind::InvalidData, "present FILESEC_ACL has no ACL value");
  const ssize_t size = acl_size(acl.acl);
  if (size < 0) return sys_fail_errno();
  if (static_cast<std::size_t>(size) > kAclExternalLimit)
    return sys_fail(SysKind::InvalidData, "ACL exceeds export metadata limit");
  std::string bytes(static_cast<std::size_t>(size), '\0');
  if (size == 0) return bytes;
  // libacl answers 0 for a whole copy, other implementations the length;
  // ERANGE means the list outgrew the size just measured.
  const ssize_t written = acl_copy_ext(bytes.data(), acl.acl, size);
  if (written < 0 && errno != ERANGE) return sys_fail_errno();
  if (written < 0 || (written != 0 && written != size))
    return sys_fail(SysKind::InvalidData, "ACL changed while serializing");
  return bytes;
}

SysResult<XattrMap> xattrs(int fd) {
  const ssize_t list_size = ::flistxattr(fd, nullptr, 0);
  if (list_size < 0) {
    if (not_supported(errno)) return XattrMap{};
    return sys_fail_errno();
  }
  if (static_cast<std::size_t>(list_size) > kXattrLimit)
    return sys_fail(SysKind::InvalidData, "xattr list exceeds export metadata limit");
  XattrMap out;
  if (list_size == 0) return out;
  std::vector<char> list(static_cast<std::size_t>(list_size));
  const ssize_t listed = ::flistxattr(fd, list.data(), list.size());
  if (listed < 0 && errno != ERANGE) return sys_fail_errno();
  if (listed != list_size) return sys_fail(SysKind::InvalidData, "xattr list changed while reading");
  if (list.back() != '\0') return sys_fail(SysKind::InvalidData, "malformed xattr name list");

  for (std::size_t at = 0; at < list.size();) {
    const std::string name(list.data() + at);
    if (name.empty()) return sys_fail(SysKind::InvalidData, "malformed xattr name list");
    at += name.size() + 1;
    if (!name.starts_with(kCopiedNamespace)) continue;
    const ssize_t size = ::fgetxattr(fd, name.c_str(), nullptr, 0);
    if (size < 0) return sys_fail_errno();
    if (static_cast<std::size_t>(size) > kXattrLimit)
      return sys_fail(SysKind::InvalidData, "xattr exceeds export metadata limit");
    std::string value(static_cast<std::size_t>(size), '\0');
    const ssize_t got = size == 0 ? 0 : ::fgetxattr(fd, name.c_str(), value.data(), value.size());
    if (got < 0 && errno != ERANGE) return sys_fail_errno();
    if (got != size) return sys_fail(SysKind::InvalidData, "xattr changed while reading");
    if (!out.emplace(name, std::move(value)).second) return sys_fail(SysKind::InvalidData, "duplicate xattr name");
  }
  return out;
}

}  // namespace persist::persist_macos
