// The framework's own rules, once, over small fixtures and in every reading
// mode: integer widths at their bounds, long numbers, maps keyed by integers,
// the last of a repeated key in values built from members, and the position
// of errors that reach the top without one.

#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <variant>
#include <string>

#include "json/reader.h"
#include "json/writer.h"
#include "records/api.h"
#include "records/enums.h"
#include "records/probe.h"
#include "records/record.h"

namespace {

struct Widths {
  std::uint8_t u8 = 0;
  std::uint16_t u16 = 0;
  std::uint32_t u32 = 0;
  std::uint64_t u64 = 0;
  std::int8_t i8 = 0;
  std::int16_t i16 = 0;
  std::int32_t i32 = 0;
  std::int64_t i64 = 0;
  friend bool operator==(const Widths&, const Widths&) = default;
};

struct Keyed {
  std::map<std::uint64_t, std::string> by_number;
  friend bool operator==(const Keyed&, const Keyed&) = default;
};

struct Checked {
  std::int32_t low = 0;
  std::int32_t high = 0;
};

// Enumerations declared through Describe, the one customisation point.
enum class Tone { Soft, Loud };
struct Quiet {};
struct Count {
  std::uint32_t n = 0;
};
using Level = std::variant<Quiet, Count>;

}  // namespace

template <>
struct records::Describe<Tone> {
  static constexpr std::string_view name = "Tone";
  static constexpr std::array<std::string_view, 2> tags{"soft", "loud"};
};
template <>
struct records::Describe<Count> {
  static constexpr std::string_view name = "Level::Count";
  static constexpr bool variant = true;
  static constexpr auto fields = std::tuple{records::field("n", &Count::n)};
};
template <>
struct records::Describe<Level> {
  static constexpr std::string_view name = "Level";
  static constexpr std::string_view tag_key = "kind";
  static constexpr std::array<std::string_view, 2> tags{"quiet", "count"};
};

template <>
struct records::Describe<Widths> {
  using T = Widths;
  static constexpr std::string_view name = "Widths";
  static constexpr auto fields = std::tuple{
      records::field("u8", &T::u8).defaulted(),   records::field("u16", &T::u16).defaulted(),
      records::field("u32", &T::u32).defaulted(), records::field("u64", &T::u64).defaulted(),
      records::field("i8", &T::i8).defaulted(),   records::field("i16", &T::i16).defaulted(),
      records::field("i32", &T::i32).defaulted(), records::field("i64", &T::i64).defaulted()};
};

template <>
struct records::Describe<Keyed> {
  static constexpr std::string_view name = "Keyed";
  static constexpr auto fields = std::tuple{records::field("by_number", &Keyed::by_number)};
};

template <>
struct records::Describe<Checked> {
  static constexpr std::string_view name = "Checked";
  static constexpr auto fields =
      std::tuple{records::field("low", &Checked::low), records::field("high", &Checked::high)};
  static records::Result<void> check(Checked& c) {
    if (c.low > c.high) return records::unpositioned("low above high");
    return {};
  }
};

