// JSON forms of rationals, pitches and intervals, through every reader.

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstdio>
#include <string>

#include "json/reader.h"
#include "pitch/pitch_json.h"
#include "records/api.h"
#include "support/record_cases.h"

namespace {

struct Case {
  std::string_view input;
  std::string_view expected;  // written back, or the message
};

using record_cases::read_back;

TEST(RationalJson, Forms) {
  const Case cases[] = {
      {R"({"d":4,"n":2})", R"({"n":1,"d":2})"},
      {R"([1,3])", R"({"n":1,"d":3})"},
      {R"({"n":0,"d":9})", R"({"n":0,"d":1})"},
      {R"({"n":-2147483648,"d":2})", R"({"n":-1073741824,"d":1})"},
      {R"({"n":1,"d":2,"x":5})", R"({"n":1,"d":2})"},
      {R"({"n":1})", "missing field `d` at line 1 column 7"},
      {R"({"d":1})", "missing field `n` at line 1 column 7"},
      {R"({"n":1,"n":2,"d":3})", "duplicate field `n` at line 1 column 10"},
      {R"([1])", "invalid length 1, expected struct Fraction with 2 elements at line 1 column 3"},
      {R"([1,2,3])", "trailing characters at line 1 column 6"},
      {R"("1/2")", "invalid type: string \"1/2\", expected struct Fraction at line 1 column 5"},
      {R"({"n":2147483648,"d":1})", "invalid value: integer `2147483648`, expected i32 at line 1 column 15"},
      // The denominator check has no position of its own at the top level.
      {R"({"n":1,"d":0})", "rational denominator must be positive at line 1 column 13"},
      {R"([6,-4])", "rational denominator must be positive at line 1 column 6"},
  };
  for (const auto& c : cases) EXPECT_EQ(read_back<rational::Rational>(c.input), c.expected) << c.input;
}

TEST(PitchJson, Forms) {
  const Case cases[] = {
      {R"(["C",4,[0,1]])", R"({"step":"C","octave":4,"alter":{"n":0,"d":1}})"},
      {R"({"octave":4,"alter":{"n":0,"d":1},"step":"G","x":1})", R"({"step":"G","octave":4,"alter":{"n":0,"d":1}})"},
      {R"({"step":"C","octave":4,"alter":{"n":2,"d":2}})", R"({"step":"C","octave":4,"alter":{"n":1,"d":1}})"},
      {R"({"step":"Bb","octave":-1,"alter":[1,2]})", R"({"step":"Bb","octave":-1,"alter":{"n":1,"d":2}})"},
      {R"({"step":"C","octave":4})", "missing field `alter` at line 1 column 23"},
      {R"({"step":"C","octave":4,"alter":{"n":1,"d":0}})", "rational denominator must be positive at line 1 column 45"},
      {R"(["C",4])", "invalid length 2, expected struct Pitch with 3 elements at line 1 column 7"},
      {R"(7)", "invalid type: integer `7`, expected struct Pitch at line 1 column 1"},
  };
  for (const auto& c : cases) EXPECT_EQ(read_back<pitch::Pitch>(c.input), c.expected) << c.input;
  EXPECT_EQ(read_back<pitch::Interval>(R"([2,4])"), R"({"diatonic_steps":2,"semitones":4})");
  EXPECT_EQ(read_back<pitch::Interval>(R"({"semitones":4})"), "missing field `diatonic_steps` at line 1 column 15");
  EXPECT_EQ(read_back<pitch::Interval>(R"([2])"), "invalid length 1, expected struct Interval with 2 elements at line 1 column 3");
}

TEST(PitchJson, ReadersAgree) {
  const std::string_view inputs[] = {
      R"({"octave":4,"alter":{"n":0,"d":1},"step":"G","x":{"y":1}})",
      R"({"step":"C","octave":4})",
      R"({"step":"C","octave":4,"alter":{"n":1,"d":0}})",
      R"(["C",4,[3,6]])",
      R"({"step":"C","octave":1.5,"alter":[0,1]})",
  };
  for (auto text : inputs) {
    auto plain = records::from_json<pitch::Pitch>(text);
    records::IgnoredKeySet ignored;
    auto tracked = records::from_json_tracked<pitch::Pitch>(text, ignored);
    auto tree = records::from_value<pitch::Pitch>(*json::parse(text));
    ASSERT_EQ(plain.has_value(), tracked.has_value()) << text;
    ASSERT_EQ(plain.has_value(), tree.has_value()) << text;
    if (plain) {
      EXPECT_EQ(*plain, *tracked);
      EXPECT_EQ(*plain, *tree);
    } else {
      EXPECT_EQ(plain.error().to_string(), tracked.error().to_string());
      EXPECT_EQ(plain.error().message, tree.error().to_string());
    }
  }
  records::IgnoredKeySet ignored;
  ASSERT_TRUE(records::from_json_tracked<pitch::Pitch>(inputs[0], ignored));
  EXPECT_EQ(std::vector<std::string>(ignored.begin(), ignored.end()), std::vector<std::string>{"x"});
}

TEST(JsonProbe, ReadsTypesAndValues) {
  auto run = [](const char* args, const char* input) {
    std::string cmd = std::string("printf '%s' '") + input + "' | " + QM_PROBE + " " + args;
    FILE* p = popen(cmd.c_str(), "r");
    std::string out;
    char buf[256];
    while (std::fgets(buf, sizeof buf, p)) out += buf;
    int status = pclose(p);
    return std::make_pair(WEXITSTATUS(status), out);
  };
  EXPECT_EQ(run("Rational", R"({"n":2,"d":4})"), std::make_pair(0, std::string("{\"n\":1,\"d\":2}\n")));
  EXPECT_EQ(run("Rational", R"({"n":1})"), std::make_pair(1, std::string("missing field `d` at line 1 column 7\n")));
  EXPECT_EQ(run("value", R"({"b":1e2,"a":null})"), std::make_pair(0, std::string("{\"a\":null,\"b\":100.0}\n")));
  EXPECT_EQ(run("--paths Pitch", R"(["C",4,{"n":0,"d":1,"q":0}])"),
            std::make_pair(0, std::string("{\"step\":\"C\",\"octave\":4,\"alter\":{\"n\":0,\"d\":1}}\nignored 2.q\n")));
  auto canonical = run("canonical", R"({"b":1.0,"a":[true]})");
  EXPECT_EQ(canonical.second.substr(0, canonical.second.find('\n')), R"({"a":[true],"b":1})");
}

}  // namespace
