// JSON forms of condensing changes, decondense objects and outcomes, and
// piano reductions. An outcome carries no tag: the first of its four shapes
// that fits wins, keys inside it are never reported, and when none fits the
// one untagged message is the error.

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "jobs/answer_cache/fingerprint.h"
#include "model/condensing_json.h"
#include "support/record_cases.h"

namespace {

using namespace record_cases;
using Outcomes = std::map<std::string, model::DecondenseAssignment>;

TEST(CondensingJson, ReadAndWriteBack) {
  const Case cases[] = {
      // Condensing changes: an empty selection is written, and is what an
      // absent key or a five-value array gives.
      {&read_back<model::CondensingChange>, R"({"id":"c","layout_id":"l","anchor":["e1","start"],"players":["p1","p2"],"policy":"a2"})",
       R"({"id":"c","layout_id":"l","anchor":{"event_id":"e1","edge":"start"},"players":["p1","p2"],"policy":"a2","selection_ids":[]})"},
      {&read_back<model::CondensingChange>, R"(["c","l",["e1"],["p1"],"a2",["x","y"]])",
       R"({"id":"c","layout_id":"l","anchor":{"event_id":"e1","edge":""},"players":["p1"],"policy":"a2","selection_ids":["x","y"]})"},
      {&read_back<model::CondensingChange>, R"(["c","l",["e1"],["p1"],"a2"])",
       R"({"id":"c","layout_id":"l","anchor":{"event_id":"e1","edge":""},"players":["p1"],"policy":"a2","selection_ids":[]})"},
      {&read_back<model::CondensingChange>, R"(["c","l",["e1"],["p1"]])",
       "invalid length 4, expected struct CondensingChange with 6 elements at line 1 column 23"},
      {&read_back<model::CondensingChange>, R"({"selection_ids":null})", "invalid type: null, expected a sequence at line 1 column 21"},
      {&read_back<model::CondensingChange>, R"({"anchor":["e1"],"anchor":["e2"]})", "duplicate field `anchor` at line 1 column 25"},
      {&read_back<model::CondensingChange>, R"({"id":"c","layout_id":"l","players":[],"policy":"x"})", "missing field `anchor` at line 1 column 52"},
      // Decondense objects: the two optional keys are left out when absent.
      {&read_back<model::DecondenseObject>, R"({"id":"o","kind":"note","voice_id":null})", R"({"id":"o","kind":"note"})"},
      {&read_back<model::DecondenseObject>, R"(["o","note"])", R"({"id":"o","kind":"note"})"},
      {&read_back<model::DecondenseObject>, R"(["o","note",null,"o2"])", R"({"id":"o","kind":"note","geometry_aligns_with":"o2"})"},
      {&read_back<model::DecondenseObject>, R"(["o","note","v1"])", R"({"id":"o","kind":"note","voice_id":"v1"})"},
      {&read_back<model::DecondenseObject>, R"(["o"])", "invalid length 1, expected struct DecondenseObject with 4 elements at line 1 column 5"},
      {&read_back<model::DecondenseObject>, R"({"voice_id":5})", "invalid type: integer `5`, expected a string at line 1 column 13"},
      // Piano reductions: every key required.
      {&read_back<model::PianoReduction>, R"(["r","l",["s1","s2"],"easy",true])",
       R"({"id":"r","layout_id":"l","staff_ids":["s1","s2"],"difficulty":"easy","melody_on_top":true})"},
      {&read_back<model::PianoReduction>, R"(["r","l",["s1"],"easy"])",
       "invalid length 4, expected struct PianoReduction with 5 elements at line 1 column 23"},
      {&read_back<model::PianoReduction>, R"(["r","l",[]])", "invalid length 3, expected struct PianoReduction with 5 elements at line 1 column 12"},
      {&read_back<model::PianoReduction>, R"({"id":"r","layout_id":"l","staff_ids":[],"difficulty":"hard"})",
       "missing field `melody_on_top` at line 1 column 61"},
      {&read_back<model::PianoReduction>, R"(["r","l",[],"easy",true,1])", "trailing characters at line 1 column 25"},
      // Outcomes, read as the values of a map so that messages carry the
      // position the map reached.
      {&read_back<Outcomes>, R"({"b":"s2","a":["s1","s3"],"c":[],"d":{"omitted":true,"reason":"rest"}})",
       R"({"a":["s1","s3"],"b":"s2","c":[],"d":{"omitted":true,"reason":"rest"}})"},
      {&read_back<Outcomes>, R"({"x":{"reason":"two voices","ambiguous":false,"note":1}})", R"({"x":{"ambiguous":false,"reason":"two voices"}})"},
      {&read_back<Outcomes>, R"({"x":{"omitted":true,"ambiguous":true,"reason":"r"}})", R"({"x":{"ambiguous":true,"reason":"r"}})"},
      {&read_back<Outcomes>, R"({"x":[true,"r"]})", R"({"x":{"ambiguous":true,"reason":"r"}})"},
      {&read_back<Outcomes>, R"({"x":{"omitted":true}})", "data did not match any variant of untagged enum DecondenseAssignment at line 1 column 22"},
      {&read_back<Outcomes>, R"({"x":{"ambiguous":"yes","reason":"r"}})",
       "data did not match any variant of untagged enum DecondenseAssignment at line 1 column 38"},
      {&read_back<Outcomes>, R"({"x":{"ambiguous":true,"ambiguous":true,"reason":"r"}})",
       "data did not match any variant of untagged enum DecondenseAssignment at line 1 column 54"},
      {&read_back<Outcomes>, R"({"x":3})", "data did not match any variant of untagged enum DecondenseAssignment at line 1 column 7"},
      {&read_back<Outcomes>, R"({"x":null})", "data did not match any variant of untagged enum DecondenseAssignment at line 1 column 10"},
      {&read_back<Outcomes>, R"({"x":["s1",2]})", "data did not match any variant of untagged enum DecondenseAssignment at line 1 column 14"},
      {&read_back<Outcomes>, R"({"x":[true,"r",1]})", "data did not match any variant of untagged enum DecondenseAssignment at line 1 column 18"},
      {&read_back<Outcomes>, R"({"x":[)", "EOF while parsing a list at line 1 column 6"},
  };
  run(cases);
}

TEST(CondensingJson, TrackingSkipsOutcomesButNotRecords) {
  records::IgnoredKeySet ignored;
  auto outcomes = records::from_json_tracked<Outcomes>(R"({"x":{"omitted":true,"reason":"r","why":{"a":1}}})", ignored);
  ASSERT_TRUE(outcomes) << outcomes.error().to_string();
  auto objects = records::from_json_tracked<std::vector<model::DecondenseObject>>(
      R"([["o","note"],{"id":"p","kind":"slur","voice":"v"}])", ignored);
  ASSERT_TRUE(objects) << objects.error().to_string();
  auto change = records::from_json_tracked<model::CondensingChange>(
      R"({"id":"c","layout_id":"l","anchor":{"event_id":"e","offset":1},"players":[],"policy":"x"})", ignored);
  ASSERT_TRUE(change) << change.error().to_string();
  EXPECT_EQ(std::vector<std::string>(ignored.begin(), ignored.end()), (std::vector<std::string>{"1.voice", "anchor.offset"}));
}

TEST(CondensingJson, ReaderFrontEndsAgree) {
  const Agreement cases[] = {
      {&disagreement<model::CondensingChange>, R"(["c","l",["e1"],["p1"],"a2"])"},
      {&disagreement<model::CondensingChange>, R"(["c","l",["e1"],["p1"]])"},
      {&disagreement<model::DecondenseObject>, R"(["o","note",null,"o2"])"},
      {&disagreement<model::DecondenseObject>, R"({"id":"o","kind":"note","voice_id":[]})"},
      {&disagreement<model::PianoReduction>, R"(["r","l",["s1"],"easy",false])"},
      {&disagreement<model::PianoReduction>, R"({"id":"r","layout_id":"l","staff_ids":[1]})"},
      {&disagreement<Outcomes>, R"({"a":"s","b":[],"c":["s1"],"d":[false,"r"],"e":{"omitted":false,"reason":"","x":0}})"},
      {&disagreement<Outcomes>, R"({"a":{"omitted":"no","reason":"r"}})"},
  };
  run(cases);
}

TEST(CondensingJson, RoundTrip) {
  round_trip_all(model::CondensingChange{"c", "l", {"e", "start"}, {"p1", "p2"}, "a2", {}},
                 model::CondensingChange{"c", "l", {"e", ""}, {}, "", {"x"}},
                 model::DecondenseObject{"o", "note", {}, {}}, model::DecondenseObject{"o", "dynamic", "v1", "o2"},
                 model::PianoReduction{"r", "l", {}, "", false}, model::PianoReduction{"r", "l", {"s1", "s2"}, "easy", true},
                 Outcomes{{"a", std::string("s")},
                          {"b", model::UnresolvedAssignment{false, "two voices"}},
                          {"c", std::vector<std::string>{}},
                          {"d", std::vector<std::string>{"s1", "s2"}},
                          {"e", model::OmittedAssignment{true, "rest"}}});
}

// A single target and a list holding that target are different outcomes,
// and are written and fingerprinted differently.
TEST(CondensingJson, SingleTargetDiffersFromListOfOne) {
  const model::DecondenseAssignment one = std::string("s1");
  const model::DecondenseAssignment list = std::vector<std::string>{"s1"};
  EXPECT_FALSE(one == list);
  EXPECT_EQ(records::to_json(one), R"("s1")");
  EXPECT_EQ(records::to_json(list), R"(["s1"])");
  auto one_print = jobs::answer_cache::fingerprint(one);
  auto list_print = jobs::answer_cache::fingerprint(list);
  ASSERT_TRUE(one_print && list_print);
  EXPECT_NE(*one_print, *list_print);
  EXPECT_EQ(*one_print, *jobs::answer_cache::fingerprint(model::DecondenseAssignment(std::string("s1"))));
}

}  // namespace
