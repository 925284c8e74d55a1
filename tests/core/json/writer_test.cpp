// Number layout and string escapes of the JSON writers.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "json/reader.h"
#include "json/writer.h"

namespace {

TEST(JsonWriter, NumberLayout) {
  const std::pair<double, std::string_view> cases[] = {
      {0.1, "0.1"},
      {1.0, "1.0"},
      {-0.0, "-0.0"},
      {0.0, "0.0"},
      {1e15, "1000000000000000.0"},
      {1e16, "1e+16"},
      {1e-5, "0.00001"},
      {1e-6, "1e-6"},
      {123456789.125, "123456789.125"},
      {2.5e-300, "2.5e-300"},
      {1.5e-7, "1.5e-7"},
      {1.25e20, "1.25e+20"},
      {-3.75, "-3.75"},
      {1.0 / 3.0, "0.3333333333333333"},
      {std::numeric_limits<double>::infinity(), "null"},
      {std::nan(""), "null"},
  };
  for (auto [v, text] : cases) EXPECT_EQ(json::format_f64(v), text) << v;
}

TEST(JsonWriter, StringEscapes) {
  std::string out;
  json::write_string(out, "tab\t\x01\"\\/\x7f\xc3\xa9\b\f\n\r");
  EXPECT_EQ(out, "\"tab\\t\\u0001\\\"\\\\/\x7f\xc3\xa9\\b\\f\\n\\r\"");
}

TEST(JsonWriter, PrettyLayout) {
  auto v = json::parse(R"({"b":[1,{}],"a":{"c":[]}})");
  ASSERT_TRUE(v);
  EXPECT_EQ(json::to_pretty(*v),
            "{\n  \"a\": {\n    \"c\": []\n  },\n  \"b\": [\n    1,\n    {}\n  ]\n}");
}

TEST(JsonWriter, ReadsBackWhatItWrites) {
  const char* texts[] = {R"({"x":[1,-2,3.5,1e300,"é\u0000"],"y":{"z":null}})", "[[],{},\"\",0,-0.0]"};
  for (const char* t : texts) {
    auto v = json::parse(t);
    ASSERT_TRUE(v);
    std::string once = json::to_compact(*v);
    auto again = json::parse(once);
    ASSERT_TRUE(again);
    EXPECT_EQ(json::to_compact(*again), once);
    EXPECT_EQ(*again, *v);
  }
}

}  // namespace
