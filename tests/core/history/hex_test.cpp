// Digest texts: lower-case hexadecimal out, either case in, exactly 64 digits.

#include <gtest/gtest.h>

#include <string>

#include "history_state/hex.h"

namespace {

TEST(Hex, SpellsTwoLowerCaseDigitsPerByte) {
  history::Digest32 bytes{};
  for (std::size_t k = 0; k < bytes.size(); ++k) bytes[k] = static_cast<std::uint8_t>(k * 8 + 7);
  const std::string text = history::hex(bytes);
  EXPECT_EQ(text.size(), 64u);
  EXPECT_EQ(text.substr(0, 8), "070f171f");
  EXPECT_EQ(text.substr(56), "e7eff7ff");
  EXPECT_EQ(history::unhex(text), bytes);
  const std::uint8_t edge[] = {0x00, 0xff, 0xa0};
  EXPECT_EQ(history::hex(edge), "00ffa0");
  EXPECT_EQ(history::hex({}), "");
}

TEST(Hex, UnhexTakesExactly64HexadecimalDigits) {
  const std::string good(64, 'a');
  const struct {
    std::string text;
    bool accepted;
  } cases[] = {
      {good, true},
      {std::string(32, 'F') + std::string(32, '0'), true},  // upper case too
      {std::string(63, 'a'), false},
      {std::string(65, 'a'), false},
      {"", false},
      {std::string(62, 'a') + "g0", false},
      {std::string(62, 'a') + " 0", false},
      {std::string(62, 'a') + "0x", false},
      {std::string(62, 'a') + std::string("\0" "0", 2), false},
  };
  for (const auto& c : cases) EXPECT_EQ(history::unhex(c.text).has_value(), c.accepted) << c.text;
  EXPECT_EQ((*history::unhex(std::string(2, 'F') + std::string(62, '0')))[0], 0xff);
}

TEST(Hex, StoredDigestTextsAreLowerCaseOnly) {
  EXPECT_TRUE(history::is_lower_hex_digest(std::string(64, 'f')));
  EXPECT_FALSE(history::is_lower_hex_digest(std::string(64, 'F')));
  EXPECT_FALSE(history::is_lower_hex_digest(std::string(63, 'f')));
  EXPECT_FALSE(history::is_lower_hex_digest(std::string(63, 'f') + "g"));
}

}  // namespace
