#include "history_state/hex.h"

namespace history {

namespace {

int digit_value(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

}  // namespace

std::string hex(std::span<const std::uint8_t> bytes) {
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string out(bytes.size() * 2, '0');
  for (std::size_t k = 0; k < bytes.size(); ++k) {
    out[2 * k] = kDigits[bytes[k] >> 4];
    out[2 * k + 1] = kDigits[bytes[k] & 0xf];
  }
  return out;
}

std::optional<Digest32> unhex(std::string_view text) {
  Digest32 bytes{};
  if (text.size() != 2 * bytes.size()) return std::nullopt;
  for (std::size_t k = 0; k < bytes.size(); ++k) {
    const int high = digit_value(text[2 * k]);
    const int low = digit_value(text[2 * k + 1]);
    if (high < 0 || low < 0) return std::nullopt;
    bytes[k] = static_cast<std::uint8_t>(high << 4 | low);
  }
  return bytes;
}

bool is_lower_hex_digest(std::string_view text) {
  if (text.size() != 64) return false;
  for (const char c : text) {
    if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
  }
  return true;
}

}  // namespace history
