// JSON forms of the style records: a style value or token must give `value`
// though null is a value, free values come back with their keys in order,
// and a saved style writes its tokens and font digest even when empty.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "model/styles_json.h"
#include "support/record_cases.h"

namespace {

using namespace record_cases;

constexpr std::string_view kBareStyle = R"({"id":"s1","name":"House","tokens":[],"font_digest":""})";
constexpr std::string_view kBareHouse = R"({"name":"h","captured_from_scope":"s","values":[]})";

TEST(StylesJson, ScopesValuesAndTokens) {
  const Case cases[] = {
      {&read_back<model::StyleScope>, R"({"id":"s2","parent_id":null})", R"({"id":"s2"})"},
      {&read_back<model::StyleScope>, R"(["s2"])", R"({"id":"s2"})"},
      {&read_back<model::StyleScope>, R"(["s2","s1"])", R"({"id":"s2","parent_id":"s1"})"},
      {&read_back<model::StyleScope>, "[]", "invalid length 0, expected struct StyleScope with 2 elements at line 1 column 2"},
      {&read_back<model::StyleValue>, R"({"scope_id":"s1","key":"k","value":null})", R"({"scope_id":"s1","key":"k","value":null})"},
      {&read_back<model::StyleValue>, R"({"scope_id":"s1","key":"k"})", "missing field `value` at line 1 column 27"},
      {&read_back<model::StyleValue>, R"({"scope_id":"s1","key":"k","value":{"b":true,"a":[1,2],"b":false}})",
       R"({"scope_id":"s1","key":"k","value":{"a":[1,2],"b":false}})"},
      {&read_back<model::StyleValue>, R"({"scope_id":"s1","key":"k","key":"j","value":1})", "duplicate field `key` at line 1 column 32"},
      {&read_back<model::StyleValue>, R"(["s1"])", "invalid length 1, expected struct StyleValue with 3 elements at line 1 column 6"},
      {&read_back<model::StyleToken>, R"(["k",3])", "invalid length 2, expected struct StyleToken with 3 elements at line 1 column 7"},
      {&read_back<model::StyleToken>, R"({"key":"k","value":1})", "missing field `category` at line 1 column 21"},
      {&read_back<model::StyleToken>, R"({"key":null,"value":1,"category":"c"})", "invalid type: null, expected a string at line 1 column 11"},
      {&read_back<model::StyleToken>, R"({"category":"c","value":null,"key":"k"})", R"({"key":"k","value":null,"category":"c"})"},
  };
  run(cases);
}

TEST(StylesJson, SavedAndHouseStyles) {
  const Case cases[] = {
      {&read_back<model::StyleRecord>, R"({"id":"s1","name":"House"})", kBareStyle},
      {&read_back<model::StyleRecord>, R"({"id":"s1","name":"House","package_version":"","parent_style_id":null})", kBareStyle},
      {&read_back<model::StyleRecord>, R"(["s1","House"])", kBareStyle},
      {&read_back<model::StyleRecord>,
       R"({"parent_style_id":"s0","package_version":"2.1","font_digest":"fd","tokens":[{"category":"c","value":{"y":1,"x":2},"key":"k"}],"name":"n","id":"s1"})",
       R"({"id":"s1","name":"n","tokens":[{"key":"k","value":{"x":2,"y":1},"category":"c"}],"font_digest":"fd","package_version":"2.1","parent_style_id":"s0"})"},
      {&read_back<model::StyleRecord>, R"(["s1"])", "invalid length 1, expected struct StyleRecord with 6 elements at line 1 column 6"},
      {&read_back<model::StyleRecord>, R"({"id":"s1"})", "missing field `name` at line 1 column 11"},
      {&read_back<model::StyleRecord>, R"({"id":"s1","name":5})", "invalid type: integer `5`, expected a string at line 1 column 19"},
      {&read_back<model::StyleRecord>, R"({"id":"s1","name":"House","tokens":{}})", "invalid type: map, expected a sequence at line 1 column 35"},
      {&read_back<model::StyleRecord>, R"({"id":"s1","name":"n","font_digest":null})", "invalid type: null, expected a string at line 1 column 40"},
      // A fault in one token ends the whole style.
      {&read_back<model::StyleRecord>, R"({"id":"s1","name":"n","tokens":[["k",1,"c"],["k",2]]})",
       "invalid length 2, expected struct StyleToken with 3 elements at line 1 column 51"},
      {&read_back<model::HouseStyle>, R"({"name":"h","captured_from_scope":"s"})", kBareHouse},
      {&read_back<model::HouseStyle>, R"(["h","s"])", kBareHouse},
      {&read_back<model::HouseStyle>, R"(["h","s",[["s1","k",{"b":1,"a":0}]]])",
       R"({"name":"h","captured_from_scope":"s","values":[{"scope_id":"s1","key":"k","value":{"a":0,"b":1}}]})"},
      {&read_back<model::HouseStyle>, R"(["h"])", "invalid length 1, expected struct HouseStyle with 3 elements at line 1 column 5"},
      {&read_back<model::HouseStyle>, R"({"name":"h","captured_from_scope":"s","values":null})",
       "invalid type: null, expected a sequence at line 1 column 51"},
      {&read_back<model::HouseStyle>, R"({"name":"h"})", "missing field `captured_from_scope` at line 1 column 12"},
      {&read_back<model::HouseStyle>, R"({"name":"h","captured_from_scope":"s","values":[["s1","k",1],{"key":"k","value":2}]})",
       "missing field `scope_id` at line 1 column 82"},
      {&read_back<model::HouseStyle>, "true", "invalid type: boolean `true`, expected struct HouseStyle at line 1 column 4"},
  };
  run(cases);
}

TEST(StylesJson, TrackingSkipsInsideFreeValues) {
  records::IgnoredKeySet ignored;
  auto styles = records::from_json_tracked<std::vector<model::StyleRecord>>(
      R"([{"id":"s","name":"n","tokens":[{"key":"k","value":{"label":1},"category":"c","label":2}]},)"
      R"(["t","m",[["k",null,"c"],{"key":"k","value":[],"category":"c","note":0}]]])",
      ignored);
  ASSERT_TRUE(styles) << styles.error().to_string();
  auto houses = records::from_json_tracked<std::vector<model::HouseStyle>>(
      R"([{"name":"h","captured_from_scope":"s","values":[{"scope_id":"s","key":"k","value":{"label":1},"label":2}],"x":1}])",
      ignored);
  ASSERT_TRUE(houses) << houses.error().to_string();
  EXPECT_EQ(std::vector<std::string>(ignored.begin(), ignored.end()),
            (std::vector<std::string>{"0.tokens.0.label", "0.values.0.label", "0.x", "1.2.1.note"}));
}

TEST(StylesJson, ReaderFrontEndsAgree) {
  const Agreement cases[] = {
      {&disagreement<model::StyleScope>, R"(["s2",null])"},
      {&disagreement<model::StyleScope>, "[]"},
      {&disagreement<model::StyleValue>, R"({"scope_id":"s1","key":"k","value":{"b":[{"d":1,"c":2}],"a":null}})"},
      {&disagreement<model::StyleValue>, R"({"scope_id":"s1","key":"k"})"},
      {&disagreement<model::StyleToken>, R"(["k",3])"},
      {&disagreement<model::StyleRecord>, R"(["s1","House",[["k",1.5,"c"]],"fd","1.0","s0"])"},
      {&disagreement<model::StyleRecord>, R"({"id":"s1","name":"n","tokens":[["k",1,"c"],["k",2]]})"},
      {&disagreement<model::HouseStyle>, R"(["h","s"])"},
      {&disagreement<model::HouseStyle>, R"({"name":"h","captured_from_scope":"s","values":null})"},
  };
  run(cases);
}

TEST(StylesJson, RoundTrip) {
  round_trip_all(model::StyleScope{"s", std::nullopt}, model::StyleScope{"s", ""},
                 model::StyleValue{"s", "k", json::Value()},
                 model::StyleValue{"s", "k", json::Value(json::Array{json::Value(1), json::Value(-2.5)})},
                 model::StyleRecord{"s", "n", {}, "", "", std::nullopt},
                 model::StyleRecord{"s", "n", {{"k", json::Value("v"), "c"}, {"", json::Value(), ""}}, "fd", "3", "p"},
                 model::HouseStyle{"h", "s", {}}, model::HouseStyle{"h", "s", {{"a", "k", json::Value(true)}}});
}

}  // namespace
