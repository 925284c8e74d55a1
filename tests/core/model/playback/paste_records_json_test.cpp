// JSON forms of the paste target (its offset checked and reduced), the paste
// policy and mode read by name, and a fragment's range, relations and
// omitted ties.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "model/paste_records_json.h"
#include "support/record_cases.h"
#include "playback_cases.h"

namespace {

using namespace record_cases;
using playback_tests::tracked_paths;

TEST(PasteRecordsJson, Target) {
  using T = paste::Target;
  constexpr std::string_view kHalf = R"({"measure_id":"m7","voice_id":"upper","offset":{"n":1,"d":2}})";
  const Case cases[] = {
      {&read_back<T>, R"({"measure_id":"m7","voice_id":"upper","offset":{"n":2,"d":4}})", kHalf},
      {&read_back<T>, R"({"offset":[1,2],"voice_id":"upper","measure_id":"m7","note":"x"})", kHalf},
      {&read_back<T>, R"(["m7","upper",[0,9]])", R"({"measure_id":"m7","voice_id":"upper","offset":{"n":0,"d":1}})"},
      {&read_back<T>, R"(["m7","upper",[-3,6]])", R"({"measure_id":"m7","voice_id":"upper","offset":{"n":-1,"d":2}})"},
      {&read_back<T>, R"(["m7","upper"])", "invalid length 2, expected struct Target with 3 elements at line 1 column 14"},
      {&read_back<T>, R"(["m7","upper",[1,2],4])", "trailing characters at line 1 column 21"},
      {&read_back<T>, R"({"voice_id":"v","offset":[1,2]})", "missing field `measure_id` at line 1 column 31"},
      {&read_back<T>, R"({"measure_id":"m","offset":[1,2]})", "missing field `voice_id` at line 1 column 33"},
      {&read_back<T>, R"({"measure_id":"m","voice_id":"v"})", "missing field `offset` at line 1 column 33"},
      {&read_back<T>, R"({"measure_id":"m","measure_id":"m"})", "duplicate field `measure_id` at line 1 column 30"},
      {&read_back<T>, R"({"offset":{"n":1,"d":0}})", "rational denominator must be positive at line 1 column 24"},
      {&read_back<T>, R"({"offset":{"n":1}})", "missing field `d` at line 1 column 17"},
      {&read_back<T>, R"({"offset":{"n":2147483648,"d":1}})", "invalid value: integer `2147483648`, expected i32 at line 1 column 25"},
      {&read_back<T>, R"({"offset":"1/2"})", "invalid type: string \"1/2\", expected struct Fraction at line 1 column 15"},
      {&read_back<T>, R"({"measure_id":7})", "invalid type: integer `7`, expected a string at line 1 column 15"},
  };
  run(cases);
  EXPECT_EQ(record_cases::tree_read_back<T>(R"(["m7","upper",[1,2],4])"),
            "invalid length 4, expected fewer elements in array");
  EXPECT_EQ(tracked_paths<T>(R"({"voice_id":"upper","offset":{"n":1,"d":4,"z":0},"measure_id":"m7","note":"x"})"),
            "note, offset.z");
  EXPECT_EQ(records::to_value(T{"m7", "upper", {1, 2}}), *json::parse(kHalf));
}

TEST(PasteRecordsJson, PolicyAndMode) {
  const auto policy = &record_cases::tree_read_back<paste::PastePolicy>;
  const auto mode = &record_cases::tree_read_back<paste::PasteMode>;
  EXPECT_EQ(policy(R"("linked_duplicate")"), R"("linked_duplicate")");
  EXPECT_EQ(policy(R"("as_unmapped_sketch")"), R"("as_unmapped_sketch")");
  EXPECT_EQ(policy(R"("Linked_duplicate")"),
            "unknown variant `Linked_duplicate`, expected one of `preserve_written`, `preserve_sounding`, `rhythm_only`, "
            "`pitches_only`, `articulations_only`, `linked_duplicate`, `as_unmapped_sketch`");
  EXPECT_EQ(mode(R"("")"), "unknown variant ``, expected `insert` or `overwrite`");
  EXPECT_EQ(mode(R"(" insert")"), "unknown variant ` insert`, expected `insert` or `overwrite`");
  EXPECT_EQ(mode(R"({"overwrite":null})"), R"("overwrite")");
  EXPECT_EQ(mode(R"({"insert":1})"), "invalid type: integer `1`, expected unit");
  EXPECT_EQ(mode("{}"), "invalid value: map, expected map with a single key");
  EXPECT_EQ(mode(R"({"insert":null,"overwrite":null})"), "invalid value: map, expected map with a single key");
  EXPECT_EQ(mode("1"), "invalid type: integer `1`, expected string or map");
  EXPECT_EQ(mode("null"), "invalid type: null, expected string or map");
}

TEST(PasteRecordsJson, RangeRelationsOmittedTies) {
  const Case cases[] = {
      {&read_back<paste::FragmentRange>, R"({"duration":{"n":6,"d":4},"staff_roles":2})", R"({"duration":{"n":3,"d":2},"staff_roles":2})"},
      {&read_back<paste::FragmentRange>, R"([[6,4],2])", R"({"duration":{"n":3,"d":2},"staff_roles":2})"},
      {&read_back<paste::FragmentRange>, R"([[1,0],"x"])", "rational denominator must be positive at line 1 column 7"},
      {&read_back<paste::FragmentRange>, R"({"staff_roles":2})", "missing field `duration` at line 1 column 17"},
      {&read_back<paste::FragmentRange>, R"({"duration":[1,1]})", "missing field `staff_roles` at line 1 column 18"},
      {&read_back<paste::FragmentRange>, R"({"duration":[1,1],"staff_roles":-1})",
       "invalid value: integer `-1`, expected usize at line 1 column 34"},
      {&read_back<paste::FragmentRelation>, R"(["",7,7])", R"({"kind":"","from":7,"to":7})"},
      {&read_back<paste::FragmentRelation>, R"({"kind":"tie","to":1})", "missing field `from` at line 1 column 21"},
      {&read_back<paste::FragmentRelation>, R"({"from":0,"to":1})", "missing field `kind` at line 1 column 17"},
      {&read_back<paste::FragmentRelation>, R"(["tie",0])", "invalid length 2, expected struct FragmentRelation with 3 elements at line 1 column 9"},
      {&read_back<paste::OmittedTie>, R"([4,"enters"])", R"({"event_index":4,"direction":"enters"})"},
      {&read_back<paste::OmittedTie>, R"({"direction":"leaves"})", "missing field `event_index` at line 1 column 22"},
      {&read_back<paste::OmittedTie>, R"({"event_index":"4","direction":"leaves"})",
       "invalid type: string \"4\", expected usize at line 1 column 18"},
      {&read_back<std::vector<paste::OmittedTie>>, R"([{"event_index":0,"direction":"leaves"},[3,"enters"]])",
       R"([{"event_index":0,"direction":"leaves"},{"event_index":3,"direction":"enters"}])"},
      {&read_back<std::vector<paste::OmittedTie>>, R"([{"event_index":0,"direction":"leaves"},{"event_index":1}])",
       "missing field `direction` at line 1 column 57"},
      {&tracked_paths<std::vector<paste::OmittedTie>>, R"([[0,"leaves"],{"event_index":1,"direction":"enters","note":0}])",
       "1.note"},
  };
  run(cases);
  const Agreement agree[] = {
      {&disagreement<paste::FragmentRange>, R"([[1,0],"x"])"},
      {&disagreement<paste::FragmentRange>, R"({"staff_roles":18446744073709551615,"duration":[-4,-2]})"},
      {&disagreement<paste::FragmentRelation>, R"({"kind":"beam","from":1.5,"to":0})"},
      {&disagreement<paste::Target>, R"({"measure_id":"m","voice_id":"v","offset":{"n":0,"d":-1}})"},
  };
  run(agree);
  round_trip_all(paste::FragmentRange{{3, 2}, 2}, paste::FragmentRelation{"slur", 0, 5}, paste::OmittedTie{1, "enters"});
}

}  // namespace
