#pragma once
// The original bytes of a retained Finale take.

#include <cstdint>
#include <expected>
#include <string>
#include <vector>

#include "json/value.h"

namespace musx {

std::expected<std::vector<std::uint8_t>, std::string> original_musx(const json::Value& take);

}  // namespace musx
