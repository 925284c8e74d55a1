#pragma once
// The output name that a delivery chose for a command, kept in the working
// store until the command's commit, so that a retry reuses the name.

#include <expected>
#include <optional>
#include <string>
#include <string_view>

namespace persist {

// Records (or replaces) the name for `command_id`, creating the store and its
// export_intents table when missing.
std::expected<void, std::string> record_export_intent(std::string_view store_path, std::string_view command_id,
                                                      std::string_view package);

// The recorded name, or none when the store, the table or the row is missing.
std::expected<std::optional<std::string>, std::string> export_intent(std::string_view store_path,
                                                                     std::string_view command_id);

}  // namespace persist
