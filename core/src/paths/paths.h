#pragma once
// Where the files that ship with the product (contract schema, acceptance
// fixtures, keysets) are looked for. Nothing is cached: every call looks at
// the environment and the file system afresh, so tests and developers can
// point the core elsewhere at any time.

#include <expected>
#include <filesystem>
#include <optional>
#include <span>
#include <string>

#include "json/error.h"
#include "json/value.h"

namespace paths {

inline constexpr const char* kProductDirVar = "QUILLMARK_PRODUCT_DIR";
inline constexpr const char* kSchemaFileName = "zudadava-contract.schema.json";
inline constexpr const char* kFixturesFileName = "zudadava-acceptance-fixtures.json";
// The application's bundle identifier; tells our Info.plist from any other.
inline constexpr const char* kBundleIdentifier = "com.quillmark.zudadava";
// Returned when no source root can be found: it cannot exist, so every file
// looked up under it fails to open with a text that names the remedy.
inline constexpr const char* kSourceRootNotFound =
    "/quillmark-source-root-not-found(set-QUILLMARK_PRODUCT_DIR-or-run-from-the-checkout)";

// The directory that holds the shipped resource files. Never fails; the
// directory is not checked for existence.
std::filesystem::path product_dir();
// The root of the source tree (it holds "product" and "core/src"), or the
// not-found path above.
std::filesystem::path source_root();
// The "Resources" directory of the application bundle holding the running
// executable, or none.
std::optional<std::filesystem::path> bundle_resources();
// True when the file is an Info.plist naming our bundle identifier.
bool is_quillmark_plist(const std::filesystem::path& path);

std::filesystem::path contract_schema_path();
std::filesystem::path fixtures_path();

// Reads and parses one JSON file: "failed to read {}: {}" (kind NotFound, Io
// or Data) or "invalid JSON {}: {}" (the parse error's kind), without a
// position of its own (the parse error's stands in the message).
std::expected<json::Value, json::Error> load_json(const std::filesystem::path& path);
std::expected<json::Value, json::Error> load_schema_json();
std::expected<json::Value, json::Error> load_fixtures_json();

// The path of the running executable, when it can be had.
std::optional<std::filesystem::path> current_exe();

// The pieces of the searches above, for callers (and tests) that bring
// their own starting points instead of the process's.
std::optional<std::filesystem::path> find_source_root(std::span<const std::filesystem::path> starts);
std::optional<std::filesystem::path> bundle_resources_for(const std::filesystem::path& exe);
// "<exe dir>/../share/quillmark" when it holds the contract schema.
std::optional<std::filesystem::path> install_resources_for(const std::filesystem::path& exe);

}  // namespace paths
