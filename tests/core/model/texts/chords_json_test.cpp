// Chord symbols: `components` always written yet defaulted, required flags,
// degrees, diagrams starting at fret 1, optional offset and diagram that take
// null, and the array form in which `components` can never default.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "jobs/answer_cache/fingerprint.h"
#include "model/chords_json.h"
#include "support/record_cases.h"

namespace {

using namespace record_cases;
using model::ChordDegree;
using model::ChordDiagram;
using model::ChordSymbol;

constexpr std::string_view kBareChord =
    R"({"id":"c","anchor":{"event_id":"e","edge":""},"text":"C","visible":true,"components":[],"marked_unparsed":false})";

TEST(ChordsJson, ChordSymbols) {
  const Case cases[] = {
      {&read_back<ChordSymbol>, R"({"id":"c","anchor":{"event_id":"e"},"text":"C","visible":true,"marked_unparsed":false})", kBareChord},
      {&read_back<ChordSymbol>, R"({"id":"c","anchor":["e"],"text":"C","visible":true,"marked_unparsed":false,"diagram":null,"offset":null})",
       kBareChord},
      {&read_back<ChordSymbol>, R"(["c",["e"],"C",true,[],false])", kBareChord},
      {&read_back<ChordSymbol>,
       R"({"id":"c","anchor":["e","start"],"text":"C","visible":true,"components":[{"text":"C","kind":"root"},3,null],)"
       R"("marked_unparsed":true,"degrees":[[9,-1,"add",true]],"diagram":{"strings":[null,3,2,0,1,0]},"offset":{"n":2,"d":4}})",
       R"({"id":"c","anchor":{"event_id":"e","edge":"start"},"text":"C","visible":true,"components":[{"kind":"root","text":"C"},3,null],)"
       R"("marked_unparsed":true,"degrees":[{"value":9,"alter":-1,"kind":"add","visible":true}],)"
       R"("diagram":{"strings":[null,3,2,0,1,0],"first_fret":1},"offset":{"n":1,"d":2}})"},
      {&read_back<ChordSymbol>, R"({"id":"c","anchor":["e"],"text":"C","marked_unparsed":true})", "missing field `visible` at line 1 column 59"},
      {&read_back<ChordSymbol>, R"({"id":"c","anchor":["e"],"visible":true})", "missing field `text` at line 1 column 40"},
      {&read_back<ChordSymbol>, "{}", "missing field `id` at line 1 column 2"},
      // `components` defaults but `marked_unparsed` after it does not.
      {&read_back<ChordSymbol>, R"(["c",["e"],"C",true,[]])", "invalid length 5, expected struct ChordSymbol with 9 elements at line 1 column 23"},
      {&read_back<ChordSymbol>, R"(["c",["e"],"C",true])", "invalid length 5, expected struct ChordSymbol with 9 elements at line 1 column 20"},
      {&read_back<ChordSymbol>, R"({"id":"c","anchor":["e"],"text":"C","visible":true,"marked_unparsed":false,"diagram":null,"diagram":{"strings":[]}})",
       "duplicate field `diagram` at line 1 column 99"},
      {&read_back<ChordSymbol>, R"({"id":"c","anchor":["e"],"text":"C","visible":true,"marked_unparsed":false,"offset":[1,0]})",
       "rational denominator must be positive at line 1 column 90"},
      {&read_back<ChordSymbol>, R"({"id":"c","anchor":["e"],"text":"C","visible":true,"marked_unparsed":false,"components":null})",
       "invalid type: null, expected a sequence at line 1 column 92"},
      {&read_back<ChordSymbol>, R"({"id":"c","anchor":["e"],"text":"C","visible":"yes","marked_unparsed":false})",
       "invalid type: string \"yes\", expected a boolean at line 1 column 51"},
      {&read_back<ChordSymbol>, R"({"id":"c","anchor":{"edge":"end"},"text":"C","visible":true,"marked_unparsed":false})",
       "missing field `event_id` at line 1 column 33"},
  };
  run(cases);
}

TEST(ChordsJson, DegreesAndDiagrams) {
  const Case cases[] = {
      {&read_back<ChordDegree>, R"([9,-1,"add",true])", R"({"value":9,"alter":-1,"kind":"add","visible":true})"},
      {&read_back<ChordDegree>, R"([9,-1,"add"])", "invalid length 3, expected struct ChordDegree with 4 elements at line 1 column 12"},
      {&read_back<ChordDegree>, R"({"value":1,"alter":-2147483648,"kind":"","visible":false})",
       R"({"value":1,"alter":-2147483648,"kind":"","visible":false})"},
      {&read_back<ChordDegree>, R"({"value":2147483648,"alter":0,"kind":"add","visible":true})",
       "invalid value: integer `2147483648`, expected i32 at line 1 column 19"},
      {&read_back<ChordDegree>, R"({"value":1,"alter":1.5,"kind":"add","visible":true})", "invalid type: floating point `1.5`, expected i32 at line 1 column 22"},
      {&read_back<ChordDegree>, R"({"value":1,"alter":0,"visible":true})", "missing field `kind` at line 1 column 36"},
      // `first_fret` is 1 when absent, and always written.
      {&read_back<ChordDiagram>, R"({"strings":[null,3,2,0,1,0]})", R"({"strings":[null,3,2,0,1,0],"first_fret":1})"},
      {&read_back<ChordDiagram>, R"([[null,3,2,0,1,0]])", R"({"strings":[null,3,2,0,1,0],"first_fret":1})"},
      {&read_back<ChordDiagram>, R"([[0,null,3],5])", R"({"strings":[0,null,3],"first_fret":5})"},
      {&read_back<ChordDiagram>, R"({"strings":[],"first_fret":0})", R"({"strings":[],"first_fret":0})"},
      {&read_back<ChordDiagram>, R"({"first_fret":5})", "missing field `strings` at line 1 column 16"},
      {&read_back<ChordDiagram>, R"({"strings":[256]})", "invalid value: integer `256`, expected u8 at line 1 column 15"},
      {&read_back<ChordDiagram>, R"({"strings":[-1]})", "invalid value: integer `-1`, expected u8 at line 1 column 14"},
      {&read_back<ChordDiagram>, R"({"strings":["x"]})", "invalid type: string \"x\", expected u8 at line 1 column 15"},
      {&read_back<ChordDiagram>, R"({"strings":null})", "invalid type: null, expected a sequence at line 1 column 15"},
      {&read_back<ChordDiagram>, R"({"strings":[],"first_fret":null})", "invalid type: null, expected u8 at line 1 column 31"},
      {&read_back<ChordDiagram>, R"([[],1,2])", "trailing characters at line 1 column 7"},
  };
  run(cases);
}

TEST(ChordsJson, TrackingReachesDegreesButNotComponents) {
  records::IgnoredKeySet ignored;
  auto chords = records::from_json_tracked<std::vector<ChordSymbol>>(
      R"([{"id":"c","anchor":["e"],"text":"C","visible":true,"components":[{"label":"x"}],"marked_unparsed":false,)"
      R"("label":"y","degrees":[{"value":9,"alter":0,"kind":"add","visible":true,"label":"z"}],"diagram":{"strings":[],"barre":1}}])",
      ignored);
  ASSERT_TRUE(chords) << chords.error().to_string();
  EXPECT_EQ(std::vector<std::string>(ignored.begin(), ignored.end()),
            (std::vector<std::string>{"0.degrees.0.label", "0.diagram.?.barre", "0.label"}));
}

TEST(ChordsJson, ReaderFrontEndsAgree) {
  const Agreement cases[] = {
      {&disagreement<ChordSymbol>, R"(["c",["e","end"],"C7",false,[1,"x",null,{"b":[true]}],true,[[5,-1,"alt",false]],[[null,1]],[3,6]])"},
      {&disagreement<ChordSymbol>, R"(["c",["e"],"C",true])"},
      {&disagreement<ChordSymbol>, R"({"id":"c","anchor":["e"],"text":"C","visible":true,"marked_unparsed":false,"offset":[1,0]})"},
      {&disagreement<ChordDegree>, R"({"value":2147483648,"alter":0,"kind":"add","visible":true})"},
      {&disagreement<ChordDiagram>, R"({"strings":[null,255]})"},
      {&disagreement<ChordDiagram>, R"({"strings":[],"first_fret":null})"},
  };
  run(cases);
}

TEST(ChordsJson, RoundTripAndStructuralEquality) {
  auto components = json::parse(R"([{"a":1,"b":[null,2.5]},"x",-3,false])");
  ASSERT_TRUE(components);
  ChordSymbol full{"c", {"e", "start"}, "Cmaj7", true, std::vector<json::Value>(components->as_array().begin(), components->as_array().end()), true,
                   {{7, 1, "alter", true}, {5, 0, "subtract", false}}, ChordDiagram{{std::nullopt, 0, 255}, 0},
                   rational::Rational{-3, 4}};
  round_trip_all(full, ChordSymbol{"c", {"e", ""}, "", false, {}, false, {}, std::nullopt, std::nullopt},
                 ChordDegree{INT32_MIN, INT32_MAX, "add", false}, ChordDiagram{{}, 1});
  // Member order inside a component does not matter.
  auto reordered = json::parse(R"([{"b":[null,2.5],"a":1},"x",-3,false])");
  ASSERT_TRUE(reordered);
  ChordSymbol same = full;
  same.components.assign(reordered->as_array().begin(), reordered->as_array().end());
  EXPECT_EQ(same, full);
  // ... and neither does it for the fingerprint, which sees sorted members.
  auto a = jobs::answer_cache::fingerprint(full);
  auto b = jobs::answer_cache::fingerprint(same);
  ASSERT_TRUE(a && b);
  EXPECT_EQ(*a, *b);
  same.diagram->first_fret = 1;
  EXPECT_NE(*jobs::answer_cache::fingerprint(same), *a);
}

}  // namespace
