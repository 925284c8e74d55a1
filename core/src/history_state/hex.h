#pragma once
// Digests as lower-case hexadecimal text and back.

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace history {

using Digest32 = std::array<std::uint8_t, 32>;

// Two lower-case digits per byte.
std::string hex(std::span<const std::uint8_t> bytes);

// The 32 bytes that a text of exactly 64 hexadecimal digits spells (either
// case); nothing for any other text.
std::optional<Digest32> unhex(std::string_view text);

// Exactly 64 characters of 0-9 and a-f: the form of every stored digest text.
bool is_lower_hex_digest(std::string_view text);

}  // namespace history
