// JSON forms of what reading a source left open: reading issues with their
// candidates and patches, and unresolved source regions with their four-number
// rectangle.

#include <gtest/gtest.h>

#include <string>

#include "model/reading_json.h"
#include "support/record_cases.h"

namespace {

using namespace record_cases;

constexpr std::string_view kPatch =
    R"({"type":"t","event_id":"e5","pitches":[{"step":"C","octave":4,"alter":{"n":0,"d":1}}]})";

TEST(ReadingJson, Patches) {
  const Case cases[] = {
      {&read_back<model::ReadingPatch>, kPatch, kPatch},
      {&read_back<model::ReadingPatch>, R"({"type":"t","event_id":"e5","pitches":[["C",4,[0,1]]],"duration":null})", kPatch},
      // A free type reads and writes back unchanged; the duration is reduced.
      {&read_back<model::ReadingPatch>, R"(["replace_rests","e5",[],{"n":6,"d":16}])",
       R"({"type":"replace_rests","event_id":"e5","pitches":[],"duration":{"n":3,"d":8}})"},
      {&read_back<model::ReadingPatch>, R"(["t","e5",[]])", R"({"type":"t","event_id":"e5","pitches":[]})"},
      {&read_back<model::ReadingPatch>, R"(["t","e5"])",
       "invalid length 2, expected struct ReadingPatch with 4 elements at line 1 column 10"},
      {&read_back<model::ReadingPatch>, R"({"type":"t","event_id":"e5"})", "missing field `pitches` at line 1 column 28"},
      {&read_back<model::ReadingPatch>, R"({"pitches":[]})", "missing field `type` at line 1 column 14"},
      {&read_back<model::ReadingPatch>, R"({"Type":"t","event_id":"e","pitches":[]})",
       "missing field `type` at line 1 column 40"},
      {&read_back<model::ReadingPatch>, R"({"type":null})", "invalid type: null, expected a string at line 1 column 12"},
      {&read_back<model::ReadingPatch>, R"({"duration":{"n":1,"d":-8}})",
       "rational denominator must be positive at line 1 column 27"},
      {&read_back<model::ReadingPatch>, R"({"duration":null,"duration":{"n":1,"d":2}})",
       "duplicate field `duration` at line 1 column 27"},
  };
  run(cases);
}

constexpr std::string_view kBareIssue = R"({"id":"i1","source_digest":"d1","candidates":[]})";

TEST(ReadingJson, Issues) {
  const Case cases[] = {
      {&read_back<model::ReadingIssue>, kBareIssue, kBareIssue},
      {&read_back<model::ReadingIssue>, R"({"class":null,"source_pattern_id":null,"id":"i1","source_digest":"d1","candidates":[]})",
       kBareIssue},
      {&read_back<model::ReadingIssue>, R"(["i1","d1",null,"p7",[]])",
       R"({"id":"i1","source_digest":"d1","source_pattern_id":"p7","candidates":[]})"},
      // An empty class is present and written.
      {&read_back<model::ReadingIssue>, R"(["i1","d1","",null,[["k1",["t","e",[]]]]])",
       R"({"id":"i1","source_digest":"d1","class":"","candidates":[{"id":"k1","patch":{"type":"t","event_id":"e","pitches":[]}}]})"},
      {&read_back<model::ReadingIssue>, R"(["i1","d1"])",
       "invalid length 4, expected struct ReadingIssue with 5 elements at line 1 column 11"},
      {&read_back<model::ReadingIssue>, R"({"id":"i1","source_digest":"d1"})",
       "missing field `candidates` at line 1 column 32"},
      {&read_back<model::ReadingIssue>, R"({"id":"i1"})", "missing field `source_digest` at line 1 column 11"},
      {&read_back<model::ReadingIssue>, R"({"class":5})", "invalid type: integer `5`, expected a string at line 1 column 10"},
      {&read_back<model::ReadingIssue>, R"({"class":null,"class":"x"})", "duplicate field `class` at line 1 column 21"},
      {&read_back<model::ReadingIssue>, R"({"candidates":null})",
       "invalid type: null, expected a sequence at line 1 column 18"},
      // An error inside a candidate's patch ends the issue's read.
      {&read_back<model::ReadingIssue>,
       R"({"id":"i1","source_digest":"d1","candidates":[{"id":"k1","patch":{"type":"t","pitches":[]}}]})",
       "missing field `event_id` at line 1 column 90"},
      {&read_back<model::ReadingCandidate>, R"(["k1"])",
       "invalid length 1, expected struct ReadingCandidate with 2 elements at line 1 column 6"},
  };
  run(cases);
}

TEST(ReadingJson, UnresolvedRegions) {
  const Case cases[] = {
      {&read_back<model::UnresolvedSourceRegion>, R"({"region_id":"r","page_index":0,"rect":[0,0,10,20],"reason":"smudge"})",
       R"({"region_id":"r","page_index":0,"rect":[0.0,0.0,10.0,20.0],"reason":"smudge"})"},
      {&read_back<model::UnresolvedSourceRegion>, R"(["r",18446744073709551615,[1.5,-2,3e-7,4],""])",
       R"({"region_id":"r","page_index":18446744073709551615,"rect":[1.5,-2.0,3e-7,4.0],"reason":""})"},
      {&read_back<model::UnresolvedSourceRegion>, R"({"rect":[1,2,3]})",
       "invalid length 3, expected an array of length 4 at line 1 column 15"},
      {&read_back<model::UnresolvedSourceRegion>, R"({"rect":[1,2,3,4,5]})", "trailing characters at line 1 column 18"},
      {&read_back<model::UnresolvedSourceRegion>, R"({"rect":[1,2,null,4]})",
       "invalid type: null, expected f64 at line 1 column 17"},
      {&read_back<model::UnresolvedSourceRegion>, R"({"rect":null})",
       "invalid type: null, expected an array of length 4 at line 1 column 12"},
      {&read_back<model::UnresolvedSourceRegion>, R"({"page_index":-1})",
       "invalid value: integer `-1`, expected u64 at line 1 column 16"},
      {&read_back<model::UnresolvedSourceRegion>, R"({"page_index":1.0})",
       "invalid type: floating point `1.0`, expected u64 at line 1 column 17"},
      {&read_back<model::UnresolvedSourceRegion>, R"(["r",0,[1,2,3,4]])",
       "invalid length 3, expected struct UnresolvedSourceRegion with 4 elements at line 1 column 17"},
      {&read_back<model::UnresolvedSourceRegion>, R"({"region_id":"r","page_index":0,"rect":[1,2,3,4]})",
       "missing field `reason` at line 1 column 49"},
  };
  run(cases);
}

TEST(ReadingJson, ReadersAgreeAndTrackPaths) {
  const Agreement cases[] = {
      {&disagreement<model::ReadingIssue>, R"(["i1","d1",null,"p7",[["k1",{"type":"t","event_id":"e","pitches":[],"duration":[2,4]}]]])"},
      {&disagreement<model::ReadingIssue>, R"(["i1","d1"])"},
      {&disagreement<model::ReadingIssue>, R"({"candidates":[{"id":"k","patch":["t","e",[],[1,0]]}]})"},
      {&disagreement<model::ReadingPatch>, R"({"type":"t","event_id":"e","pitches":[["C",4]]})"},
      {&disagreement<model::UnresolvedSourceRegion>, R"({"region_id":"r","page_index":2,"rect":[1,2,3,4],"reason":"x"})"},
      {&disagreement<model::UnresolvedSourceRegion>, R"({"rect":[1,2,3]})"},
      {&disagreement<model::UnresolvedSourceRegion>, R"({"rect":[1,"2",3,4]})"},
  };
  run(cases);

  records::IgnoredKeySet ignored;
  ASSERT_TRUE(records::from_json_tracked<model::ReadingIssue>(
      R"({"id":"i","source_digest":"d","colour":0,"candidates":[["k0",["t","e",[]]],)"
      R"({"id":"k1","colour":1,"patch":{"type":"t","event_id":"e","pitches":[],"colour":2}}]})",
      ignored));
  EXPECT_EQ(ignored, (records::IgnoredKeySet{"colour", "candidates.1.colour", "candidates.1.patch.colour"}));
}

TEST(ReadingJson, RoundTrips) {
  model::ReadingPatch patch{"replace_event_pitches", "e1", {pitch::Pitch{"F", 5, rational::Rational{1, 1}}}, rational::Rational{3, 8}};
  model::ReadingIssue issue{"i", "d", "", std::nullopt, {{"k1", patch}, {"k2", model::ReadingPatch{}}}};
  round_trip_all(patch, issue, model::ReadingIssue{},
                 model::UnresolvedSourceRegion{"r", 3, {0.1, -0.0, 1e16, 2.5e-300}, "faint"});
}

}  // namespace
