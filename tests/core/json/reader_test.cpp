// The JSON reader's value tree and its exact syntax messages and positions.

#include <gtest/gtest.h>

#include <string>

#include "json/reader.h"
#include "json/writer.h"

namespace {

std::string roundtrip(std::string_view text) {
  auto v = json::parse(text);
  if (!v) return v.error().to_string();
  return json::to_compact(*v);
}

struct Case {
  std::string_view input;
  std::string_view expected;  // compact re-serialisation, or the message
};

TEST(JsonReader, ValuesAndNumbers) {
  const Case cases[] = {
      {R"( {"b" : 1, "a":[true,false,null] } )", R"({"a":[true,false,null],"b":1})"},
      {R"({"k":1,"k":2})", R"({"k":2})"},  // of a repeated key the last wins
      {R"({"b":1,"B":2,"a":3,"é":4})", R"({"B":2,"a":3,"b":1,"é":4})"},
      {"0", "0"},
      {"-0", "-0.0"},
      {"1e2", "100.0"},
      {"1E+2", "100.0"},
      {"-12.5e-1", "-1.25"},
      {"18446744073709551615", "18446744073709551615"},
      {"18446744073709551616", "1.8446744073709552e+19"},
      {"-9223372036854775808", "-9223372036854775808"},
      {"-9223372036854775809", "-9.223372036854776e+18"},
      {"0.1", "0.1"},
      {"1e400", "number out of range at line 1 column 5"},
      {"-1e400", "number out of range at line 1 column 6"},
      {"1e-400", "0.0"},
      {"0e99999999999", "0.0"},
      {"1e99999999999", "number out of range at line 1 column 12"},
      {"4.9e-324", "5e-324"},
      {R"("a\"b\\c\/d\b\f\n\r\t\u0001\u00e9\ud83d\ude00")", R"("a\"b\\c/d\b\f\n\r\t\u0001é😀")"},
  };
  for (const auto& c : cases) EXPECT_EQ(roundtrip(c.input), c.expected) << c.input;
}

TEST(JsonReader, SyntaxMessagesAndPositions) {
  const Case cases[] = {
      {"", "EOF while parsing a value at line 1 column 0"},
      {"   ", "EOF while parsing a value at line 1 column 3"},
      {"[", "EOF while parsing a list at line 1 column 1"},
      {"[1", "EOF while parsing a list at line 1 column 2"},
      {"[1,", "EOF while parsing a value at line 1 column 3"},
      {"[1,]", "trailing comma at line 1 column 4"},
      {"[1 2]", "expected `,` or `]` at line 1 column 4"},
      {"{", "EOF while parsing an object at line 1 column 1"},
      {R"({"a")", "EOF while parsing an object at line 1 column 4"},
      {R"({"a" 1})", "expected `:` at line 1 column 6"},
      {R"({"a":1,})", "trailing comma at line 1 column 8"},
      {R"({"a":1 "b":2})", "expected `,` or `}` at line 1 column 8"},
      {R"({1:2})", "key must be a string at line 1 column 2"},
      {R"({"a":1,2})", "key must be a string at line 1 column 8"},
      {R"({"a":})", "expected value at line 1 column 6"},
      {"tru", "EOF while parsing a value at line 1 column 3"},
      {"trux", "expected ident at line 1 column 4"},
      {"nul", "EOF while parsing a value at line 1 column 3"},
      {"x", "expected value at line 1 column 1"},
      {"1 2", "trailing characters at line 1 column 3"},
      {"[1]\n\n  ]", "trailing characters at line 3 column 3"},
      {"01", "invalid number at line 1 column 2"},
      {"-", "EOF while parsing a value at line 1 column 1"},
      {"-a", "invalid number at line 1 column 2"},
      {"1.", "EOF while parsing a value at line 1 column 2"},
      {"1.x", "invalid number at line 1 column 3"},
      {"1e", "EOF while parsing a value at line 1 column 2"},
      {"1e+x", "invalid number at line 1 column 4"},
      {"\"abc", "EOF while parsing a string at line 1 column 4"},
      {"\"a\tb\"", "control character (\\u0000-\\u001F) found while parsing a string at line 1 column 3"},
      {"\"a\nb\"", "control character (\\u0000-\\u001F) found while parsing a string at line 2 column 0"},
      {R"("\x")", "invalid escape at line 1 column 3"},
      {R"("\u12g4")", "invalid escape at line 1 column 7"},
      {R"("\u12)", "EOF while parsing a string at line 1 column 5"},
      {R"("\udc00")", "lone leading surrogate in hex escape at line 1 column 7"},
      {R"("\ud800")", "unexpected end of hex escape at line 1 column 8"},
      {R"("\ud800\n")", "unexpected end of hex escape at line 1 column 9"},
      {R"("\ud800\u0041")", "lone leading surrogate in hex escape at line 1 column 13"},
      {"\"\xff\"", "invalid unicode code point at line 1 column 3"},
      {"\"\xed\xa0\x80\"", "invalid unicode code point at line 1 column 5"},
      {"[\"ok\", \xc3\xa9]", "expected value at line 1 column 8"},
  };
  for (const auto& c : cases) EXPECT_EQ(roundtrip(c.input), c.expected) << c.input;
}

TEST(JsonReader, NestingBudget) {
  auto nested = [](int depth) { return std::string(depth, '[') + std::string(depth, ']'); };
  EXPECT_TRUE(json::parse(nested(127)));
  EXPECT_EQ(roundtrip(nested(128)), "recursion limit exceeded at line 1 column 128");
  // Deep input never overflows the stack: it stops at the budget.
  EXPECT_EQ(roundtrip(std::string(1'000'000, '[')), "recursion limit exceeded at line 1 column 128");
  std::string objects;
  for (int i = 0; i < 200; ++i) objects += R"({"a":)";
  EXPECT_EQ(roundtrip(objects), "recursion limit exceeded at line 1 column 636");
}

TEST(JsonReader, SkippedValuesAreCheckedButNotCounted) {
  const std::string deep = R"({"x":)" + std::string(500, '[') + std::string(500, ']') + "}";
  json::Reader r(deep);
  bool first = true;
  r.peek_ws();
  r.eat();
  ASSERT_TRUE(*r.has_next_key(first));
  ASSERT_TRUE(r.read_key());
  ASSERT_TRUE(r.parse_colon());
  EXPECT_TRUE(r.skip_value());
  const Case bad[] = {
      {"[1,]", "expected value at line 1 column 4"},
      {R"({"a":1,})", "key must be a string at line 1 column 8"},
      {"[1 2]", "expected `,` or `]` at line 1 column 4"},
      {"[1.]", "invalid number at line 1 column 4"},
      {"\"\\q\"", "invalid escape at line 1 column 3"},
      {"{\"a\" 1}", "expected `:` at line 1 column 6"},
      {"[", "EOF while parsing a list at line 1 column 1"},
  };
  for (const auto& c : bad) {
    json::Reader s(c.input);
    auto e = s.skip_value();
    ASSERT_FALSE(e) << c.input;
    EXPECT_EQ(e.error().to_string(), c.expected) << c.input;
  }
  // Strings inside skipped values are not checked for UTF-8.
  json::Reader s("\"\xff\"");
  EXPECT_TRUE(s.skip_value());
}

}  // namespace
