#pragma once
// The file-system operations the package layer writes through. Every write
// is forced to stable storage before the step that depends on it, unless the
// calling thread has turned flushes off (scratch writes). The interface is
// abstract so that tests can record calls or inject faults; the composite
// operations are built from the primitives, so an implementation that fails
// a primitive fails every operation that uses it.

#include <sys/types.h>

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "persist/sys_error.h"

namespace persist {

// Per thread, off by default: while on, the steps that force data to stable
// storage are skipped (sync_parent and write_and_sync excepted). Files and
// folders are still opened, so a missing one still fails.
extern thread_local bool SCRATCH_WRITES;

// Turns scratch writes on for the calling thread; clears them when dropped.
class ScratchWrites {
 public:
  ScratchWrites() { SCRATCH_WRITES = true; }
  ~ScratchWrites() { SCRATCH_WRITES = false; }
  ScratchWrites(const ScratchWrites&) = delete;
  ScratchWrites& operator=(const ScratchWrites&) = delete;
};

// The folder whose entries change when `path` is created, renamed or
// removed: its parent, or "." when it has none.
std::filesystem::path parent_folder(const std::filesystem::path& path);

class StorageFs {
 public:
  virtual ~StorageFs() = default;

  enum class Create : unsigned char {
    Truncate,   // create or truncate
    Exclusive,  // fail with AlreadyExists when the name is taken
  };

  // Primitives. Descriptors are close-on-exec.
  virtual SysResult<UniqueFd> create(const std::filesystem::path& path, Create how, mode_t mode) = 0;
  // Opens for reading; `folder` asks for a directory.
  virtual SysResult<UniqueFd> open_read(const std::filesystem::path& path, bool folder) = 0;
  virtual SysResult<void> write_all(int fd, std::string_view bytes) = 0;
  // A full flush of the file or folder, whatever the scratch flag.
  virtual SysResult<void> force(int fd) = 0;
  // A plain rename that replaces the target; nothing is forced.
  virtual SysResult<void> rename_entry(const std::filesystem::path& from, const std::filesystem::path& to) = 0;
  virtual SysResult<void> remove(const std::filesystem::path& path) = 0;
  virtual SysResult<void> make_folder(const std::filesystem::path& path, mode_t mode) = 0;
  // The entry names of a folder, without "." and "..", in no set order.
  virtual SysResult<std::vector<std::string>> list(const std::filesystem::path& path) = 0;

  // The package layer's operations.
  // Create or truncate (0666 before the umask), write, force unless scratch, close.
  virtual SysResult<void> write(const std::filesystem::path& path, std::string_view bytes);
  // Rename, then force the target's parent folder unless scratch.
  virtual SysResult<void> rename(const std::filesystem::path& from, const std::filesystem::path& to);
  // Force the parent folder of `path`, whatever the scratch flag.
  virtual SysResult<void> sync_parent(const std::filesystem::path& path);
  // Write all bytes to an open file and force it, whatever the scratch flag.
  virtual SysResult<void> write_and_sync(int fd, std::string_view bytes);
};

class RealFs : public StorageFs {
 public:
  SysResult<UniqueFd> create(const std::filesystem::path& path, Create how, mode_t mode) override;
  SysResult<UniqueFd> open_read(const std::filesystem::path& path, bool folder) override;
  SysResult<void> write_all(int fd, std::string_view bytes) override;
  SysResult<void> force(int fd) override;
  SysResult<void> rename_entry(const std::filesystem::path& from, const std::filesystem::path& to) override;
  SysResult<void> remove(const std::filesystem::path& path) override;
  SysResult<void> make_folder(const std::filesystem::path& path, mode_t mode) override;
  SysResult<std::vector<std::string>> list(const std::filesystem::path& path) override;

 protected:
  // The system calls a signal may interrupt, apart so that a test can make
  // them fail. A flush interrupted by a signal is repeated; one that fails
  // with EIO is not (the kernel may already have dropped the dirty pages,
  // and a second call could report success for data that was lost).
  virtual int sys_fsync(int fd);
  virtual long sys_write(int fd, const void* data, unsigned long size);
};

// A process-wide RealFs (it holds no state).
StorageFs& real_fs();

}  // namespace persist
