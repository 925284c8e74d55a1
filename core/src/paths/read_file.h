#pragma once
// Whole-file reads with the operating system's description of a failure.

#include <sys/stat.h>

#include <expected>
#include <filesystem>
#include <string>

#include "json/error.h"

namespace paths {

// The file's bytes, which must be UTF-8; else the description of the fault
// (the operating system's text, or that the bytes are not UTF-8) with its
// kind: NotFound, Io, or Data for bytes that are not UTF-8.
std::expected<std::string, json::Error> read_text_file(const std::filesystem::path& path);

// The same, also giving the status read from the open file.
std::expected<std::string, json::Error> read_text_file(const std::filesystem::path& path, struct stat& status);

}  // namespace paths
