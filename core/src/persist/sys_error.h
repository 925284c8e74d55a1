#pragma once
// A failure of the operating system, or one we report in its place, with the
// few kinds the callers tell apart. The text is the system's own description
// (strerror) unless the error was made here with a text of its own.

#include <cerrno>
#include <cstdint>
#include <expected>
#include <string>
#include <utility>

namespace persist {

enum class SysKind : std::uint8_t {
  NotFound,
  AlreadyExists,
  PermissionDenied,
  InvalidInput,
  InvalidData,
  Other,
};

struct SysError {
  int code = 0;          // errno, or 0 for an error made here
  SysKind kind = SysKind::Other;
  std::string message;   // empty for a plain errno

  static SysError from_errno(int err);
  static SysError made(SysKind kind, std::string message) { return SysError{0, kind, std::move(message)}; }
  std::string to_string() const;
};

// The text of a path refused for holding a NUL byte.
inline constexpr const char* kPathHasNul = "path contains NUL byte";

template <class T>
using SysResult = std::expected<T, SysError>;

inline std::unexpected<SysError> sys_fail(int err) { return std::unexpected(SysError::from_errno(err)); }
inline std::unexpected<SysError> sys_fail_errno() { return sys_fail(errno); }
inline std::unexpected<SysError> sys_fail(SysKind kind, std::string message) {
  return std::unexpected(SysError::made(kind, std::move(message)));
}

// An owned descriptor, closed when dropped.
class UniqueFd {
 public:
  UniqueFd() = default;
  explicit UniqueFd(int fd) : fd_(fd) {}
  UniqueFd(UniqueFd&& o) noexcept : fd_(std::exchange(o.fd_, -1)) {}
  UniqueFd& operator=(UniqueFd&& o) noexcept {
    if (this != &o) {
      reset();
      fd_ = std::exchange(o.fd_, -1);
    }
    return *this;
  }
  UniqueFd(const UniqueFd&) = delete;
  UniqueFd& operator=(const UniqueFd&) = delete;
  ~UniqueFd() { reset(); }

  int get() const { return fd_; }
  bool valid() const { return fd_ >= 0; }
  int release() { return std::exchange(fd_, -1); }
  void reset();

 private:
  int fd_ = -1;
};

}  // namespace persist
