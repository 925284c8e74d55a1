#include "history_state/fault.h"

#include <fmt/format.h>

#include "json/error.h"

namespace history {

namespace {

// The debug form's established spelling: NUL as \u{0}, C1 controls as they are.
std::string quoted(std::string_view text) { return json::quoted(text, {.short_nul = false, .c1_controls = false}); }

}  // namespace

std::string HistoryFault::to_string() const { return fmt::format("{}: {}", code, message); }

std::string HistoryFault::debug_string() const {
  return fmt::format("HistoryFault {{ code: {}, message: {} }}", quoted(code), quoted(message));
}

std::unexpected<HistoryFault> invalid(std::string message) {
  return std::unexpected(HistoryFault{std::string(kInvalidHistory), std::move(message)});
}

std::unexpected<HistoryFault> fault(std::string message) {
  return std::unexpected(HistoryFault{std::string(kHistoryStorageLimit), std::move(message)});
}

HistoryFault storage_failure(const sqlite::Error& error) {
  return HistoryFault{std::string(kStorageFailure), fmt::format("history SQLite: {}", error.message)};
}

}  // namespace history
