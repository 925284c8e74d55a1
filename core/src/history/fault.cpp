#include "history/fault.h"

#include <fmt/format.h>

namespace history {

namespace {

// A text as a quoted, escaped literal, for the debug form.
std::string quoted(std::string_view text) {
  std::string out = "\"";
  for (const char c : text) {
    switch (c) {
      case '"': out += "\\\""; break;
      case '\\': out += "\\\\"; break;
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      case '\t': out += "\\t"; break;
      default:
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) out += fmt::format("\\u{{{:x}}}", static_cast<unsigned>(c));
        else out += c;
    }
  }
  out += '"';
  return out;
}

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
