// Typed reads fill each record where it stands and take keys that come in
// declaration order, compact, by their exact bytes; everything else goes the
// general way. Both must give the same records, messages and positions.

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "records/api.h"
#include "records/record.h"
#include "support/record_cases.h"

namespace in_place {

struct Abc {  // a required, b defaulted, c required
  std::string a;
  std::vector<std::string> b;
  std::uint8_t c = 0;
  friend bool operator==(const Abc&, const Abc&) = default;
};

// One key a prefix of the next.
struct Prefixed {
  std::string a;
  std::string ab;
};

// Members whose own initialisers are not empty: a read replaces them.
struct Preset {
  std::vector<std::string> tags{"kept"};
  std::optional<std::string> note{"kept"};
  std::string name = "kept";
  std::vector<Abc> items{Abc{"kept", {"kept"}, 1}};
  friend bool operator==(const Preset&, const Preset&) = default;
};

}  // namespace in_place

template <>
struct records::Describe<in_place::Abc> {
  static constexpr std::string_view name = "Abc";
  static constexpr auto fields = std::tuple{records::field("a", &in_place::Abc::a),
                                            records::field("b", &in_place::Abc::b).defaulted().omit_empty(),
                                            records::field("c", &in_place::Abc::c)};
};

template <>
struct records::Describe<in_place::Prefixed> {
  static constexpr std::string_view name = "Prefixed";
  static constexpr auto fields =
      std::tuple{records::field("a", &in_place::Prefixed::a), records::field("ab", &in_place::Prefixed::ab)};
};

template <>
struct records::Describe<in_place::Preset> {
  static constexpr std::string_view name = "Preset";
  static constexpr auto fields = std::tuple{records::field("tags", &in_place::Preset::tags).defaulted(),
                                            records::field("note", &in_place::Preset::note),
                                            records::field("name", &in_place::Preset::name),
                                            records::field("items", &in_place::Preset::items)};
};

