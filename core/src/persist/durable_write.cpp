#include "persist/durable_write.h"

#include <fmt/format.h>

namespace persist {

namespace {

constexpr int kStagingAttempts = 128;

std::expected<void, std::string> sync_path(const std::filesystem::path& path, bool folder, StorageFs& fs) {
  auto fail = [&](const SysError& e) {
    return std::unexpected(folder ? fmt::format("sync directory {}: {}", path.native(), e.to_string())
                                  : fmt::format("sync {}: {}", path.native(), e.to_string()));
  };
  auto fd = fs.open_read(path, folder);
  if (!fd) return fail(fd.error());
  if (SCRATCH_WRITES) return {};
  if (auto r = fs.force(fd->get()); !r) return fail(r.error());
  return {};
}

}  // namespace

std::filesystem::path sidecar(const std::filesystem::path& path, std::string_view suffix) {
  std::string text = path.native();
  text += '.';
  text += suffix;
  return text;
}

std::expected<std::filesystem::path, std::string> create_staging_directory(const std::filesystem::path& target,
                                                                          std::string_view generation_id,
                                                                          StorageFs& fs) {
  const std::string base = sidecar(target, fmt::format("staging-{}", generation_id)).native();
  for (int n = 0; n < kStagingAttempts; ++n) {
    std::filesystem::path tried = n == 0 ? base : fmt::format("{}-{}", base, n);
    auto made = fs.make_folder(tried, 0777);
    if (made) return tried;
    if (made.error().kind == SysKind::AlreadyExists) continue;
    return std::unexpected(fmt::format("create package staging {}: {}", tried.native(), made.error().to_string()));
  }
  return std::unexpected(std::string("could not reserve a unique package staging directory"));
}

std::expected<void, std::string> sync_file(const std::filesystem::path& path, StorageFs& fs) {
  return sync_path(path, false, fs);
}

std::expected<void, std::string> sync_directory(const std::filesystem::path& path, StorageFs& fs) {
  return sync_path(path, true, fs);
}

}  // namespace persist
