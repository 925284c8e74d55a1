// Canonical JSON text, its digest and the search for malformed rationals.

#include <gtest/gtest.h>

#include "json/reader.h"
#include "schema/canonical.h"

namespace {

json::Value parse(std::string_view text) {
  auto v = json::parse(text);
  EXPECT_TRUE(v) << text;
  return v ? *v : json::Value();
}

TEST(CanonicalJson, Text) {
  const std::pair<std::string_view, std::string_view> cases[] = {
      {R"({"b":1,"a":[true,null,"x"]})", R"({"a":[true,null,"x"],"b":1})"},
      {"[1, 1.0, 1e0, -0.0, 0.1]", "[1,1,1,0,0.1]"},
      {"0.3333333333333333", "0.3333333333333333"},
      {"18446744073709551615", "18446744073709552000"},
      {"123456789012345678901", "123456789012345680000"},
      {"1e21", "1e+21"},
      {"1e-7", "1e-7"},
      {"0.000001", "0.000001"},
      {"-0.0025", "-0.0025"},
      {"1.5e300", "1.5e+300"},
      {"5e-324", "5e-324"},
      {"9007199254740993", "9007199254740992"},
      {"\"\\t\\u001f\x7f/\xc3\xa9\"", "\"\\t\\u001f\x7f/\xc3\xa9\""},
      {R"({"a":1,"B":2,"ab":3})", R"({"B":2,"a":1,"ab":3})"},
      // Keys compare by UTF-16 units: U+1F600 sorts before U+FB01.
      {"{\"\xef\xac\x81\":1,\"\xf0\x9f\x98\x80\":2}", "{\"\xf0\x9f\x98\x80\":2,\"\xef\xac\x81\":1}"},
  };
  for (auto [in, out] : cases) EXPECT_EQ(schema::canonical_json(parse(in)), out) << in;
}

TEST(CanonicalJson, DigestDependsOnlyOnTheValue) {
  auto a = schema::canonical_sha256(parse(R"({"b":1,"a":[true,null,"x"]})"));
  auto b = schema::canonical_sha256(parse(R"({ "a" : [ true , null , "x" ] , "b" : 1.0 })"));
  EXPECT_EQ(a, b);
  EXPECT_EQ(a.size(), 64u);
  EXPECT_EQ(a.find_first_not_of("0123456789abcdef"), std::string::npos);
  // SHA-256 of the empty object's text "{}".
  EXPECT_EQ(schema::canonical_sha256(parse("{}")),
            "44136fa355b3678a1146ad16f7e8649e94fb4fc21fe77e8310c060f61caaff8a");
}

TEST(CanonicalJson, BadDenominatorSearch) {
  const std::pair<std::string_view, std::optional<std::string>> cases[] = {
      {R"({"duration":{"n":3,"d":0}})", "/duration/d"},
      {R"({"x":[{"n":2,"d":4}]})", "/x/0/n"},
      {R"({"n":0,"d":1})", std::nullopt},
      {R"({"n":0,"d":2})", "/n"},
      {R"({"n":1.5,"d":2})", "/n"},
      {R"({"n":1,"d":2.0})", std::nullopt},
      {R"({"n":1,"d":-3})", "/d"},
      {R"({"n":{"n":1,"d":0}})", "/n/d"},
      {R"({"n":-9223372036854775808,"d":2})", "/n"},
      {R"({"a":{"n":1,"d":3},"b":[{"n":6,"d":3}]})", "/b/0/n"},
  };
  for (const auto& [in, want] : cases) EXPECT_EQ(schema::find_bad_denominator(parse(in), ""), want) << in;
  EXPECT_EQ(schema::find_bad_denominator(parse(R"([{"n":1,"d":0}])"), "/profiles"), "/profiles/0/d");
}

TEST(CanonicalJson, TextLengthCountsScalarValues) {
  EXPECT_EQ(schema::text_length("n\xc3\xa9" "e"), 3u);
  EXPECT_EQ(schema::text_length("\xf0\x9f\x98\x80"), 1u);
  EXPECT_EQ(schema::text_length(""), 0u);
}

TEST(CanonicalJson, SameRoot) {
  auto a = std::make_shared<const json::Value>(parse(R"({"a":1})"));
  auto b = std::make_shared<const json::Value>(parse(R"({"a":1})"));
  auto c = std::make_shared<const json::Value>(parse(R"({"a":1.0})"));
  EXPECT_TRUE(schema::same_root(a, a));
  EXPECT_TRUE(schema::same_root(a, b));
  EXPECT_FALSE(schema::same_root(a, c));
}

}  // namespace