namespace {

using record_cases::read_back;

struct Case {
  std::string_view input;
  std::string_view expected;  // the compact text written back, or the message
};

// Where the written order stops: out of order, spaced, escaped, repeated,
// unknown, cut short or malformed keys.
TEST(RecordKeysInOrder, LeavingTheWrittenOrderReadsAndFailsAlike) {
  const Case cases[] = {
      {R"({"a":"x","b":["p","q"],"c":1})", R"({"a":"x","b":["p","q"],"c":1})"},
      {R"({"c":1,"b":[],"a":"x"})", R"({"a":"x","c":1})"},
      {R"({"a":"x","a":"y","c":1})", "duplicate field `a` at line 1 column 12"},
      {R"({"a":"x","c":1,"a":"y"})", "duplicate field `a` at line 1 column 18"},
      {R"({"a":"x","c":1,"c":2})", "duplicate field `c` at line 1 column 18"},
      {R"({"a":"x","z":0,"c":1})", R"({"a":"x","c":1})"},
      {R"({"a":"x" ,"c":1})", R"({"a":"x","c":1})"},
      {R"({"a":"x", "c":1})", R"({"a":"x","c":1})"},
      {R"({"a":"x","c" :1})", R"({"a":"x","c":1})"},
      {R"({ "a":"x","c":1})", R"({"a":"x","c":1})"},
      {R"({"\u0061":"x","c":1})", R"({"a":"x","c":1})"},
      {R"({"a":"x","\u0063":1})", R"({"a":"x","c":1})"},
      {R"({"a":"x","c)", "EOF while parsing a string at line 1 column 11"},
      {R"({"a":"x","c")", "EOF while parsing an object at line 1 column 12"},
      {R"({"a":"x","c":)", "EOF while parsing a value at line 1 column 13"},
      {R"({"a":"x",)", "EOF while parsing a value at line 1 column 9"},
      {R"({"a":"x","c":1)", "EOF while parsing an object at line 1 column 14"},
      {R"({"a":"x","b":["p",1],"c":1})", "invalid type: integer `1`, expected a string at line 1 column 19"},
      {R"({"a":"x","c":256})", "invalid value: integer `256`, expected u8 at line 1 column 16"},
      {R"({"a":"x","c":1}})", "trailing characters at line 1 column 16"},
      {R"({"a":"x"})", "missing field `c` at line 1 column 9"},
      {R"({"a":"x",,"c":1})", "key must be a string at line 1 column 10"},
      {R"({"a":"x";"c":1})", "expected `,` or `}` at line 1 column 9"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(read_back<in_place::Abc>(c.input), c.expected) << c.input;
    // The value-tree reader has no positions and keeps the last of a
    // repeated key: it is asked only about the texts that read.
    if (c.expected.starts_with('{')) EXPECT_EQ(record_cases::disagreement<in_place::Abc>(c.input), "") << c.input;
  }
}

TEST(RecordKeysInOrder, AKeyIsTakenWholeNotByItsPrefix) {
  const Case cases[] = {
      {R"({"ab":"2","a":"1"})", R"({"a":"1","ab":"2"})"},
      {R"({"ab":"2"})", "missing field `a` at line 1 column 10"},
      {R"({"a":"1","abc":"3","ab":"2"})", R"({"a":"1","ab":"2"})"},
      {R"({"a":"1","ab":"2","ab":"2"})", "duplicate field `ab` at line 1 column 22"},
  };
  for (const auto& c : cases) EXPECT_EQ(read_back<in_place::Prefixed>(c.input), c.expected) << c.input;
  records::IgnoredKeySet ignored;
  ASSERT_TRUE(records::from_json_tracked<in_place::Prefixed>(R"({"a":"1","abc":"3","ab":"2"})", ignored));
  EXPECT_EQ(ignored, records::IgnoredKeySet{"abc"});
}

// A record read where it stands replaces what its members held, in the
// keyed and the array form, and a failed element fails the whole list.
TEST(RecordInPlace, MembersWithInitialisersAreReplaced) {
  auto v = records::from_json<in_place::Preset>(
      R"({"tags":["t"],"note":"n","name":"n","items":[{"a":"x","c":2},{"a":"y","b":["p"],"c":3}]})");
  ASSERT_TRUE(v) << v.error().to_string();
  EXPECT_EQ(*v, (in_place::Preset{{"t"}, "n", "n", {{"x", {}, 2}, {"y", {"p"}, 3}}}));

  const Case cases[] = {
      {R"({"note":null,"name":"n","items":[]})", R"({"tags":[],"note":null,"name":"n","items":[]})"},
      {R"([["t"],null,"n",[["x",[],2]]])", R"({"tags":["t"],"note":null,"name":"n","items":[{"a":"x","c":2}]})"},
      {R"({"tags":["t"],"note":"n","name":"n","items":[{"a":"x","c":2},{"c":2}]})",
       "missing field `a` at line 1 column 68"},
      {R"({"tags":"t","note":"n","name":"n","items":[]})",
       "invalid type: string \"t\", expected a sequence at line 1 column 11"},
      {R"({"tags":[],"note":"n","name":"n","items":[],"tags":[]})", "duplicate field `tags` at line 1 column 50"},
  };
  for (const auto& c : cases) EXPECT_EQ(read_back<in_place::Preset>(c.input), c.expected) << c.input;
}

// A table that is the whole text is sized from its first rows: rows of any
// size read back whole, and rows far longer than the first ones, or far
// shorter, neither lose elements nor reserve beyond a few times the text.
TEST(RecordInPlace, ATableIsSizedFromItsFirstRows) {
  for (const bool long_rows_first : {false, true}) {
    std::vector<in_place::Abc> rows;
    for (std::uint8_t i = 0; i < 200; ++i) {
      const bool long_row = (i < 16) == long_rows_first;
      rows.push_back({std::string(long_row ? 300 : 1, 'x'), {}, i});
    }
    const std::string text = records::to_json(rows);
    auto back = records::from_json<std::vector<in_place::Abc>>(text);
    ASSERT_TRUE(back) << back.error().to_string();
    EXPECT_EQ(*back, rows);
    EXPECT_LE(back->capacity(), 16 + 4 * text.size() / sizeof(in_place::Abc));
  }
  // Nested lists and a table cut short read and fail as before.
  EXPECT_EQ(read_back<std::vector<std::vector<std::uint8_t>>>("[[1,2],[3]]"), "[[1,2],[3]]");
  std::string cut = "[";
  for (int i = 0; i < 40; ++i) cut += R"({"a":"x","c":1},)";
  EXPECT_EQ(read_back<std::vector<in_place::Abc>>(cut), "EOF while parsing a value at line 1 column 641");
}

}  // namespace