namespace {

// The message of the text reader, and that the value-tree and buffered
// readers give the same message (without a position) or the same record.
std::string read_all_modes(std::string_view text) {
  auto plain = records::from_json<Widths>(text);
  auto tree = records::from_value<Widths>(*json::parse(text));
  auto buffered = records::from_content_text<Widths>(text);
  auto show = [](const auto& r) { return r ? records::to_json(*r) : r.error().message; };
  if (show(tree) != show(plain) || show(buffered) != show(plain))
    return "modes differ: " + show(plain) + " | " + show(tree) + " | " + show(buffered);
  return plain ? records::to_json(*plain) : plain.error().to_string();
}

TEST(RecordRules, IntegerWidthsAtTheirBounds) {
  struct Case {
    std::string_view key;
    std::string_view number;
    std::string_view expected;  // the member written back, or the message
  };
  const Case cases[] = {
      {"u8", "255", "255"},
      {"u8", "256", "invalid value: integer `256`, expected u8"},
      {"u8", "-1", "invalid value: integer `-1`, expected u8"},
      {"u16", "65535", "65535"},
      {"u16", "65536", "invalid value: integer `65536`, expected u16"},
      {"u32", "4294967295", "4294967295"},
      {"u32", "4294967296", "invalid value: integer `4294967296`, expected u32"},
      {"u64", "18446744073709551615", "18446744073709551615"},
      {"u64", "18446744073709551616", "invalid type: floating point `1.8446744073709552e+19`, expected u64"},
      {"u64", "-1", "invalid value: integer `-1`, expected u64"},
      {"i8", "127", "127"},
      {"i8", "-128", "-128"},
      {"i8", "128", "invalid value: integer `128`, expected i8"},
      {"i8", "-129", "invalid value: integer `-129`, expected i8"},
      {"i16", "-32768", "-32768"},
      {"i16", "-32769", "invalid value: integer `-32769`, expected i16"},
      {"i16", "32768", "invalid value: integer `32768`, expected i16"},
      {"i32", "-2147483648", "-2147483648"},
      {"i32", "-2147483649", "invalid value: integer `-2147483649`, expected i32"},
      {"i32", "2147483648", "invalid value: integer `2147483648`, expected i32"},
      {"i64", "-9223372036854775808", "-9223372036854775808"},
      {"i64", "9223372036854775807", "9223372036854775807"},
      {"i64", "9223372036854775808", "invalid value: integer `9223372036854775808`, expected i64"},
      {"i64", "-9223372036854775809", "invalid type: floating point `-9.223372036854776e+18`, expected i64"},
      // Long numbers take no shortcut that changes their last digits.
      {"u64", "999999999999999999", "999999999999999999"},
      {"u64", "123456789012345678", "123456789012345678"},
      {"i64", "-123456789012345678", "-123456789012345678"},
      {"u64", "1.0", "invalid type: floating point `1.0`, expected u64"},
  };
  for (const auto& c : cases) {
    const std::string text = "{\"" + std::string(c.key) + "\":" + std::string(c.number) + "}";
    const std::string got = read_all_modes(text);
    auto tree = json::parse(got);
    if (tree && tree->is_object()) EXPECT_EQ(json::to_compact(*tree->get(c.key)), c.expected) << text;
    else EXPECT_EQ(got.substr(0, got.find(" at line ")), c.expected) << text;
  }
}

TEST(RecordRules, MapsKeyedByIntegers) {
  Keyed k{{{10, "ten"}, {2, "two"}, {18446744073709551615ull, "max"}}};
  const std::string text = records::to_json(k);
  // Keys are quoted decimal digits in ascending numeric order, not text order.
  EXPECT_EQ(text, R"({"by_number":{"2":"two","10":"ten","18446744073709551615":"max"}})");
  EXPECT_EQ(*records::from_json<Keyed>(text), k);
  EXPECT_EQ(*records::from_value<Keyed>(records::to_value(k)), k);
  EXPECT_EQ(*records::from_content_text<Keyed>(text), k);
  EXPECT_EQ(records::from_json<Keyed>(R"({"by_number":{"1":"a","1":"b"}})")->by_number.at(1), "b");

  const std::pair<std::string_view, std::string_view> refused[] = {
      {R"({"by_number":{"x":"a"}})", "invalid value: expected key to be a number in quotes at line 1 column 15"},
      {R"({"by_number":{"18446744073709551616":"a"}})",
       "invalid type: floating point `1.8446744073709552e+19`, expected u64 at line 1 column 35"},
      {R"({"by_number":{"-1":"a"}})", "invalid value: integer `-1`, expected u64 at line 1 column 17"},
      {R"({"by_number":{"1x":"a"}})", "invalid number at line 1 column 17"},
  };
  for (const auto& [input, message] : refused)
    EXPECT_EQ(records::from_json<Keyed>(input).error().to_string(), message) << input;
  auto tree = json::parse(R"({"by_number":{"x":"a"}})");
  EXPECT_EQ(records::from_value<Keyed>(*tree).error().to_string(), "invalid value: string \"x\", expected u64");
}

TEST(RecordRules, TheLastOfARepeatedKeyWinsInBuiltValues) {
  std::vector<json::Object::Member> members;
  members.emplace_back("b", json::Value(1));
  members.emplace_back("a", json::Value(2));
  members.emplace_back("b", json::Value(3));
  EXPECT_EQ(json::to_compact(json::Value(json::Object::from_unsorted(std::move(members)))), R"({"a":2,"b":3})");
  // A buffered value keeps both; its JSON value keeps the last.
  json::Reader r(R"({"k":1,"j":0,"k":2})");
  auto content = records::read_content(r);
  ASSERT_TRUE(content);
  EXPECT_EQ(content->as_map().size(), 3u);
  EXPECT_EQ(json::to_compact(records::value_of(*content)), R"({"j":0,"k":2})");
}

TEST(RecordRules, EnumerationsDeclaredThroughDescribe) {
  EXPECT_EQ(records::to_json(Tone::Loud), R"("loud")");
  EXPECT_EQ(*records::from_json<Tone>(R"({"soft":null})"), Tone::Soft);
  EXPECT_EQ(records::from_json<Tone>(R"("mid")").error().to_string(),
            "unknown variant `mid`, expected `soft` or `loud` at line 1 column 5");
  EXPECT_EQ(records::to_json(Level(Count{3})), R"({"kind":"count","n":3})");
  EXPECT_EQ(records::to_json(*records::from_json<Level>(R"(["count",4])")), R"({"kind":"count","n":4})");
  EXPECT_EQ(records::from_json<Level>(R"({"kind":"count"})").error().to_string(),
            "missing field `n` at line 1 column 16");
  EXPECT_EQ(records::from_json<Level>("5").error().to_string(),
            "invalid type: integer `5`, expected internally tagged enum Level at line 1 column 1");
}

TEST(RecordRules, ErrorsWithoutPlaceTakeWhereTheReaderStands) {
  // A record's own check at the top, inside a list and in the array form.
  EXPECT_EQ(records::from_json<Checked>(R"({"low":2,"high":1} )").error().to_string(),
            "low above high at line 1 column 18");
  EXPECT_EQ(records::from_json<std::vector<Checked>>(R"([[0,1],[2,1]])").error().to_string(),
            "low above high at line 1 column 12");
  EXPECT_EQ(records::from_value<Checked>(*json::parse(R"([2,1])")).error().to_string(), "low above high");
  // The kind of fault survives the placing.
  EXPECT_EQ(records::from_json<Checked>(R"({"low":2,"high":1})").error().kind, json::ErrorKind::Data);
}

}  // namespace
