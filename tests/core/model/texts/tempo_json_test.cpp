// Tempo records: which keys a change and a metronome marking leave out, the
// two forms of `quarter_bpm`, defaults in the array form, and the length of a
// beat in quarters with the tempo it rounds to.

#include <gtest/gtest.h>

#include <optional>

#include "model/tempo_json.h"
#include "support/record_cases.h"

namespace {

using namespace record_cases;
using model::BeatLength;
using model::ExactTempoBpm;
using model::TempoBeat;
using model::TempoChange;

TEST(TempoJson, ChangesAndMarkings) {
  const Case cases[] = {
      // A change with no text, not shown, on no timing track: two keys.
      {&read_back<TempoChange>, R"({"at":{"n":0,"d":1},"quarter_bpm":120,"text":null,"shown":false,"timing_track_id":null})",
       R"({"at":{"n":0,"d":1},"quarter_bpm":120})"},
      {&read_back<TempoChange>, R"({"timing_track_id":"t1","quarter_bpm":132,"at":[2,4],"shown":true,"text":"Allegro"})",
       R"({"text":"Allegro","shown":true,"at":{"n":1,"d":2},"quarter_bpm":132,"timing_track_id":"t1"})"},
      {&read_back<TempoChange>, R"(["Lento",true,[1,4],60])", R"({"text":"Lento","shown":true,"at":{"n":1,"d":4},"quarter_bpm":60})"},
      {&read_back<TempoChange>, R"(["Lento",true,[1,4]])",
       "invalid length 3, expected struct TempoChange with 5 elements at line 1 column 20"},
      {&read_back<TempoChange>, R"({"at":[0,1]})", "missing field `quarter_bpm` at line 1 column 12"},
      {&read_back<TempoChange>, R"({"quarter_bpm":1,"shown":null,"at":[0,1]})", "invalid type: null, expected a boolean at line 1 column 29"},
      // A change's tempo is a whole number: no fraction, no rational object.
      {&read_back<TempoChange>, R"({"at":[0,1],"quarter_bpm":120.5})",
       "invalid type: floating point `120.5`, expected u32 at line 1 column 31"},
      {&read_back<TempoChange>, R"({"at":[0,1],"quarter_bpm":{"n":241,"d":2}})", "invalid type: map, expected u32 at line 1 column 26"},
      {&read_back<TempoChange>, R"({"at":[0,1],"quarter_bpm":4294967296})",
       "invalid value: integer `4294967296`, expected u32 at line 1 column 36"},
      {&read_back<TempoChange>, R"({"at":[0,0],"quarter_bpm":60})", "rational denominator must be positive at line 1 column 11"},
      // Markings: zero dots are left out.
      {&read_back<TempoBeat>, R"({"at":[0,1],"unit":"quarter","dots":0,"per_minute":90})",
       R"({"at":{"n":0,"d":1},"unit":"quarter","per_minute":90})"},
      {&read_back<TempoBeat>, R"([[3,1],"half",1,60,"t"])",
       R"({"at":{"n":3,"d":1},"unit":"half","dots":1,"per_minute":60,"timing_track_id":"t"})"},
      {&read_back<TempoBeat>, R"({"at":[0,1],"unit":"breve","dots":9,"per_minute":1})",
       R"({"at":{"n":0,"d":1},"unit":"breve","dots":9,"per_minute":1})"},
      // `dots` has a default but `per_minute` after it has none.
      {&read_back<TempoBeat>, R"([[0,1],"quarter"])", "invalid length 3, expected struct TempoBeat with 5 elements at line 1 column 17"},
      {&read_back<TempoBeat>, R"({"at":[0,1],"dots":1,"per_minute":60})", "missing field `unit` at line 1 column 37"},
      {&read_back<TempoBeat>, R"({"at":[0,1],"unit":"quarter","dots":256,"per_minute":90})",
       "invalid value: integer `256`, expected u8 at line 1 column 39"},
      {&read_back<TempoBeat>, R"({"at":[0,1],"unit":"quarter","per_minute":-3})",
       "invalid value: integer `-3`, expected u32 at line 1 column 44"},
      // Exact tempi: a rational, reduced; an array of two reads without track.
      {&read_back<ExactTempoBpm>, R"({"at":{"n":0,"d":1},"quarter_bpm":{"n":240,"d":2}})",
       R"({"at":{"n":0,"d":1},"quarter_bpm":{"n":120,"d":1}})"},
      {&read_back<ExactTempoBpm>, R"([[0,1],[240,2]])", R"({"at":{"n":0,"d":1},"quarter_bpm":{"n":120,"d":1}})"},
      {&read_back<ExactTempoBpm>, R"([[0,1],[240,2],null])", R"({"at":{"n":0,"d":1},"quarter_bpm":{"n":120,"d":1}})"},
      {&read_back<ExactTempoBpm>, R"([[0,1],[241,2],"t1"])",
       R"({"at":{"n":0,"d":1},"quarter_bpm":{"n":241,"d":2},"timing_track_id":"t1"})"},
      {&read_back<ExactTempoBpm>, R"([[0,1]])", "invalid length 1, expected struct ExactTempoBpm with 3 elements at line 1 column 7"},
      {&read_back<ExactTempoBpm>, R"([[0,1],[240,2],"t1",4])", "trailing characters at line 1 column 21"},
      {&read_back<ExactTempoBpm>, R"({"at":[0,1],"quarter_bpm":120})",
       "invalid type: integer `120`, expected struct Fraction at line 1 column 29"},
      {&read_back<ExactTempoBpm>, R"({"at":[0,1],"quarter_bpm":[1,0]})", "rational denominator must be positive at line 1 column 32"},
      // A null counts as given: naming the key again is a duplicate.
      {&read_back<ExactTempoBpm>, R"({"timing_track_id":null,"at":[0,1],"quarter_bpm":[1,2],"timing_track_id":"t1"})",
       "duplicate field `timing_track_id` at line 1 column 72"},
  };
  run(cases);
}

TEST(TempoJson, ReaderFrontEndsAgree) {
  const Agreement cases[] = {
      {&disagreement<TempoChange>, R"([null,false,[1,4],60,null])"},
      {&disagreement<TempoChange>, R"({"at":[0,1],"quarter_bpm":120.5})"},
      {&disagreement<TempoChange>, R"({"text":"a","at":[0,1]})"},
      {&disagreement<TempoBeat>, R"([[0,1],"eighth",2,121])"},
      {&disagreement<TempoBeat>, R"([[0,1],"quarter"])"},
      {&disagreement<ExactTempoBpm>, R"({"at":[0,1],"quarter_bpm":[6,4],"timing_track_id":"t"})"},
      {&disagreement<ExactTempoBpm>, R"({"at":[0,1],"quarter_bpm":120})"},
  };
  run(cases);
}

TEST(TempoJson, RoundTrip) {
  round_trip_all(TempoChange{std::nullopt, false, {0, 1}, 120, std::nullopt},
                 TempoChange{"", true, {7, 2}, UINT32_MAX, "t"},
                 TempoBeat{{1, 3}, "16th", 3, 0, std::nullopt}, TempoBeat{{0, 1}, "", 255, 7, "t2"},
                 ExactTempoBpm{{0, 1}, {241, 2}, std::nullopt}, ExactTempoBpm{{5, 1}, {-1, 3}, "t"});
}

TEST(TempoBeatLength, QuartersAndRoundedTempo) {
  struct Row {
    const char* unit;
    std::uint8_t dots;
    std::uint32_t per_minute;
    std::optional<BeatLength> quarters;
    std::optional<std::uint32_t> quarter_bpm;
  };
  const Row rows[] = {
      {"quarter", 1, 60, BeatLength{3, 2}, 90},
      {"half", 0, 61, BeatLength{2, 1}, 122},
      {"half", 1, 10, BeatLength{6, 2}, 30},  // kept as computed, not reduced
      {"eighth", 0, 121, BeatLength{1, 2}, 61},  // 60.5 rounds up
      {"whole", 2, 1, BeatLength{28, 4}, 7},
      {"quarter", 3, 8, BeatLength{15, 8}, 15},
      {"quarter", 4, 60, std::nullopt, std::nullopt},
      {"32nd", 0, 1, BeatLength{1, 8}, std::nullopt},  // rounds to 0
      {"16th", 0, 2, BeatLength{1, 4}, 1},             // one half rounds up
      {"Quarter", 0, 60, std::nullopt, std::nullopt},
      {"whole", 3, UINT32_MAX, BeatLength{60, 8}, std::nullopt},  // beyond 32 bits
      {"quarter", 0, UINT32_MAX, BeatLength{1, 1}, UINT32_MAX},
  };
  for (const auto& r : rows) {
    EXPECT_EQ(TempoBeat::quarters(r.unit, r.dots), r.quarters) << r.unit << " " << int(r.dots);
    const TempoBeat beat{{0, 1}, r.unit, r.dots, r.per_minute, std::nullopt};
    EXPECT_EQ(beat.quarter_bpm(), r.quarter_bpm) << r.unit << " " << int(r.dots) << " " << r.per_minute;
  }
}

}  // namespace
