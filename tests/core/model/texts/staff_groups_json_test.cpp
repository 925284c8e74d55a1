// Staff groups: the four required keys, names and hidden flags left out when
// absent or false, and the symbol and barline spellings matched letter for
// letter.

#include <gtest/gtest.h>

#include "model/staff_groups_json.h"
#include "support/record_cases.h"

namespace {

using namespace record_cases;
using model::staff_groups::GroupBarline;
using model::staff_groups::GroupSymbol;
using model::staff_groups::StaffGroup;

TEST(StaffGroupsJson, Groups) {
  const Case cases[] = {
      {&read_back<StaffGroup>, R"({"id":"group_1","assignment_ids":["a1","a2"],"symbol":"bracket","barline":"yes","name_hidden":false})",
       R"({"id":"group_1","assignment_ids":["a1","a2"],"symbol":"bracket","barline":"yes"})"},
      {&read_back<StaffGroup>,
       R"({"x":1,"abbreviation_hidden":true,"name_hidden":true,"abbreviation":"Str.","name":"Strings","barline":"mensurstrich",)"
       R"("symbol":{"square":null},"assignment_ids":[],"id":"g"})",
       R"({"id":"g","assignment_ids":[],"symbol":"square","barline":"mensurstrich","name":"Strings","abbreviation":"Str.",)"
       R"("name_hidden":true,"abbreviation_hidden":true})"},
      {&read_back<StaffGroup>, R"({"id":"g","assignment_ids":[],"symbol":"none","barline":"no","name":null,"abbreviation":""})",
       R"({"id":"g","assignment_ids":[],"symbol":"none","barline":"no","abbreviation":""})"},
      {&read_back<StaffGroup>, R"(["g",["a"],"brace","no"])", R"({"id":"g","assignment_ids":["a"],"symbol":"brace","barline":"no"})"},
      {&read_back<StaffGroup>, R"({"id":"group_1","assignment_ids":[],"symbol":"Bracket","barline":"yes"})",
       "unknown variant `Bracket`, expected one of `none`, `brace`, `line`, `bracket`, `square` at line 1 column 54"},
      {&read_back<StaffGroup>, R"({"id":"g","assignment_ids":[],"symbol":"none","barline":"No"})",
       "unknown variant `No`, expected one of `yes`, `no`, `mensurstrich` at line 1 column 60"},
      {&read_back<StaffGroup>, R"({"id":"group_1","assignment_ids":[],"symbol":"brace"})", "missing field `barline` at line 1 column 53"},
      {&read_back<StaffGroup>, R"({"id":"g","assignment_ids":[],"symbol":"none","barline":"no","barline":"no"})",
       "duplicate field `barline` at line 1 column 70"},
      {&read_back<StaffGroup>, R"({"id":"g","assignment_ids":[],"symbol":5,"barline":"no"})", "expected value at line 1 column 40"},
      {&read_back<StaffGroup>, R"({"id":"g","assignment_ids":null,"symbol":"line","barline":"no"})",
       "invalid type: null, expected a sequence at line 1 column 31"},
      {&read_back<StaffGroup>, R"(["g",[],"line"])", "invalid length 3, expected struct StaffGroup with 8 elements at line 1 column 15"},
  };
  run(cases);
}

TEST(StaffGroupsJson, ReaderFrontEndsAgree) {
  const Agreement cases[] = {
      {&disagreement<StaffGroup>, R"({"id":"g","assignment_ids":["a"],"symbol":{"line":null},"barline":"yes","name":"Winds"})"},
      {&disagreement<StaffGroup>, R"({"id":"g","assignment_ids":[],"symbol":"Line","barline":"yes"})"},
      {&disagreement<StaffGroup>, R"({"id":"g","assignment_ids":[],"symbol":"line"})"},
  };
  run(cases);
}

TEST(StaffGroupsJson, RoundTrip) {
  round_trip_all(StaffGroup{"group_1", {}, GroupSymbol::None, GroupBarline::Yes, std::nullopt, std::nullopt, false, false},
                 StaffGroup{"group_2_1", {"a", "b"}, GroupSymbol::Square, GroupBarline::Mensurstrich, "", "", true, true},
                 StaffGroup{"g", {"a"}, GroupSymbol::Brace, GroupBarline::No, "Piano", std::nullopt, false, true});
}

}  // namespace
