#pragma once
// The real file system with a record of what was forced and opened, and
// system calls that can be made to fail with a chosen errno: the flush by a
// script of results (EINTR, EIO, ...) or for every file or folder, the write,
// the rename and the folder creation.

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <deque>
#include <filesystem>
#include <string>
#include <vector>

#include "persist/storage_fs.h"

namespace test_support {

class FaultFs : public persist::RealFs {
 public:
  // Results of the next flushes, in order; 0 runs the real call.
  std::deque<int> fsync_script;
  int fail_fsync_file = 0;
  int fail_fsync_folder = 0;
  int fail_write = 0;
  int fail_rename = 0;
  int fail_make_folder = 0;

  int fsync_calls = 0;
  std::vector<std::string> forced;  // "file <path>" / "folder <path>" for every flush that ran
  std::vector<std::string> opened;  // paths given to open_read

  persist::SysResult<persist::UniqueFd> open_read(const std::filesystem::path& path, bool folder) override {
    opened.push_back(path.native());
    return RealFs::open_read(path, folder);
  }
  persist::SysResult<void> rename_entry(const std::filesystem::path& from, const std::filesystem::path& to) override {
    if (fail_rename) return persist::sys_fail(fail_rename);
    return RealFs::rename_entry(from, to);
  }
  persist::SysResult<void> make_folder(const std::filesystem::path& path, mode_t mode) override {
    if (fail_make_folder) return persist::sys_fail(fail_make_folder);
    return RealFs::make_folder(path, mode);
  }

  int forced_folders() const { return count("folder "); }
  int forced_files() const { return count("file "); }

 protected:
  int sys_fsync(int fd) override {
    ++fsync_calls;
    if (!fsync_script.empty()) {
      const int e = fsync_script.front();
      fsync_script.pop_front();
      if (e != 0) {
        errno = e;
        return -1;
      }
    }
    struct stat st {};
    ::fstat(fd, &st);
    const bool folder = S_ISDIR(st.st_mode);
    if (int e = folder ? fail_fsync_folder : fail_fsync_file) {
      errno = e;
      return -1;
    }
    const int r = ::fsync(fd);
    if (r == 0) forced.push_back((folder ? "folder " : "file ") + fd_path(fd));
    return r;
  }
  long sys_write(int fd, const void* data, unsigned long size) override {
    if (fail_write) {
      errno = fail_write;
      return -1;
    }
    return RealFs::sys_write(fd, data, size);
  }

 private:
  static std::string fd_path(int fd) {
    std::error_code ec;
    auto p = std::filesystem::read_symlink("/proc/self/fd/" + std::to_string(fd), ec);
    return ec ? std::string("?") : p.native();
  }
  int count(std::string_view prefix) const {
    int n = 0;
    for (const auto& f : forced) n += f.starts_with(prefix) ? 1 : 0;
    return n;
  }
};

}  // namespace test_support
