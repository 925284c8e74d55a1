#include "persist/sys_error.h"

#include <unistd.h>

#include <cstring>

namespace persist {

SysError SysError::from_errno(int err) {
  SysKind kind = SysKind::Other;
  switch (err) {
    case ENOENT: kind = SysKind::NotFound; break;
    case EEXIST: kind = SysKind::AlreadyExists; break;
    case EACCES:
    case EPERM: kind = SysKind::PermissionDenied; break;
    case EINVAL: kind = SysKind::InvalidInput; break;
    default: break;
  }
  return SysError{err, kind, {}};
}

std::string SysError::to_string() const {
  if (!message.empty()) return message;
  return std::strerror(code);
}

void UniqueFd::reset() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
}

}  // namespace persist
