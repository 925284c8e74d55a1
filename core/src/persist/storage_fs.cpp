#include "persist/storage_fs.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace persist {

thread_local bool SCRATCH_WRITES = false;

namespace {

// A NUL byte would cut the path short at the system call: refuse it instead
// of acting on another path.
bool has_nul(const std::filesystem::path& p) { return p.native().find('\0') != std::string::npos; }

std::unexpected<SysError> nul_path() { return sys_fail(SysKind::InvalidInput, kPathHasNul); }

}  // namespace

std::filesystem::path parent_folder(const std::filesystem::path& path) {
  auto parent = path.parent_path();
  if (parent.empty()) return ".";
  return parent;
}

SysResult<void> StorageFs::write(const std::filesystem::path& path, std::string_view bytes) {
  auto fd = create(path, Create::Truncate, 0666);
  if (!fd) return std::unexpected(fd.error());
  if (auto w = write_all(fd->get(), bytes); !w) return w;
  if (!SCRATCH_WRITES) return force(fd->get());
  return {};
}

SysResult<void> StorageFs::rename(const std::filesystem::path& from, const std::filesystem::path& to) {
  if (auto r = rename_entry(from, to); !r) return r;
  auto dir = open_read(parent_folder(to), true);
  if (!dir) return std::unexpected(dir.error());
  if (!SCRATCH_WRITES) return force(dir->get());
  return {};
}

SysResult<void> StorageFs::sync_parent(const std::filesystem::path& path) {
  auto dir = open_read(parent_folder(path), true);
  if (!dir) return std::unexpected(dir.error());
  return force(dir->get());
}

SysResult<void> StorageFs::write_and_sync(int fd, std::string_view bytes) {
  if (auto w = write_all(fd, bytes); !w) return w;
  return force(fd);
}

SysResult<UniqueFd> RealFs::create(const std::filesystem::path& path, Create how, mode_t mode) {
  if (has_nul(path)) return nul_path();
  int flags = O_WRONLY | O_CREAT | O_CLOEXEC | (how == Create::Exclusive ? O_EXCL : O_TRUNC);
  int fd = ::open(path.c_str(), flags, mode);
  if (fd < 0) return sys_fail_errno();
  return UniqueFd(fd);
}

SysResult<UniqueFd> RealFs::open_read(const std::filesystem::path& path, bool folder) {
  if (has_nul(path)) return nul_path();
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | (folder ? O_DIRECTORY : 0));
  if (fd < 0) return sys_fail_errno();
  return UniqueFd(fd);
}

SysResult<void> RealFs::write_all(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    long n = sys_write(fd, bytes.data(), bytes.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      return sys_fail_errno();
    }
    if (n == 0) return sys_fail(SysKind::Other, "failed to write whole buffer");
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
  return {};
}

SysResult<void> RealFs::force(int fd) {
  while (sys_fsync(fd) != 0) {
    if (errno != EINTR) return sys_fail_errno();
  }
  return {};
}

SysResult<void> RealFs::rename_entry(const std::filesystem::path& from, const std::filesystem::path& to) {
  if (has_nul(from) || has_nul(to)) return nul_path();
  if (::rename(from.c_str(), to.c_str()) != 0) return sys_fail_errno();
  return {};
}

SysResult<void> RealFs::remove(const std::filesystem::path& path) {
  if (has_nul(path)) return nul_path();
  if (::unlink(path.c_str()) != 0) return sys_fail_errno();
  return {};
}

SysResult<void> RealFs::make_folder(const std::filesystem::path& path, mode_t mode) {
  if (has_nul(path)) return nul_path();
  if (::mkdir(path.c_str(), mode) != 0) return sys_fail_errno();
  return {};
}

SysResult<std::vector<std::string>> RealFs::list(const std::filesystem::path& path) {
  if (has_nul(path)) return nul_path();
  DIR* dir = ::opendir(path.c_str());
  if (!dir) return sys_fail_errno();
  std::vector<std::string> names;
  while (true) {
    errno = 0;
    const dirent* e = ::readdir(dir);
    if (!e) break;
    std::string_view name(e->d_name);
    if (name != "." && name != "..") names.emplace_back(name);
  }
  const int err = errno;
  ::closedir(dir);
  if (err != 0) return sys_fail(err);
  return names;
}

int RealFs::sys_fsync(int fd) { return ::fsync(fd); }

long RealFs::sys_write(int fd, const void* data, unsigned long size) { return ::write(fd, data, size); }

StorageFs& real_fs() {
  static RealFs fs;
  return fs;
}

}  // namespace persist
