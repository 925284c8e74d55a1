#include "paths/read_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "json/utf8.h"

namespace paths {

namespace {

std::unexpected<json::Error> os_error(int err) {
  return std::unexpected(
      json::Error{std::strerror(err), 0, 0, err == ENOENT ? json::ErrorKind::NotFound : json::ErrorKind::Io});
}

struct Fd {
  int fd;
  ~Fd() {
    if (fd >= 0) ::close(fd);
  }
};

}  // namespace

std::expected<std::string, json::Error> read_text_file(const std::filesystem::path& path, struct stat& status) {
  Fd f{::open(path.c_str(), O_RDONLY | O_CLOEXEC)};
  if (f.fd < 0) return os_error(errno);
  if (::fstat(f.fd, &status) != 0) return os_error(errno);
  std::string out;
  if (status.st_size > 0) out.reserve(static_cast<std::size_t>(status.st_size));
  char buf[65536];
  while (true) {
    ssize_t n = ::read(f.fd, buf, sizeof buf);
    if (n < 0) {
      if (errno == EINTR) continue;
      return os_error(errno);
    }
    if (n == 0) break;
    out.append(buf, static_cast<std::size_t>(n));
  }
  if (!json::is_valid_utf8(out)) return json::fail("stream did not contain valid UTF-8");
  return out;
}

std::expected<std::string, json::Error> read_text_file(const std::filesystem::path& path) {
  struct stat status {};
  return read_text_file(path, status);
}

}  // namespace paths
