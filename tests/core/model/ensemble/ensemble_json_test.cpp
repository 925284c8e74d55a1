// JSON forms of players, instruments, assignments, instrument changes,
// projections and allocation labels: the one optional key written as null
// (an assignment's player), the defaulted short name that still leaves the
// array form four values long, and the reading messages.

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "jobs/answer_cache/fingerprint.h"
#include "model/ensemble_json.h"
#include "support/record_cases.h"

namespace {

using namespace record_cases;

// The instrument as the array form gives it and as it is written back.
#define QM_OBOE_IN R"(["o","Oboe","",[0,0]])"
#define QM_OBOE_OUT R"({"definition_id":"o","display_name":"Oboe","written_to_sounding":{"diatonic_steps":0,"semitones":0}})"

TEST(EnsembleJson, ReadAndWriteBack) {
  const Case cases[] = {
      // Players: every key required.
      {&read_back<model::Player>, R"(["p1","Flute",["a1","a2"]])", R"({"id":"p1","name":"Flute","assignment_ids":["a1","a2"]})"},
      {&read_back<model::Player>, R"({"id":"p1","name":"F","assignment_ids":[],"colour":{"r":1}})",
       R"({"id":"p1","name":"F","assignment_ids":[]})"},
      {&read_back<model::Player>, R"(["p1","Flute"])", "invalid length 2, expected struct Player with 3 elements at line 1 column 14"},
      {&read_back<model::Player>, R"({"id":"p1","assignment_ids":["a1"]})", "missing field `name` at line 1 column 35"},
      {&read_back<model::Player>, R"({"id":"p1","name":null,"assignment_ids":[]})",
       "invalid type: null, expected a string at line 1 column 22"},
      {&read_back<model::Player>, R"({"id":"p1","name":"F","assignment_ids":["a1",7]})",
       "invalid type: integer `7`, expected a string at line 1 column 46"},
      // Instruments: an empty short name is left out and reads back empty;
      // the array form still needs the interval after it.
      {&read_back<model::Instrument>,
       R"({"definition_id":"o","display_name":"Oboe","short_name":"","written_to_sounding":{"semitones":0,"diatonic_steps":0}})",
       QM_OBOE_OUT},
      {&read_back<model::Instrument>, QM_OBOE_IN, QM_OBOE_OUT},
      {&read_back<model::Instrument>, R"(["instrument_clarinet_bb","Clarinet in B flat","Cl.",[-1,-2]])",
       R"({"definition_id":"instrument_clarinet_bb","display_name":"Clarinet in B flat","short_name":"Cl.",)"
       R"("written_to_sounding":{"diatonic_steps":-1,"semitones":-2}})"},
      {&read_back<model::Instrument>, R"({"definition_id":"o","display_name":"Oboe","Short_name":"x","written_to_sounding":[0,0]})",
       QM_OBOE_OUT},
      {&read_back<model::Instrument>, R"({"definition_id":"d","display_name":"D","short_name":null,"written_to_sounding":[0,0]})",
       "invalid type: null, expected a string at line 1 column 57"},
      {&read_back<model::Instrument>, R"({"definition_id":"d","display_name":"D","short_name":"Cl."})",
       "missing field `written_to_sounding` at line 1 column 59"},
      {&read_back<model::Instrument>, R"({"definition_id":"d","display_name":"D","written_to_sounding":{"diatonic_steps":0}})",
       "missing field `semitones` at line 1 column 82"},
      {&read_back<model::Instrument>, R"(["d"])", "invalid length 1, expected struct Instrument with 4 elements at line 1 column 5"},
      {&read_back<model::Instrument>, R"(["d","D"])", "invalid length 3, expected struct Instrument with 4 elements at line 1 column 9"},
      {&read_back<model::Instrument>, R"(["d","D","Cl."])",
       "invalid length 3, expected struct Instrument with 4 elements at line 1 column 15"},
      {&read_back<model::Instrument>, R"("oboe")", "invalid type: string \"oboe\", expected struct Instrument at line 1 column 6"},
      // Assignments: no player is written as null, from every way of saying so.
      {&read_back<model::Assignment>, R"(["a1",)" QM_OBOE_IN "]", R"({"id":"a1","instrument":)" QM_OBOE_OUT R"(,"player_id":null})"},
      {&read_back<model::Assignment>, R"({"id":"a1","instrument":)" QM_OBOE_IN R"(,"player_id":null})",
       R"({"id":"a1","instrument":)" QM_OBOE_OUT R"(,"player_id":null})"},
      {&read_back<model::Assignment>, R"(["a1",)" QM_OBOE_IN R"(,"p1"])", R"({"id":"a1","instrument":)" QM_OBOE_OUT R"(,"player_id":"p1"})"},
      {&read_back<model::Assignment>, R"({"id":"a1","player_id":null,"player_id":"p1"})",
       "duplicate field `player_id` at line 1 column 39"},
      {&read_back<model::Assignment>, R"(["a1"])", "invalid length 1, expected struct Assignment with 3 elements at line 1 column 6"},
      {&read_back<model::Assignment>, R"({"id":"a1"})", "missing field `instrument` at line 1 column 11"},
      {&read_back<model::Assignment>, R"({"id":"a1","instrument":"oboe"})",
       "invalid type: string \"oboe\", expected struct Instrument at line 1 column 30"},
      // Instrument changes: the anchor's own errors end the read.
      {&read_back<model::TimeScopedAssignment>, R"(["t","a",)" QM_OBOE_IN R"(,["e1"]])",
       R"({"id":"t","assignment_id":"a","instrument":)" QM_OBOE_OUT R"(,"anchor":{"event_id":"e1","edge":""}})"},
      {&read_back<model::TimeScopedAssignment>, R"(["t","a",)" QM_OBOE_IN "]",
       "invalid length 3, expected struct TimeScopedAssignment with 4 elements at line 1 column 31"},
      {&read_back<model::TimeScopedAssignment>, R"({"id":"t","assignment_id":"a","instrument":)" QM_OBOE_IN R"(,"anchor":{"edge":"start"}})",
       "missing field `event_id` at line 1 column 90"},
      // Projections: every key required, the layout last; the array form is
      // read strictly by position.
      {&read_back<model::Projection>, R"(["pr","l","ls","a",)" QM_OBOE_IN R"(,"sounding","Alt"])",
       R"({"id":"pr","name":"l","source_layout_id":"ls","assignment_id":"a","instrument":)" QM_OBOE_OUT
       R"(,"preserve":"sounding","layout_id":"Alt"})"},
      {&read_back<model::Projection>,
       R"({"id":"pr","name":"Alt","source_layout_id":"ls","assignment_id":"a","instrument":)" QM_OBOE_IN R"(,"layout_id":"l"})",
       "missing field `preserve` at line 1 column 119"},
      {&read_back<model::Projection>, R"({"id":"pr","source_layout_id":"ls"})", "missing field `name` at line 1 column 35"},
      {&read_back<model::Projection>, R"(["pr","Alt","ls","a",)" QM_OBOE_IN R"(,"sounding"])",
       "invalid length 6, expected struct Projection with 7 elements at line 1 column 54"},
      {&read_back<model::Projection>, R"({"id":"pr","instrument":7})", "invalid type: integer `7`, expected struct Instrument at line 1 column 25"},
      // Allocation labels: nothing is required, so an empty array reads.
      {&read_back<model::AllocationLabel>, R"({})", R"({"label":""})"},
      {&read_back<model::AllocationLabel>, R"([])", R"({"label":""})"},
      {&read_back<model::AllocationLabel>, R"(["Flutes 1.2"])", R"({"label":"Flutes 1.2"})"},
      {&read_back<model::AllocationLabel>, R"({"label":null})", "invalid type: null, expected a string at line 1 column 13"},
      {&read_back<model::AllocationLabel>, R"(["a","b"])", "trailing characters at line 1 column 6"},
      {&read_back<std::map<std::string, model::AllocationLabel>>, R"({"b":{"label":"2"},"B":{},"a":["1"],"é":{}})",
       R"({"B":{"label":""},"a":{"label":"1"},"b":{"label":"2"},"é":{"label":""}})"},
  };
  run(cases);
}

TEST(EnsembleJson, TrackingReportsKeysBeneathInstruments) {
  records::IgnoredKeySet ignored;
  auto assignments = records::from_json_tracked<std::vector<model::Assignment>>(
      R"([{"id":"a","instrument":{"definition_id":"d","display_name":"D","colour":1,"written_to_sounding":[0,0]}},)"
      R"(["b",{"definition_id":"d","display_name":"D","written_to_sounding":{"diatonic_steps":0,"semitones":0,"cents":0}},null]])",
      ignored);
  ASSERT_TRUE(assignments) << assignments.error().to_string();
  auto labels = records::from_json_tracked<std::map<std::string, model::AllocationLabel>>(
      R"({"k":{"label":"x","font":"serif"}})", ignored);
  ASSERT_TRUE(labels) << labels.error().to_string();
  EXPECT_EQ(std::vector<std::string>(ignored.begin(), ignored.end()),
            (std::vector<std::string>{"0.instrument.colour", "1.1.written_to_sounding.cents", "k.font"}));
}

TEST(EnsembleJson, ReaderFrontEndsAgree) {
  const Agreement cases[] = {
      {&disagreement<model::Player>, R"({"id":"p","name":"n","assignment_ids":["a"],"x":[1]})"},
      {&disagreement<model::Player>, R"(["p","n"])"},
      {&disagreement<model::Instrument>, R"(["d","D"])"},
      {&disagreement<model::Instrument>, R"({"definition_id":"d","display_name":"D","short_name":null,"written_to_sounding":[0,0]})"},
      {&disagreement<model::Assignment>, R"(["a",["d","D","",[1,2]]])"},
      {&disagreement<model::Assignment>, R"({"id":"a","instrument":["d","D","",[0,2147483648]]})"},
      {&disagreement<model::TimeScopedAssignment>, R"(["t","a",["d","D","",[0,0]],{"edge":"end"}])"},
      {&disagreement<model::Projection>, R"(["p","n","s","a",["d","D","",[0,0]],"sounding"])"},
      {&disagreement<model::Projection>, R"(["p","n","s","a",["d","D","",[0,0]],"sounding","l"])"},
      {&disagreement<model::AllocationLabel>, R"([])"},
  };
  run(cases);
}

TEST(EnsembleJson, RoundTrip) {
  const model::Instrument horn{"instrument_horn_f", "Horn in F", "Hn.", {-4, -7}};
  round_trip_all(model::Player{"p", "", {}}, model::Player{"p", "Anna", {"a1", "a2"}}, horn,
                 model::Instrument{"d", "D", "", {0, 0}}, model::Assignment{"a", horn, std::nullopt},
                 model::Assignment{"a", horn, ""}, model::Assignment{"a", horn, "p"},
                 model::TimeScopedAssignment{"t", "a", horn, {"e", "start"}},
                 model::Projection{"pr", "Alto", "ls", "a", horn, "sounding", "l"}, model::AllocationLabel{},
                 model::AllocationLabel{"a 2"});
}

// A missing player and a player with an empty id are different values, and
// are written and fingerprinted differently.
TEST(EnsembleJson, AbsentPlayerDiffersFromEmptyId) {
  const model::Instrument i{"d", "D", "", {}};
  const model::Assignment none{"a", i, std::nullopt};
  const model::Assignment empty{"a", i, ""};
  EXPECT_FALSE(none == empty);
  EXPECT_NE(records::to_json(none), records::to_json(empty));
  auto none_print = jobs::answer_cache::fingerprint(none);
  auto empty_print = jobs::answer_cache::fingerprint(empty);
  ASSERT_TRUE(none_print && empty_print);
  EXPECT_NE(*none_print, *empty_print);
}

}  // namespace
