// Tacet marks and pass overrides: every key required, passes as written
// (repeats and empty lists included), and the effect tagged by `kind` whose
// unknown keys are neither read nor reported (messages raised inside an
// effect's own keys are compared without their position).

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "model/passes_json.h"
#include "message_of.h"
#include "support/record_cases.h"

namespace {

using namespace record_cases;
using texts_cases::message_of;
using model::PassEffect;
using model::PassOverride;
using model::TacetMark;
namespace effect = model::pass_effect;

#define OVERRIDE_HEAD R"({"id":"p1","assignment_id":"a1","start_measure_id":"m1","end_measure_id":"m4",)"

TEST(PassesJson, Overrides) {
  const Case cases[] = {
      {&read_back<PassOverride>, OVERRIDE_HEAD R"("passes":[2],"effect":{"kind":"tacet"}})",
       OVERRIDE_HEAD R"("passes":[2],"effect":{"kind":"tacet"}})"},
      {&read_back<PassOverride>, OVERRIDE_HEAD R"("note":"x","passes":[],"effect":{"level":"pp","kind":"dynamic","x":1}})",
       OVERRIDE_HEAD R"("passes":[],"effect":{"kind":"dynamic","level":"pp"}})"},
      {&read_back<PassOverride>, R"(["p1","a1","m1","m4",[1,1,3],["variant","alt"]])",
       OVERRIDE_HEAD R"("passes":[1,1,3],"effect":{"kind":"variant","variant_id":"alt"}})"},
      {&read_back<PassOverride>, OVERRIDE_HEAD R"("passes":[4294967295],"effect":["tacet"]})",
       OVERRIDE_HEAD R"("passes":[4294967295],"effect":{"kind":"tacet"}})"},
      {&read_back<PassOverride>, OVERRIDE_HEAD R"("passes":[2],"effect":{"kind":"mute"}})",
       "unknown variant `mute`, expected one of `tacet`, `dynamic`, `variant` at line 1 column 114"},
      {&read_back<PassOverride>, OVERRIDE_HEAD R"("passes":[2],"effect":null})",
       "invalid type: null, expected internally tagged enum PassEffect at line 1 column 104"},
      {&read_back<PassOverride>, OVERRIDE_HEAD R"("passes":[2],"effect":"tacet"})",
       "invalid type: string \"tacet\", expected internally tagged enum PassEffect at line 1 column 107"},
      {&read_back<PassOverride>, OVERRIDE_HEAD R"("passes":[4294967296],"effect":["tacet"]})",
       "invalid value: integer `4294967296`, expected u32 at line 1 column 98"},
      {&read_back<PassOverride>, OVERRIDE_HEAD R"("passes":[-1],"effect":["tacet"]})", "invalid value: integer `-1`, expected u32 at line 1 column 90"},
      {&read_back<PassOverride>, OVERRIDE_HEAD R"("passes":[1.5],"effect":["tacet"]})",
       "invalid type: floating point `1.5`, expected u32 at line 1 column 91"},
      {&read_back<PassOverride>, OVERRIDE_HEAD R"("passes":2,"effect":["tacet"]})", "invalid type: integer `2`, expected a sequence at line 1 column 88"},
      {&read_back<PassOverride>, OVERRIDE_HEAD R"("passes":[2]})", "missing field `effect` at line 1 column 91"},
      {&read_back<PassOverride>, R"(["p1","a1","m1","m4",[2]])", "invalid length 5, expected struct PassOverride with 6 elements at line 1 column 25"},
      {&read_back<PassOverride>, OVERRIDE_HEAD R"("id":"p1","passes":[2],"effect":["tacet"]})", "duplicate field `id` at line 1 column 82"},
      {&read_back<TacetMark>, R"(["t","mv","a"])", R"({"id":"t","movement_id":"mv","assignment_id":"a"})"},
      {&read_back<TacetMark>, R"({"id":"t","movement_id":"mv"})", "missing field `assignment_id` at line 1 column 29"},
      {&read_back<TacetMark>, R"(["t","mv"])", "invalid length 2, expected struct TacetMark with 3 elements at line 1 column 10"},
  };
  run(cases);
}

TEST(PassesJson, Effects) {
  const Case cases[] = {
      {&read_back<PassEffect>, R"({"kind":"tacet","level":"p"})", R"({"kind":"tacet"})"},
      {&read_back<PassEffect>, R"(["variant","v"])", R"({"kind":"variant","variant_id":"v"})"},
      {&read_back<PassEffect>, R"({"variant_id":"v","kind":"variant"})", R"({"kind":"variant","variant_id":"v"})"},
      {&read_back<PassEffect>, "[]", "missing field `kind` at line 1 column 2"},
      {&read_back<PassEffect>, R"({"kind":1})", "invalid type: integer `1`, expected variant identifier at line 1 column 9"},
      {&read_back<PassEffect>, R"({"kind":"tacet","kind":"tacet"})", "duplicate field `kind` at line 1 column 22"},
      {&message_of<PassEffect>, R"({"kind":"dynamic"})", "missing field `level`"},
      {&message_of<PassEffect>, R"({"kind":"variant","level":"p"})", "missing field `variant_id`"},
      {&message_of<PassEffect>, R"(["dynamic"])", "invalid length 0, expected struct variant PassEffect::Dynamic with 1 element"},
      {&message_of<PassEffect>, R"(["dynamic","p","q"])", "invalid length 2, expected 1 element in sequence"},
      {&message_of<PassEffect>, R"(["tacet","p"])", "invalid length 1, expected 0 elements in sequence"},
      {&message_of<PassEffect>, R"({"kind":"dynamic","level":5})", "invalid type: integer `5`, expected a string"},
  };
  run(cases);
}

TEST(PassesJson, TrackingSkipsInsideEffects) {
  records::IgnoredKeySet ignored;
  auto overrides = records::from_json_tracked<std::vector<PassOverride>>(
      R"([["p","a","m1","m2",[],{"kind":"tacet","level":"p"}],)"
      R"({"id":"p","assignment_id":"a","start_measure_id":"m","end_measure_id":"m","passes":[1],"note":1,)"
      R"("effect":{"kind":"dynamic","level":"f","extra":2}}])",
      ignored);
  ASSERT_TRUE(overrides) << overrides.error().to_string();
  EXPECT_EQ(std::vector<std::string>(ignored.begin(), ignored.end()), (std::vector<std::string>{"1.note"}));
}

TEST(PassesJson, ReaderFrontEndsAgree) {
  const Agreement cases[] = {
      {&disagreement<PassOverride>, R"(["p1","a1","m1","m4",[1,1,3],{"kind":"dynamic","level":"pp"}])"},
      {&disagreement<PassOverride>, OVERRIDE_HEAD R"("passes":[2],"effect":null})"},
      {&disagreement<PassOverride>, OVERRIDE_HEAD R"("passes":[-1],"effect":["tacet"]})"},
      {&disagreement<PassEffect>, R"({"kind":"variant"})"},
      {&disagreement<PassEffect>, R"(["dynamic","p","q"])"},
      {&disagreement<PassEffect>, R"({"kind":"mute"})"},
      {&disagreement<PassEffect>, R"("tacet")"},
      {&disagreement<TacetMark>, R"({"id":"t","assignment_id":"a"})"},
  };
  run(cases);
}

TEST(PassesJson, RoundTrip) {
  round_trip_all(PassOverride{"p", "a", "m1", "m1", {}, effect::Tacet{}},
                 PassOverride{"p", "a", "m2", "m1", {3, 1, 3, UINT32_MAX}, effect::Dynamic{"ppp"}},
                 PassOverride{"p", "", "", "", {0}, effect::Variant{""}}, TacetMark{"t", "mv", "a"});
}

}  // namespace
