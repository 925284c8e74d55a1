// JSON forms of the layout records: which defaulted keys a layout still
// writes, the pin mode left out when hard, an override's null value, and the
// approved layout whose identity keys stand in its own object.

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "jobs/answer_cache/fingerprint.h"
#include "model/layouts_json.h"
#include "support/record_cases.h"

namespace {

using namespace record_cases;

constexpr std::string_view kBareLayout =
    R"({"id":"L1","offsets":[],"name":"","assignment_ids":[],"kind":"","profile_id":"","projected_player_ids":[]})";
constexpr std::string_view kApproved =
    R"({"revision":3,"system_starts":["m1","m9"],"style_digest":"s","font_digest":"f","engine":"e"})";

TEST(LayoutsJson, LayoutAndOffsets) {
  const Case cases[] = {
      // Only `id` and `offsets` are required, yet all seven keys are written.
      {&read_back<model::Layout>, R"({"id":"L1","offsets":[]})", kBareLayout},
      {&read_back<model::Layout>, R"(["L1",[]])", kBareLayout},
      {&read_back<model::Layout>, R"({"id":"L1","offsets":[],"kind":"anything","note":{"a":[1]}})",
       R"({"id":"L1","offsets":[],"name":"","assignment_ids":[],"kind":"anything","profile_id":"","projected_player_ids":[]})"},
      {&read_back<model::Layout>, R"(["L","[o]",[],"n",["a1"],"part","p",["pl"]])",
       "invalid type: string \"[o]\", expected a sequence at line 1 column 10"},
      {&read_back<model::Layout>, R"(["L",[],"n",["a1"],"part","p",["pl"]])",
       R"({"id":"L","offsets":[],"name":"n","assignment_ids":["a1"],"kind":"part","profile_id":"p","projected_player_ids":["pl"]})"},
      {&read_back<model::Layout>, R"({"id":"L1"})", "missing field `offsets` at line 1 column 11"},
      {&read_back<model::Layout>,
       R"({"name":"n","assignment_ids":["a"],"kind":"part","profile_id":"p","projected_player_ids":["q"],"id":"L"})",
       "missing field `offsets` at line 1 column 104"},
      {&read_back<model::Layout>, "{}", "missing field `id` at line 1 column 2"},
      {&read_back<model::Layout>, R"(["L1"])", "invalid length 1, expected struct Layout with 7 elements at line 1 column 6"},
      {&read_back<model::Layout>, R"({"id":"L1","offsets":[],"kind":null})",
       "invalid type: null, expected a string at line 1 column 35"},
      {&read_back<model::Layout>, R"({"id":"L1","offsets":[],"assignment_ids":null})",
       "invalid type: null, expected a sequence at line 1 column 45"},
      {&read_back<model::Layout>, R"({"id":"L1","offsets":[],"offsets":[]})",
       "duplicate field `offsets` at line 1 column 33"},
      // An error inside one offset ends the whole layout.
      {&read_back<model::Layout>, R"({"id":"L1","offsets":[{"object_id":"e1","x":1}]})",
       "missing field `y` at line 1 column 46"},
      {&read_back<model::Layout>, R"({"id":"L1","offsets":[{"object_id":"e1","x":-3,"y":12},["e2",1,2,"soft"]]})",
       R"({"id":"L1","offsets":[{"object_id":"e1","x":-3,"y":12},{"object_id":"e2","x":1,"y":2,"mode":"soft"}],)"
       R"("name":"","assignment_ids":[],"kind":"","profile_id":"","projected_player_ids":[]})"},
      // A hard pin writes three keys, whether its mode was given or not.
      {&read_back<model::LayoutOffset>, R"({"object_id":"obj","x":0,"y":0,"mode":"hard"})",
       R"({"object_id":"obj","x":0,"y":0})"},
      {&read_back<model::LayoutOffset>, R"({"mode":"soft","object_id":"obj","x":-40,"y":12})",
       R"({"object_id":"obj","x":-40,"y":12,"mode":"soft"})"},
      {&read_back<model::LayoutOffset>, R"({"object_id":"e","x":0,"y":0,"mode":{"soft":null}})",
       R"({"object_id":"e","x":0,"y":0,"mode":"soft"})"},
      {&read_back<model::LayoutOffset>, R"(["e1",0,0])", R"({"object_id":"e1","x":0,"y":0})"},
      {&read_back<model::LayoutOffset>, R"(["e1",0])",
       "invalid length 2, expected struct LayoutOffset with 4 elements at line 1 column 8"},
      {&read_back<model::LayoutOffset>, R"(["e1",0,0,"hard",1])", "trailing characters at line 1 column 18"},
      {&read_back<model::LayoutOffset>, R"({"object_id":"obj","x":0,"y":0,"mode":"Soft"})",
       "unknown variant `Soft`, expected `hard` or `soft` at line 1 column 44"},
      {&read_back<model::LayoutOffset>, R"({"object_id":"obj","x":0,"y":0,"mode":null})",
       "expected value at line 1 column 39"},
      {&read_back<model::LayoutOffset>, R"({"x":1,"y":2})", "missing field `object_id` at line 1 column 13"},
      {&read_back<model::LayoutOffset>, R"({"object_id":"e1","x":1})", "missing field `y` at line 1 column 24"},
      {&read_back<model::LayoutOffset>, R"({"object_id":"e","x":-9223372036854775808,"y":9223372036854775807})",
       R"({"object_id":"e","x":-9223372036854775808,"y":9223372036854775807})"},
      {&read_back<model::LayoutOffset>, R"({"object_id":"obj","x":9223372036854775808,"y":0})",
       "invalid value: integer `9223372036854775808`, expected i64 at line 1 column 42"},
      {&read_back<model::LayoutOffset>, R"({"object_id":"obj","x":1.0,"y":0})",
       "invalid type: floating point `1.0`, expected i64 at line 1 column 26"},
  };
  run(cases);
}

TEST(LayoutsJson, BreaksOverridesWidthsAndSpacing) {
  const Case cases[] = {
      {&read_back<model::LayoutBreak>, R"(["b","L","m","system",false])",
       R"({"id":"b","layout_id":"L","measure_id":"m","kind":"system","hard":false})"},
      {&read_back<model::LayoutBreak>, R"({"id":"b","layout_id":"L","measure_id":"m","kind":"system"})",
       "missing field `hard` at line 1 column 59"},
      {&read_back<model::LayoutBreak>, R"({"id":"b","layout_id":"L","measure_id":"m","kind":"system","hard":"true"})",
       "invalid type: string \"true\", expected a boolean at line 1 column 72"},
      {&read_back<model::LayoutBreak>, R"({"id":"b","layout_id":"L","measure_id":"m","kind":"page","hard":true,"hard":false})",
       "duplicate field `hard` at line 1 column 75"},
      {&read_back<model::LayoutBreak>, R"(["b","L","m","page"])",
       "invalid length 4, expected struct LayoutBreak with 5 elements at line 1 column 20"},
      // An override without `value` holds null and writes it; an object value
      // comes back with its keys in order.
      {&read_back<model::LayoutOverride>, R"({"id":"o","layout_id":"L","object_id":"x","property":"p"})",
       R"({"id":"o","layout_id":"L","object_id":"x","property":"p","value":null})"},
      {&read_back<model::LayoutOverride>, R"(["o","L","x","p"])",
       R"({"id":"o","layout_id":"L","object_id":"x","property":"p","value":null})"},
      {&read_back<model::LayoutOverride>, R"({"id":"o","layout_id":"L","object_id":"x","property":"p","value":{"b":1,"a":2}})",
       R"({"id":"o","layout_id":"L","object_id":"x","property":"p","value":{"a":2,"b":1}})"},
      {&read_back<model::LayoutOverride>, R"(["o","L","x","p",[1,{"z":null,"a":1.5e2,"a":[]}]])",
       R"({"id":"o","layout_id":"L","object_id":"x","property":"p","value":[1,{"a":[],"z":null}]})"},
      {&read_back<model::LayoutOverride>, R"(["o","L","x"])",
       "invalid length 3, expected struct LayoutOverride with 5 elements at line 1 column 13"},
      {&read_back<model::LayoutOverride>, R"({"id":"o","layout_id":"L","object_id":"x","property":"p","value":null,"value":1})",
       "duplicate field `value` at line 1 column 77"},
      {&read_back<model::LayoutWidth>, R"({"layout_id":"L","available_system_width_su":-12})",
       R"({"layout_id":"L","available_system_width_su":-12})"},
      {&read_back<model::LayoutWidth>, R"(["L"])", "invalid length 1, expected struct LayoutWidth with 2 elements at line 1 column 5"},
      // A staff spacing without a system writes three keys; in the array form
      // the system may be left out only together with `extra_su`, which fails.
      {&read_back<model::StaffSpacing>, R"({"layout_id":"L","staff_id":"S","system_first_measure_id":null,"extra_su":0})",
       R"({"layout_id":"L","staff_id":"S","extra_su":0})"},
      {&read_back<model::StaffSpacing>, R"(["L","S","m3",-2])",
       R"({"layout_id":"L","staff_id":"S","system_first_measure_id":"m3","extra_su":-2})"},
      {&read_back<model::StaffSpacing>, R"(["L","S",null,12])", R"({"layout_id":"L","staff_id":"S","extra_su":12})"},
      {&read_back<model::StaffSpacing>, R"(["L","S"])",
       "invalid length 3, expected struct StaffSpacing with 4 elements at line 1 column 9"},
      {&read_back<model::StaffSpacing>, R"(["L","S","m"])",
       "invalid length 3, expected struct StaffSpacing with 4 elements at line 1 column 13"},
      {&read_back<model::StaffSpacing>, R"({"layout_id":"L","staff_id":"S","extra":3})",
       "missing field `extra_su` at line 1 column 42"},
  };
  run(cases);
}

TEST(LayoutsJson, ApprovedLayoutCarriesItsIdentityFlat) {
  const Case cases[] = {
      {&read_back<model::ApprovedLayout>, kApproved, kApproved},
      // Keys in any order; the identity keys are sorted out at the end.
      {&read_back<model::ApprovedLayout>,
       R"({"engine":"e","font_digest":"f","style_digest":"s","system_starts":["m1","m9"],"revision":3,"extra":{"k":[1]}})",
       kApproved},
      {&read_back<model::ApprovedLayout>, R"({"revision":3,"system_starts":["m1"],"font_digest":"f","engine":"e"})",
       "missing field `style_digest` at line 1 column 68"},
      {&read_back<model::ApprovedLayout>, R"({"revision":1,"system_starts":[],"style_digest":"s","font_digest":"f"})",
       "missing field `engine` at line 1 column 70"},
      {&read_back<model::ApprovedLayout>,
       R"({"revision":3,"system_starts":["m1"],"style_digest":"s","style_digest":"t","font_digest":"f","engine":"e"})",
       "duplicate field `style_digest` at line 1 column 106"},
      {&read_back<model::ApprovedLayout>, R"({"revision":1,"revision":2})", "duplicate field `revision` at line 1 column 24"},
      {&read_back<model::ApprovedLayout>, R"({"style_digest":"s","font_digest":"f","engine":"e"})",
       "missing field `revision` at line 1 column 51"},
      {&read_back<model::ApprovedLayout>, R"({"revision":3,"style_digest":"s","font_digest":"f","engine":"e"})",
       "missing field `system_starts` at line 1 column 64"},
      // The identity is read only once the object has ended, so a fault of
      // the approved layout's own keys later in the object wins.
      {&read_back<model::ApprovedLayout>, R"({"engine":5,"system_starts":[],"revision":-1,"style_digest":"s","font_digest":"f"})",
       "invalid value: integer `-1`, expected u64 at line 1 column 44"},
      {&read_back<model::ApprovedLayout>, R"({"engine":5,"system_starts":[],"revision":1,"style_digest":"s","font_digest":"f"})",
       "invalid type: integer `5`, expected a string at line 1 column 81"},
      // No array form.
      {&read_back<model::ApprovedLayout>, R"([3,["m1"],"s","f","e"])",
       "invalid type: sequence, expected struct ApprovedLayout at line 1 column 0"},
      {&read_back<model::ApprovedLayout>, R"("x")", "invalid type: string \"x\", expected struct ApprovedLayout at line 1 column 3"},
  };
  run(cases);
}

TEST(LayoutsJson, ValueTreeMessages) {
  const Case cases[] = {
      {&tree_read_back<model::LayoutOffset>, R"({"object_id":"e","x":0,"y":0,"mode":{"soft":null}})",
       R"({"object_id":"e","x":0,"y":0,"mode":"soft"})"},
      {&tree_read_back<model::LayoutOffset>, R"({"object_id":"e","x":0,"y":0,"mode":null})",
       "invalid type: null, expected string or map"},
      {&tree_read_back<model::LayoutOffset>, R"({"object_id":"e","x":0,"y":0,"mode":{}})",
       "invalid value: map, expected map with a single key"},
      {&tree_read_back<model::LayoutOffset>, R"(["e",0,0,{"hard":null,"soft":null}])",
       "invalid value: map, expected map with a single key"},
      {&tree_read_back<model::LayoutOffset>, R"(["e",0,0,"hard",1])", "invalid length 5, expected fewer elements in array"},
      {&tree_read_back<model::Layout>, R"([["L1"],[]])", "invalid type: sequence, expected a string"},
      {&tree_read_back<std::vector<model::Layout>>, R"([["L1",[]],["L2"]])",
       "invalid length 1, expected struct Layout with 7 elements"},
      {&tree_read_back<model::ApprovedLayout>, R"([3,[],"s","f","e"])", "invalid type: sequence, expected struct ApprovedLayout"},
      {&tree_read_back<model::ApprovedLayout>, R"({"revision":3,"system_starts":[],"font_digest":"f","engine":"e","x":1})",
       "missing field `style_digest`"},
  };
  run(cases);
}

TEST(LayoutsJson, TrackingReportsKeysOutsideFreeValuesAndApprovedLayouts) {
  records::IgnoredKeySet ignored;
  auto layouts = records::from_json_tracked<std::vector<model::Layout>>(
      R"([{"id":"L","offsets":[{"object_id":"a","x":0,"y":0},{"object_id":"b","x":1,"y":1,"extra":true}]},)"
      R"(["M",[["c",0,0,"soft"],{"object_id":"d","x":0,"y":0,"note":1}]]])",
      ignored);
  ASSERT_TRUE(layouts) << layouts.error().to_string();
  auto approved = records::from_json_tracked<std::map<std::string, model::ApprovedLayout>>(
      R"({"L":{"revision":1,"system_starts":[],"style_digest":"s","font_digest":"f","engine":"e","extra":{"k":1}}})",
      ignored);
  ASSERT_TRUE(approved) << approved.error().to_string();
  auto overrides = records::from_json_tracked<std::vector<model::LayoutOverride>>(
      R"([{"id":"o","layout_id":"L","object_id":"x","property":"p","value":{"extra":1},"why":"?"}])", ignored);
  ASSERT_TRUE(overrides) << overrides.error().to_string();
  auto spacing = records::from_json_tracked<model::StaffSpacing>(
      R"({"layout_id":"L","staff_id":"S","system_first_measure_id":"m","extra_su":1,"extra":2})", ignored);
  ASSERT_TRUE(spacing) << spacing.error().to_string();
  EXPECT_EQ(std::vector<std::string>(ignored.begin(), ignored.end()),
            (std::vector<std::string>{"0.offsets.1.extra", "0.why", "1.1.1.note", "extra"}));
}

TEST(LayoutsJson, ReaderFrontEndsAgree) {
  const Agreement cases[] = {
      {&disagreement<model::Layout>, R"(["L1",[["e",1,2],{"object_id":"f","x":3,"y":4,"mode":"soft"}],"n",["a"]])"},
      {&disagreement<model::Layout>, R"({"id":"L1"})"},
      {&disagreement<model::Layout>, R"(["L1"])"},
      {&disagreement<model::LayoutOffset>, R"({"object_id":"e","x":0,"y":0,"mode":{"soft":null}})"},
      {&disagreement<model::LayoutOffset>, R"({"object_id":"e","x":0,"y":0,"mode":"medium"})"},
      {&disagreement<model::LayoutOffset>, R"({"object_id":"e","x":9223372036854775808,"y":0})"},
      {&disagreement<model::LayoutOffset>, R"({"object_id":"e","x":1.5,"y":0})"},
      {&disagreement<model::LayoutBreak>, R"(["b","L","m","system",true])"},
      {&disagreement<model::LayoutBreak>, R"({"id":"b","layout_id":"L","measure_id":"m","kind":"page","hard":"yes"})"},
      {&disagreement<model::LayoutOverride>, R"(["o","L","x","p"])"},
      {&disagreement<model::LayoutOverride>, R"({"id":"o","layout_id":"L","object_id":"x","property":"p","value":{"b":[1,{"d":2,"c":3}]}})"},
      {&disagreement<model::LayoutWidth>, R"({"layout_id":"L"})"},
      {&disagreement<model::StaffSpacing>, R"(["L","S",null,12])"},
      {&disagreement<model::StaffSpacing>, R"(["L","S"])"},
      {&disagreement<model::ApprovedLayout>, R"({"engine":"e","font_digest":"f","style_digest":"s","system_starts":[],"revision":3,"x":1})"},
      {&disagreement<model::ApprovedLayout>, R"({"revision":3,"system_starts":[],"style_digest":"s","font_digest":"f"})"},
      {&disagreement<model::ApprovedLayout>, R"([3,[],"s","f","e"])"},
  };
  run(cases);
}

TEST(LayoutsJson, RoundTrip) {
  round_trip_all(
      model::Layout{"L", {}, "", {}, "", "", {}},
      model::Layout{"L", {{"a", -1, 2, pins::PinMode::Hard}, {"b", INT64_MIN, INT64_MAX, pins::PinMode::Soft}},
                    "Flute", {"as1", "as2"}, "part", "part", {"pl1"}},
      model::LayoutBreak{"b", "L", "m", "page", true},
      model::LayoutOverride{"o", "L", "x", "p", json::Value()},
      model::LayoutOverride{"o", "L", "x", "p", json::Value(json::Array{json::Value(1.5), json::Value("t"), json::Value(false)})},
      model::LayoutWidth{"L", -7}, model::StaffSpacing{"L", "S", std::nullopt, 0},
      model::StaffSpacing{"L", "S", "", 5}, model::LayoutIdentity{"", "", ""},
      model::ApprovedLayout{UINT64_MAX, {"m1", "m2"}, {"s", "f", "e"}});
}

// The flattened identity feeds every writer: the fingerprint tells apart two
// approved layouts that differ only there.
TEST(LayoutsJson, ApprovedLayoutIdentityReachesTheFingerprint) {
  const model::ApprovedLayout a{3, {"m1"}, {"s", "f", "e1"}};
  model::ApprovedLayout b = a;
  b.identity.engine = "e2";
  auto fa = jobs::answer_cache::fingerprint(a);
  auto fb = jobs::answer_cache::fingerprint(b);
  ASSERT_TRUE(fa && fb);
  EXPECT_NE(*fa, *fb);
  EXPECT_EQ(*jobs::answer_cache::fingerprint(model::ApprovedLayout(a)), *fa);
  EXPECT_EQ(json::to_compact(records::to_value(a)),
            R"({"engine":"e1","font_digest":"f","revision":3,"style_digest":"s","system_starts":["m1"]})");
}

}  // namespace
