#pragma once
// Raw deflate streams (RFC 1951, no zlib header) for chunk bytes.

#include <cstdint>
#include <expected>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace history {

// Level 6, the level every stored chunk is made at.
std::vector<std::uint8_t> deflate_raw(std::string_view bytes);

// Inflates one complete raw stream, appending to `out`, and refuses to
// produce more than `limit` bytes; the error is the inflater's description.
std::expected<void, std::string> inflate_bounded(std::span<const std::uint8_t> stream, std::uint64_t limit,
                                                 std::string& out);

}  // namespace history
