#pragma once
// The user's house-style store: one JSON array of style records in a file
// outside any score, which seeds every new document. Only reading is here.

#include <expected>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "model/styles.h"

namespace style_store {

// The store file, or why there is none.
std::expected<std::filesystem::path, std::string> store_path();

// Every stored record in file order; a missing file is an empty store.
std::expected<std::vector<model::StyleRecord>, std::string> read_store();

// The stored records, or none when the store cannot be read; the failure is
// written to standard error as one line.
std::vector<model::StyleRecord> records();

// Sets (or, given nothing, clears) this thread's own store directory.
void set_store_dir_for_test(std::optional<std::filesystem::path> dir);

}  // namespace style_store
