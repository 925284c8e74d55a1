#pragma once
// Sibling paths beside a package, the staging directory of a new generation,
// and forcing a file or folder to stable storage. Errors are whole texts
// ("sync {path}: {system error}").

#include <expected>
#include <filesystem>
#include <string>
#include <string_view>

#include "persist/storage_fs.h"

namespace persist {

// The path's text, ".", then the suffix: a name in the same folder.
std::filesystem::path sidecar(const std::filesystem::path& path, std::string_view suffix);

// A new, empty folder T.staging-G, or T.staging-G-n for the first free n up
// to 127 when that name is taken. The parent must exist.
std::expected<std::filesystem::path, std::string> create_staging_directory(const std::filesystem::path& target,
                                                                          std::string_view generation_id,
                                                                          StorageFs& fs = real_fs());

// Opens the file (folder) for reading and forces it to stable storage; with
// scratch writes on, only opens it.
std::expected<void, std::string> sync_file(const std::filesystem::path& path, StorageFs& fs = real_fs());
std::expected<void, std::string> sync_directory(const std::filesystem::path& path, StorageFs& fs = real_fs());

}  // namespace persist
