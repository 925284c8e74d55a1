// The compact text sink copies plain text and keys in one step and hands any
// text that needs escaping to the engine: both roads must give the engine's
// bytes, at every length and with the escaped byte at every position.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "json/writer.h"
#include "records/sink.h"

namespace {

std::string engine(std::string_view s) {
  std::string out;
  json::write_string(out, s);
  return out;
}

TEST(TextSink, StringsMatchTheEngineAtEveryLengthAndPosition) {
  const char specials[] = {'"', '\\', '\n', '\x01', '\x1f', '\x7f', '/'};
  for (std::size_t len = 0; len <= 40; ++len) {
    std::string plain;
    for (std::size_t i = 0; i < len; ++i) plain += static_cast<char>('a' + i % 26);
    if (len >= 2) {  // an "é" in the middle: bytes above 0x7f are copied as they are
      plain[len / 2 - 1] = static_cast<char>(0xc3);
      plain[len / 2] = static_cast<char>(0xa9);
    }
    std::vector<std::string> texts{plain};
    for (std::size_t at = 0; at < len; ++at)
      for (char c : specials) {
        std::string t = plain;
        t[at] = c;
        texts.push_back(t);
      }
    for (const auto& t : texts) {
      std::string out = "[";
      records::CompactSink s(out);
      s.begin_struct("X");
      s.field(t);
      s.str(t);
      s.field("k");
      s.str(t);
      s.end_struct();
      EXPECT_EQ(out, "[{" + engine(t) + ":" + engine(t) + ",\"k\":" + engine(t) + "}") << len;
    }
  }
}

}  // namespace
