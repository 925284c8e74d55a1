// Publishing a 1 MiB export over an existing file (private stage, metadata
// copy and checks, identity check, rename, folder flush) against what a
// plain `cp` + `sync` costs done in-process: write a new file, flush it,
// rename it over the old one. Goal: at most twice the plain way.

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <stdlib.h>
#include <sys/acl.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "persist/export_publish.h"

namespace {

constexpr std::size_t kBytes = 1 << 20;

struct Folder {
  std::filesystem::path path;
  Folder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "qm-bench-XXXXXX").native();
    if (!::mkdtemp(pattern.data())) std::abort();
    path = pattern;
  }
  ~Folder() { std::filesystem::remove_all(path); }
};

std::string payload() {
  std::string bytes(kBytes, '\0');
  for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<char>('a' + i % 26);
  return bytes;
}

void write_plain(const std::filesystem::path& p, const std::string& bytes) {
  int fd = ::open(p.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) std::abort();
  for (std::size_t at = 0; at < bytes.size();) {
    ssize_t n = ::write(fd, bytes.data() + at, bytes.size() - at);
    if (n <= 0) std::abort();
    at += static_cast<std::size_t>(n);
  }
  if (::fsync(fd) != 0) std::abort();
  ::close(fd);
}

void BM_ExportPublishOverExisting(benchmark::State& state) {
  Folder f;
  const auto d = f.path / "page.svg";
  const std::string bytes = payload();
  write_plain(d, bytes);
  if (state.range(0) == 1) {
    // With the metadata an earlier export may carry.
    ::setxattr(d.c_str(), "user.origin", "score", 5, 0);
    if (acl_t a = acl_from_text("u::rw-,u:1234:r--,g::r--,m::r--,o::r--")) {
      acl_set_file(d.c_str(), ACL_TYPE_ACCESS, a);
      acl_free(a);
    }
  }
  for (auto _ : state) {
    if (auto r = persist::publish_export_file(d, bytes); !r) {
      state.SkipWithError(r.error().c_str());
      break;
    }
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * kBytes));
}
BENCHMARK(BM_ExportPublishOverExisting)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_PlainWriteSyncRename(benchmark::State& state) {
  Folder f;
  const auto d = f.path / "page.svg";
  const auto tmp = f.path / "page.svg.tmp";
  const std::string bytes = payload();
  write_plain(d, bytes);
  for (auto _ : state) {
    write_plain(tmp, bytes);
    if (::rename(tmp.c_str(), d.c_str()) != 0) std::abort();
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * kBytes));
}
BENCHMARK(BM_PlainWriteSyncRename)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
