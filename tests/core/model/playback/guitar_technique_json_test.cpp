// JSON form of guitar techniques as the document's table holds them: the
// bend defaults to 0 but is refused as null; unknown keys are reported.

#include <gtest/gtest.h>

#include "model/guitar_technique_json.h"
#include "support/record_cases.h"
#include "playback_cases.h"

namespace {

using namespace record_cases;
using playback_tests::tracked_paths;

TEST(GuitarTechniqueJson, ReadAndWrite) {
  using G = guitar::GuitarTechnique;
  const Case cases[] = {
      {&read_back<G>, R"({"id":"g1","kind":"bend","event_id":"e1"})", R"({"id":"g1","kind":"bend","event_id":"e1","bend_semitones":0})"},
      {&read_back<G>, R"({"id":"g1","kind":"bend","event_id":"e1","bend_semitones":2})",
       R"({"id":"g1","kind":"bend","event_id":"e1","bend_semitones":2})"},
      {&read_back<G>, R"({"bend_semitones":null})", "invalid type: null, expected u8 at line 1 column 22"},
      {&read_back<G>, R"({"bend_semitones":256})", "invalid value: integer `256`, expected u8 at line 1 column 21"},
      {&read_back<G>, R"({"bend_semitones":-1})", "invalid value: integer `-1`, expected u8 at line 1 column 20"},
      {&read_back<G>, R"({"kind":"bend","event_id":"e1"})", "missing field `id` at line 1 column 31"},
      {&read_back<G>, R"({"id":"g","event_id":"e1"})", "missing field `kind` at line 1 column 26"},
      {&read_back<G>, R"({"bend_semitones":1,"bend_semitones":1})", "duplicate field `bend_semitones` at line 1 column 36"},
      {&read_back<G>, R"({"id":null})", "invalid type: null, expected a string at line 1 column 10"},
      {&tracked_paths<std::vector<G>>, R"([{"id":"g1","kind":"bend","event_id":"e1","note":1}])", "0.note"},
  };
  run(cases);
  round_trip(G{"g", "vibrato", "e", 0});
}

}  // namespace
