// Lyric syllables and line styles: required keys, flags false when absent and
// always written.

#include <gtest/gtest.h>

#include "model/lyrics_json.h"
#include "support/record_cases.h"

namespace {

using namespace record_cases;
using model::LyricLineStyle;
using model::LyricSyllable;

constexpr std::string_view kSyllable = R"({"id":"s1","line_id":"l1","event_id":"e1","text":"la","join":"j","elision":false})";

TEST(LyricsJson, SyllablesAndLineStyles) {
  const Case cases[] = {
      {&read_back<LyricSyllable>, R"({"id":"s1","line_id":"l1","event_id":"e1","text":"la","join":"j"})", kSyllable},
      {&read_back<LyricSyllable>, R"(["s1","l1","e1","la","j"])", kSyllable},
      {&read_back<LyricSyllable>, R"({"ID":"x","id":"s1","line_id":"l1","event_id":"e1","text":"la","join":"j","elision":false})", kSyllable},
      {&read_back<LyricSyllable>, R"(["s1","l1","e1","la","extend",true])",
       R"({"id":"s1","line_id":"l1","event_id":"e1","text":"la","join":"extend","elision":true})"},
      {&read_back<LyricSyllable>, R"(["s1","l1","e1","la"])", "invalid length 4, expected struct LyricSyllable with 6 elements at line 1 column 21"},
      {&read_back<LyricSyllable>, R"({"id":"s1","line_id":"l1","event_id":"e1","text":"la"})", "missing field `join` at line 1 column 54"},
      {&read_back<LyricSyllable>, R"({"id":"s1","event_id":"e1"})", "missing field `line_id` at line 1 column 27"},
      {&read_back<LyricSyllable>, R"({"id":"s1","line_id":"l1","event_id":"e1","text":"la","join":"j","elision":null})",
       "invalid type: null, expected a boolean at line 1 column 79"},
      {&read_back<LyricSyllable>, R"(["s1","l1","e1","la","single","yes"])", "invalid type: string \"yes\", expected a boolean at line 1 column 35"},
      {&read_back<LyricLineStyle>, R"({"line_id":"v1"})", R"({"line_id":"v1","italic":false,"above":false})"},
      {&read_back<LyricLineStyle>, R"(["v1"])", R"({"line_id":"v1","italic":false,"above":false})"},
      {&read_back<LyricLineStyle>, R"(["v1",true,true])", R"({"line_id":"v1","italic":true,"above":true})"},
      {&read_back<LyricLineStyle>, "[]", "invalid length 0, expected struct LyricLineStyle with 3 elements at line 1 column 2"},
      {&read_back<LyricLineStyle>, R"(["v1",false,false,false])", "trailing characters at line 1 column 19"},
  };
  run(cases);
}

TEST(LyricsJson, ReaderFrontEndsAgree) {
  const Agreement cases[] = {
      {&disagreement<LyricSyllable>, R"(["s1","l1","e1","la","begin"])"},
      {&disagreement<LyricSyllable>, R"({"id":"s1","line_id":"l1","text":"la"})"},
      {&disagreement<LyricLineStyle>, R"({"line_id":"v","above":true})"},
      {&disagreement<LyricLineStyle>, R"({"line_id":"v","italic":1})"},
  };
  run(cases);
}

TEST(LyricsJson, RoundTrip) {
  round_trip_all(LyricSyllable{"s", "verse1", "e", "sing\u00e9", "middle", true}, LyricSyllable{"", "", "", "", "", false},
                 LyricLineStyle{"verse1", true, false}, LyricLineStyle{"v", false, true});
}

}  // namespace
