#pragma once
// Export intents: the output name a delivery chose, recorded under its
// command id before publishing so that a retry of the same command reuses
// the name. The rows live in the working store's export_intents table; the
// working store provides these two functions beside its other tables.

#include <expected>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace persist {

// INSERT OR REPLACE: a later record for the same command id wins.
// "open working store: {}", "initialize export intents: {}", "record export intent: {}".
std::expected<void, std::string> record_export_intent(const std::filesystem::path& working_store,
                                                      std::string_view command_id, std::string_view package);

// None when the store does not exist, has no export_intents table or no row
// for the command. "open working store: {}", "read export intents: {}",
// "read export intent: {}".
std::expected<std::optional<std::string>, std::string> export_intent(const std::filesystem::path& working_store,
                                                                     std::string_view command_id);

}  // namespace persist
