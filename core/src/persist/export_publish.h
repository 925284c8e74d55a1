#pragma once
// Publishing an exported file at a path the user chose, often over an
// earlier export: the bytes go into a private stage beside the destination,
// which takes over the old file's owner, group, mode, ACL and user extended
// attributes, and replaces it only while the path still names the file that
// was inspected; a destination that was absent is filled only if nothing has
// appeared there meanwhile. Every failure names the step that failed.

#include <expected>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

#include "persist/storage_fs.h"
#include "persist/sys_error.h"

namespace persist {

std::expected<void, std::string> publish_export_file(const std::filesystem::path& destination, std::string_view bytes,
                                                     StorageFs& fs = real_fs());

// Removes the stage, then "{action} {stage}: {error}", with
// "; remove owned export stage: {removal error}" when the removal fails too.
std::string export_stage_failure(const std::filesystem::path& stage, std::string_view action, const SysError& error);

// Test seams between the steps of a publication on the calling thread, so
// that a test can change the destination where another process could.
struct ExportPublishHooks {
  std::function<void()> after_inspect;   // the destination was looked up, not yet opened
  std::function<void()> before_verify;   // metadata copied, identity not yet checked
  std::function<void()> before_publish;  // stage closed, not yet renamed
};
extern thread_local const ExportPublishHooks* EXPORT_PUBLISH_HOOKS;

}  // namespace persist
