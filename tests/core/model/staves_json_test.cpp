// JSON forms of the staff records: which defaulted keys are still always
// written (ossia clef, label, notes and played; staff type line count and
// tunings) and which are left out (divisi staves, a zero tuning alter, a
// rhythmic slash kind), and their reading messages.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "model/staves_json.h"
#include "support/record_cases.h"

namespace {

using namespace record_cases;

constexpr std::string_view kOssia =
    R"({"id":"o","parent_staff_id":"s","start_measure_id":"m1","end_measure_id":"m2","clef":"","label":"","notes":[],"played":false})";

TEST(StavesJson, ReadAndWriteBack) {
  const Case cases[] = {
      {&read_back<model::Staff>, R"({"id":"s","assignment_id":"a"})", R"({"id":"s","assignment_id":"a","clef":""})"},
      {&read_back<model::Staff>, R"(["s","a","bass"])", R"({"id":"s","assignment_id":"a","clef":"bass"})"},
      {&read_back<model::Staff>, R"(["s"])", "invalid length 1, expected struct Staff with 3 elements at line 1 column 5"},
      {&read_back<model::Voice>, R"({"id":"v"})", "missing field `staff_id` at line 1 column 10"},
      {&read_back<model::StaffRange>, R"({"staff_id":"s","low":["E",2,[0,1]],"high":{"step":"C","octave":6,"alter":{"n":0,"d":1}}})",
       R"({"staff_id":"s","low":{"step":"E","octave":2,"alter":{"n":0,"d":1}},"high":{"step":"C","octave":6,"alter":{"n":0,"d":1}}})"},
      {&read_back<model::StaffRange>, R"({"staff_id":"s","low":{"step":"E","octave":2},"high":["C",6,[0,1]]})",
       "missing field `alter` at line 1 column 45"},
      // Staff types: line count and tunings are written even when defaulted;
      // a tuning line leaves out a zero alter.
      {&read_back<model::StaffTypeEvent>, R"(["t","s","m",[0,1],"tab"])",
       R"({"id":"t","staff_id":"s","measure_id":"m","offset":{"n":0,"d":1},"staff_type":"tab","line_count":0,"tunings":[]})"},
      {&read_back<model::StaffTypeEvent>,
       R"({"id":"t","staff_id":"s","measure_id":"m","offset":[1,2],"staff_type":"tab","line_count":6,)"
       R"("tunings":[[6,"E",2],{"string":5,"step":"A","octave":2,"alter":0},{"string":1,"step":"F","octave":4,"alter":1}]})",
       R"({"id":"t","staff_id":"s","measure_id":"m","offset":{"n":1,"d":2},"staff_type":"tab","line_count":6,)"
       R"("tunings":[{"string":6,"step":"E","octave":2},{"string":5,"step":"A","octave":2},{"string":1,"step":"F","octave":4,"alter":1}]})"},
      {&read_back<model::StaffTypeEvent>, R"(["t","s","m",[0,1]])",
       "invalid length 4, expected struct StaffTypeEvent with 7 elements at line 1 column 19"},
      {&read_back<model::StaffTuningLine>, R"({"string":256,"step":"E","octave":4})",
       "invalid value: integer `256`, expected u8 at line 1 column 13"},
      {&read_back<model::StaffTuningLine>, R"({"string":1,"step":"E","octave":4,"alter":null})",
       "invalid type: null, expected i8 at line 1 column 46"},
      {&read_back<model::StaffTuningLine>, R"([1,"E"])",
       "invalid length 2, expected struct StaffTuningLine with 4 elements at line 1 column 7"},
      {&read_back<model::LinkedTab>, R"(["s","drop_d"])", R"({"staff_id":"s","tuning":"drop_d"})"},
      {&read_back<model::TabPosition>, R"(["p","e",1,6,12])", R"({"id":"p","event_id":"e","pitch_index":1,"string":6,"fret":12})"},
      {&read_back<model::TabPosition>, R"({"id":"p","event_id":"e","pitch_index":0,"string":6,"fret":256})",
       "invalid value: integer `256`, expected u8 at line 1 column 62"},
      {&read_back<model::TabPosition>, R"({"id":"p","event_id":"e","pitch_index":-1})",
       "invalid value: integer `-1`, expected usize at line 1 column 41"},
      {&read_back<model::CrossStaffNote>, R"(["e1","s2"])", R"({"event_id":"e1","staff_id":"s2"})"},
      // Divisi: `staves` only when true.
      {&read_back<model::DivisiRegion>, R"({"id":"d","staff_id":"s","start_measure_id":"m1","end_measure_id":"m4","staves":false})",
       R"({"id":"d","staff_id":"s","start_measure_id":"m1","end_measure_id":"m4"})"},
      {&read_back<model::DivisiRegion>, R"(["d","s","m4","m1",true])",
       R"({"id":"d","staff_id":"s","start_measure_id":"m4","end_measure_id":"m1","staves":true})"},
      {&read_back<model::DivisiRegion>, R"(["d","s","m1"])",
       "invalid length 3, expected struct DivisiRegion with 5 elements at line 1 column 14"},
      // Ossias: all eight keys are written, `played` even when false.
      {&read_back<model::OssiaStaff>, R"({"id":"o","parent_staff_id":"s","start_measure_id":"m1","end_measure_id":"m2"})", kOssia},
      {&read_back<model::OssiaStaff>, R"(["o","s","m1","m2"])", kOssia},
      {&read_back<model::OssiaStaff>, R"({"id":"o","parent_staff_id":"s","start_measure_id":"m1"})",
       "missing field `end_measure_id` at line 1 column 56"},
      {&read_back<model::OssiaStaff>, R"({"played":false,"played":true})", "duplicate field `played` at line 1 column 24"},
      {&read_back<model::OssiaStaff>,
       R"({"id":"o","parent_staff_id":"s","start_measure_id":"m1","end_measure_id":"m2","clef":"alto","label":"ossia",)"
       R"("notes":[["n1","m1",[2,4],[1,4],[]]],"played":true})",
       R"({"id":"o","parent_staff_id":"s","start_measure_id":"m1","end_measure_id":"m2","clef":"alto","label":"ossia",)"
       R"("notes":[{"id":"n1","measure_id":"m1","offset":{"n":1,"d":2},"duration":{"n":1,"d":4},"pitches":[]}],"played":true})"},
      {&read_back<model::OssiaNote>, R"({"id":"n","measure_id":"m","offset":{"n":-1,"d":4},"duration":[0,9]})",
       "missing field `pitches` at line 1 column 68"},
      {&read_back<model::OssiaNote>, R"(["n","m",[0,1],[1,0],[]])", "rational denominator must be positive at line 1 column 21"},
      {&read_back<model::OssiaNote>, R"(["n","m",[0,1],[1,4]])",
       "invalid length 4, expected struct OssiaNote with 5 elements at line 1 column 21"},
      // Slash regions: "rhythmic" is left out, `visible` defaults to true.
      {&read_back<model::SlashRegion>, R"({"id":"r","staff_id":"s","start_measure_id":"a","end_measure_id":"b"})",
       R"({"id":"r","staff_id":"s","start_measure_id":"a","end_measure_id":"b","use_stems":false,"visible":true})"},
      {&read_back<model::SlashRegion>, R"(["r","s","a","b","rhythmic",true])",
       R"({"id":"r","staff_id":"s","start_measure_id":"a","end_measure_id":"b","use_stems":true,"visible":true})"},
      {&read_back<model::SlashRegion>, R"({"id":"r","staff_id":"s","start_measure_id":"a","end_measure_id":"b","kind":"beat","visible":false})",
       R"({"id":"r","staff_id":"s","start_measure_id":"a","end_measure_id":"b","kind":"beat","use_stems":false,"visible":false})"},
      {&read_back<model::SlashRegion>, R"(["r","s","a","b","Beat"])",
       "unknown variant `Beat`, expected `rhythmic` or `beat` at line 1 column 23"},
      {&read_back<model::SlashRegion>, R"(["r","s","a","b","beat",false,null])",
       "invalid type: null, expected a boolean at line 1 column 34"},
  };
  run(cases);
}

TEST(StavesJson, TrackingReachesNestedRecords) {
  records::IgnoredKeySet ignored;
  auto ossias = records::from_json_tracked<std::vector<model::OssiaStaff>>(
      R"([{"id":"o","parent_staff_id":"s","start_measure_id":"m1","end_measure_id":"m2",)"
      R"("notes":[["n0","m1",[0,1],[1,4],[]],{"id":"n1","measure_id":"m1","offset":[1,4],"duration":[1,4],"pitches":[],"tie":true}]}])",
      ignored);
  ASSERT_TRUE(ossias) << ossias.error().to_string();
  auto staff_type = records::from_json_tracked<model::StaffTypeEvent>(
      R"(["t","s","m",[0,1],"tab",6,[{"string":6,"step":"E","octave":2,"course":2}]])", ignored);
  ASSERT_TRUE(staff_type) << staff_type.error().to_string();
  EXPECT_EQ(std::vector<std::string>(ignored.begin(), ignored.end()),
            (std::vector<std::string>{"0.notes.1.tie", "6.0.course"}));
}

TEST(StavesJson, ReaderFrontEndsAgree) {
  const Agreement cases[] = {
      {&disagreement<model::Staff>, R"(["s","a"])"},
      {&disagreement<model::StaffRange>, R"({"staff_id":"s","low":["E",2,[0,1]],"high":["C",6,[1,2]]})"},
      {&disagreement<model::StaffTypeEvent>, R"(["t","s","m",[0,1],"tab",4,[[4,"G",2,-1]]])"},
      {&disagreement<model::StaffTuningLine>, R"({"string":256,"step":"E","octave":4})"},
      {&disagreement<model::TabPosition>, R"({"id":"p","event_id":"e","pitch_index":-1})"},
      {&disagreement<model::DivisiRegion>, R"(["d","s","m1"])"},
      {&disagreement<model::OssiaStaff>, R"(["o","s","m1","m2","treble","",[["n","m",[1,2],[1,2],[["C",5,[0,1]]]]],true])"},
      {&disagreement<model::OssiaNote>, R"(["n","m",[0,1],[1,0],[]])"},
      {&disagreement<model::SlashRegion>, R"({"id":"r","staff_id":"s","start_measure_id":"a","end_measure_id":"b","kind":"beat"})"},
      {&disagreement<model::SlashRegion>, R"(["r","s","a","b","Beat"])"},
  };
  run(cases);
}

TEST(StavesJson, RoundTrip) {
  round_trip_all(
      model::Staff{"s", "a", ""}, model::Voice{"v", "s"},
      model::StaffRange{"s", pitch::Pitch{"B", 1, {-1, 1}}, pitch::Pitch{"F", 7, {1, 2}}},
      model::StaffTypeEvent{"t", "s", "m", {0, 1}, "standard", 5, {}},
      model::StaffTypeEvent{"t", "s", "m", {3, 4}, "tab", 4, {{4, "G", 1, 0}, {1, "E", 2, -128}}},
      model::LinkedTab{"s", "guitar_standard"}, model::TabPosition{"p", "e", 3, 255, 0},
      model::CrossStaffNote{"e", "s2"}, model::DivisiRegion{"d", "s", "a", "b", false},
      model::DivisiRegion{"d", "s", "a", "b", true}, model::OssiaStaff{"o", "s", "a", "b", "", "", {}, false},
      model::OssiaStaff{"o", "s", "a", "b", "bass", "alt.", {{"n", "a", {1, 3}, {1, 6}, {pitch::Pitch{"C", 3, {}}}}}, true},
      model::OssiaNote{"n", "m", {-1, 4}, {0, 1}, {}},
      model::SlashRegion{"r", "s", "a", "b", model::SlashZudadavaKind::Rhythmic, false, true},
      model::SlashRegion{"r", "s", "a", "b", model::SlashZudadavaKind::Beat, true, false});
}

}  // namespace
