#include "persist/export_publish.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <optional>
#include <system_error>

#include <fmt/format.h>

#include "persist/export_metadata.h"

namespace persist {

thread_local const ExportPublishHooks* EXPORT_PUBLISH_HOOKS = nullptr;

namespace {

constexpr int kStageAttempts = 128;

void run_hook(std::function<void()> ExportPublishHooks::*which) {
  if (EXPORT_PUBLISH_HOOKS && EXPORT_PUBLISH_HOOKS->*which) (EXPORT_PUBLISH_HOOKS->*which)();
}

bool has_file_name(const std::filesystem::path& p) {
  const auto name = p.filename();
  return !name.empty() && name != "." && name != "..";
}

}  // namespace

std::string export_stage_failure(const std::filesystem::path& stage, std::string_view action, const SysError& error) {
  if (::unlink(stage.c_str()) != 0) {
    const SysError removal = SysError::from_errno(errno);
    return fmt::format("{} {}: {}; remove owned export stage: {}", action, stage.native(), error.to_string(),
                       removal.to_string());
  }
  return fmt::format("{} {}: {}", action, stage.native(), error.to_string());
}

std::expected<void, std::string> publish_export_file(const std::filesystem::path& destination, std::string_view bytes,
                                                     StorageFs& fs) {
  using persist_macos::ExistingExport;
  if (!has_file_name(destination))
    return std::unexpected(fmt::format("export destination {} has no filename", destination.native()));
  const std::filesystem::path folder = parent_folder(destination);

  // A NUL byte would make the system calls below act on a shorter path.
  if (folder.native().find('\0') != std::string::npos)
    return std::unexpected(fmt::format("create export directory {}: {}", folder.native(), kPathHasNul));
  if (destination.native().find('\0') != std::string::npos)
    return std::unexpected(fmt::format("inspect export destination {}: {}", destination.native(), kPathHasNul));

  std::error_code ec;
  std::filesystem::create_directories(folder, ec);
  if (ec) return std::unexpected(fmt::format("create export directory {}: {}", folder.native(), ec.message()));

  std::optional<ExistingExport> existing;
  struct stat looked_up {};
  if (::lstat(destination.c_str(), &looked_up) != 0) {
    if (errno != ENOENT)
      return std::unexpected(fmt::format("inspect export destination {}: {}", destination.native(),
                                         SysError::from_errno(errno).to_string()));
  } else {
    if (S_ISLNK(looked_up.st_mode))
      return std::unexpected(fmt::format("refuse symlink export destination {}", destination.native()));
    if (!S_ISREG(looked_up.st_mode))
      return std::unexpected(fmt::format("refuse non-regular export destination {}", destination.native()));
    if ((looked_up.st_mode & 0222) == 0)
      return std::unexpected(fmt::format("refuse read-only export destination {}", destination.native()));
    run_hook(&ExportPublishHooks::after_inspect);
    auto opened = ExistingExport::open(destination, looked_up);
    if (!opened)
      return std::unexpected(
          fmt::format("open export metadata source {}: {}", destination.native(), opened.error().to_string()));
    existing.emplace(std::move(*opened));
  }

  const std::string stage_prefix = fmt::format("{}.export-{}-", destination.native(), ::getpid());
  std::filesystem::path stage;
  UniqueFd stage_fd;
  for (int n = 0; n < kStageAttempts && !stage_fd.valid(); ++n) {
    stage = fmt::format("{}{}", stage_prefix, n);
    auto made = persist_macos::create_private_stage(stage);
    if (made) {
      stage_fd = std::move(*made);
    } else if (made.error().kind != SysKind::AlreadyExists) {
      return std::unexpected(fmt::format("reserve export stage {}: {}", stage.native(), made.error().to_string()));
    }
  }
  if (!stage_fd.valid())
    return std::unexpected(fmt::format("could not reserve unique export stage for {}", destination.native()));

  if (auto w = fs.write_and_sync(stage_fd.get(), bytes); !w) {
    stage_fd.reset();
    return std::unexpected(export_stage_failure(stage, "write export stage", w.error()));
  }
  if (existing) {
    auto copied = existing->copy_metadata_to(stage_fd.get());
    if (copied) copied = fs.force(stage_fd.get());
    if (!copied) {
      stage_fd.reset();
      return std::unexpected(export_stage_failure(stage, "preserve export metadata", copied.error()));
    }
    run_hook(&ExportPublishHooks::before_verify);
    if (auto same = existing->still_at(destination); !same) {
      stage_fd.reset();
      return std::unexpected(export_stage_failure(stage, "verify export destination before publish", same.error()));
    }
  }
  stage_fd.reset();
  run_hook(&ExportPublishHooks::before_publish);

  if (existing) {
    if (auto r = fs.rename_entry(stage, destination); !r)
      return std::unexpected(export_stage_failure(stage, "publish export stage", r.error()));
  } else if (auto r = persist_macos::rename_export_absent(stage, destination); !r) {
    // Whatever appeared at the destination is not ours to touch, and the
    // stage holds the only copy of the new bytes.
    return std::unexpected(
        fmt::format("publish export stage {}: {}; retain unverified export stage path after failed no-replace publish",
                    stage.native(), r.error().to_string()));
  }
  if (auto s = fs.sync_parent(destination); !s)
    return std::unexpected(
        fmt::format("sync export directory {} after publish: {}", folder.native(), s.error().to_string()));
  return {};
}

}  // namespace persist
