#pragma once
// The error of every history operation: a snake_case code and a message.

#include <expected>
#include <ostream>
#include <string>
#include <string_view>
#include <type_traits>

#include "sqlite/error.h"

namespace history {

inline constexpr std::string_view kStorageFailure = "storage_failure";
inline constexpr std::string_view kInvalidHistory = "invalid_history";
inline constexpr std::string_view kHistoryStorageLimit = "history_storage_limit";

struct HistoryFault {
  std::string code;
  std::string message;

  // "{code}: {message}"; the working-store loader reports a failed load with it.
  std::string to_string() const;
  // HistoryFault { code: "...", message: "..." }, texts quoted and escaped.
  std::string debug_string() const;

  friend bool operator==(const HistoryFault&, const HistoryFault&) = default;
  friend std::ostream& operator<<(std::ostream& out, const HistoryFault& fault) { return out << fault.debug_string(); }
};

template <class T>
using Result = std::expected<T, HistoryFault>;

// Stored or in-memory history that breaks a rule; the message names the rule.
std::unexpected<HistoryFault> invalid(std::string message);
// A size limit of the history would be exceeded.
std::unexpected<HistoryFault> fault(std::string message);
// A database call failed: "history SQLite: {library text}".
HistoryFault storage_failure(const sqlite::Error& error);

// Every database call of the history goes through here, so that its failure
// carries one code and one message prefix.
template <class T>
Result<T> sql(sqlite::Result<T>&& result) {
  if (!result) return std::unexpected(storage_failure(result.error()));
  if constexpr (std::is_void_v<T>) return {};
  else return std::move(*result);
}

}  // namespace history
