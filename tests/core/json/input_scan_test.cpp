// The byte scanners under the reader, against the obvious byte loops, at
// every length and stop position around the 8- and 16-byte steps.

#include <gtest/gtest.h>

#include <string>

#include "json/input_scan.h"

namespace {

TEST(JsonInputScan, StringStopMatchesAByteLoop) {
  const char stops[] = {'"', '\\', '\x00', '\x1f', '\n'};
  const char plains[] = {'a', ' ', '\x7f', '\x80', '\xff'};
  for (std::size_t len = 0; len <= 40; ++len) {
    for (std::size_t at = 0; at <= len; ++at) {  // at == len: no stop byte
      for (char stop : stops) {
        for (char plain : plains) {
          std::string s(len, 'x');
          for (std::size_t k = 0; k < len; k += 3) s[k] = plain;
          if (at < len) s[at] = stop;
          // The start may be anywhere; scan from an offset too.
          for (std::size_t from : {std::size_t{0}, std::size_t{1}}) {
            if (from > len) continue;
            std::size_t expected = from;
            bool high = false;
            while (expected < len) {
              const auto c = static_cast<unsigned char>(s[expected]);
              if (c < 0x20 || c == '"' || c == '\\') break;
              high |= c >= 0x80;
              ++expected;
            }
            const auto got = json::scan::find_string_stop(s.data(), from, s.size());
            ASSERT_EQ(got.at, expected) << "len " << len << " at " << at << " from " << from;
            ASSERT_EQ(got.non_ascii, high) << "len " << len << " at " << at << " from " << from;
          }
        }
      }
    }
  }
}

TEST(JsonInputScan, ShortIntegers) {
  struct Case {
    std::string_view text;
    std::size_t end;  // 0: left to the full number reader
    std::uint64_t value;
  };
  const Case cases[] = {
      {"0", 1, 0},
      {"7,", 1, 7},
      {"123456789012345678]", 18, 123456789012345678u},
      {"1234567890123456789", 0, 0},  // nineteen digits
      {"01", 0, 0},
      {"00", 0, 0},
      {"1.5", 0, 0},
      {"1e3", 0, 0},
      {"2E3", 0, 0},
      {"x", 0, 0},
      {"", 0, 0},
  };
  for (const auto& c : cases) {
    std::uint64_t v = 99;
    EXPECT_EQ(json::scan::short_integer(c.text.data(), 0, c.text.size(), v), c.end) << c.text;
    if (c.end) EXPECT_EQ(v, c.value) << c.text;
  }
}

}  // namespace
