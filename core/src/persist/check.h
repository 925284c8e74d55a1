#pragma once
// The answer of every document check: success, or the first fault's text.

#include <expected>
#include <string>

namespace persist {

using Check = std::expected<void, std::string>;

}  // namespace persist
