#pragma once
// Stand-in for the undo history's check of a command id whose receipt expired
// into a lifetime tombstone at a checkpoint.

#include <optional>
#include <string>
#include <string_view>

#include "model/document.h"

namespace history {

struct RetryRefusal {
  std::string code;
  std::string message;
};

std::optional<RetryRefusal> expired_retry(const model::Document& document, std::string_view command_id,
                                          std::string_view command_digest);

}  // namespace history
