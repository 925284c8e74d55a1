// JSON forms of recorded takes (five required keys, split point, audio and
// piano left out when absent or false), take audio and bar ranges, performed
// notes and the paste target a take keeps as its caret.

#include <gtest/gtest.h>

#include <string>

#include "model/recorded_takes_json.h"
#include "support/record_cases.h"
#include "playback_cases.h"

namespace {

using namespace record_cases;
using playback_tests::tracked_paths;

constexpr std::string_view kTake =
    R"({"notes":[],"bpm":120.0,"count_in_s":2.0,"caret":{"measure_id":"m1","voice_id":"v1","offset":{"n":0,"d":1}},"lock_straight":false})";

TEST(RecordedTakesJson, Takes) {
  using T = midi_record::RecordedTake;
  const Case cases[] = {
      {&read_back<T>, R"({"notes":[],"bpm":120,"count_in_s":2,"caret":["m1","v1",[0,5]],"lock_straight":false})", kTake},
      {&read_back<T>, R"([[],120,2,["m1","v1",[0,1]],false])", kTake},
      {&read_back<T>, R"([[],120,2,["m1","v1",[0,1]],false,null,null,false])", kTake},
      {&read_back<T>, R"({"notes":[],"bpm":120,"count_in_s":2,"caret":["m1","v1",[0,1]],"lock_straight":false,"split_point":null,"audio":null})", kTake},
      {&read_back<T>, R"([[],120,2,["m1","v1",[0,1]]])", "invalid length 4, expected struct RecordedTake with 8 elements at line 1 column 28"},
      {&read_back<T>, "{}", "missing field `notes` at line 1 column 2"},
      {&read_back<T>, R"({"notes":[],"bpm":1,"count_in_s":0,"caret":["m","v",[0,1]]})", "missing field `lock_straight` at line 1 column 59"},
      {&read_back<T>, R"({"Notes":[],"bpm":1,"count_in_s":0,"caret":["m","v",[0,1]],"lock_straight":true})", "missing field `notes` at line 1 column 80"},
      {&read_back<T>, R"({"notes":[],"notes":[]})", "duplicate field `notes` at line 1 column 19"},
      {&read_back<T>, R"({"split_point":256})", "invalid value: integer `256`, expected u8 at line 1 column 18"},
      {&read_back<T>, R"({"split_point":-1})", "invalid value: integer `-1`, expected u8 at line 1 column 17"},
      {&read_back<T>, R"({"split_point":60.5})", "invalid type: floating point `60.5`, expected u8 at line 1 column 19"},
      {&read_back<T>, R"({"audio":{}})", "missing field `path` at line 1 column 11"},
      {&read_back<T>, R"({"piano":null})", "invalid type: null, expected a boolean at line 1 column 13"},
      {&read_back<T>, R"({"bpm":"fast"})", "invalid type: string \"fast\", expected f64 at line 1 column 13"},
      {&read_back<T>, R"({"caret":null})", "invalid type: null, expected struct Target at line 1 column 13"},
      {&read_back<T>, R"({"caret":["m","v"]})", "invalid length 2, expected struct Target with 3 elements at line 1 column 18"},
      {&read_back<T>, R"({"caret":["m","v",[1,0]]})", "rational denominator must be positive at line 1 column 24"},
      {&read_back<T>, "true", "invalid type: boolean `true`, expected struct RecordedTake at line 1 column 4"},
      // Everything present.
      {&read_back<T>,
       R"([[[1,1.5,60,90,0.8]],96.5,0,["m2","v",[2,4]],true,60,["a.wav","ff",48000,[["m2",0,2.5,[0,3]]]],true])",
       R"({"notes":[{"onset_s":1.0,"offset_s":1.5,"midi":60,"velocity":90,"confidence":0.8}],"bpm":96.5,"count_in_s":0.0,)"
       R"("caret":{"measure_id":"m2","voice_id":"v","offset":{"n":1,"d":2}},"lock_straight":true,"split_point":60,)"
       R"("audio":{"path":"a.wav","sha256":"ff","sample_rate":48000,"bars":[{"measure_id":"m2","start_s":0.0,"end_s":2.5,"notes":[0,3]}]},"piano":true})"},
  };
  run(cases);
}

TEST(RecordedTakesJson, AudioBarsAndNotes) {
  const Case cases[] = {
      {&read_back<midi_record::TakeAudio>, R"({"path":"p","sha256":"","sample_rate":48000})",
       R"({"path":"p","sha256":"","sample_rate":48000})"},
      {&read_back<midi_record::TakeAudio>, R"(["p","s",0,[]])", R"({"path":"p","sha256":"s","sample_rate":0})"},
      {&read_back<midi_record::TakeAudio>, R"(["p","s"])", "invalid length 2, expected struct TakeAudio with 4 elements at line 1 column 9"},
      {&read_back<midi_record::TakeAudio>, R"({"bars":null})", "invalid type: null, expected a sequence at line 1 column 12"},
      {&read_back<midi_record::TakeAudio>, R"({"sample_rate":4294967296})",
       "invalid value: integer `4294967296`, expected u32 at line 1 column 25"},
      {&read_back<midi_record::TakeAudio>, R"({"sample_rate":-1})", "invalid value: integer `-1`, expected u32 at line 1 column 17"},
      {&read_back<midi_record::TakeAudio>, R"({"sample_rate":44100.0})",
       "invalid type: floating point `44100.0`, expected u32 at line 1 column 22"},
      {&read_back<midi_record::TakeAudio>, R"({"path":"p","sha256":"s","sample_rate":1,"bars":[]} x)",
       "trailing characters at line 1 column 53"},
      // A bar always writes its notes; times are not compared.
      {&read_back<midi_record::BarRange>, R"(["m",2.5,1])", R"({"measure_id":"m","start_s":2.5,"end_s":1.0,"notes":[]})"},
      {&read_back<midi_record::BarRange>, R"(["m",2.5])", "invalid length 2, expected struct BarRange with 4 elements at line 1 column 9"},
      {&read_back<midi_record::BarRange>, R"({"notes":[-1]})", "invalid value: integer `-1`, expected usize at line 1 column 12"},
      // Performed notes: all five keys required.
      {&read_back<audio_idea::PerformedNote>, R"({"onset_s":1,"offset_s":1.5,"midi":60,"velocity":90,"confidence":0.8})",
       R"({"onset_s":1.0,"offset_s":1.5,"midi":60,"velocity":90,"confidence":0.8})"},
      {&read_back<audio_idea::PerformedNote>, R"({"midi":256})", "invalid value: integer `256`, expected u8 at line 1 column 11"},
      {&read_back<audio_idea::PerformedNote>, R"({"midi":60.0})", "invalid type: floating point `60.0`, expected u8 at line 1 column 12"},
      {&read_back<audio_idea::PerformedNote>, R"({"onset_s":0,"offset_s":1,"midi":60})", "missing field `velocity` at line 1 column 36"},
      {&read_back<audio_idea::PerformedNote>, "{}", "missing field `onset_s` at line 1 column 2"},
      {&read_back<audio_idea::PerformedNote>, R"([0,1,60,90])",
       "invalid length 4, expected struct PerformedNote with 5 elements at line 1 column 11"},
  };
  run(cases);
}

TEST(RecordedTakesJson, ReadersAgreeAndPaths) {
  const Agreement agree[] = {
      {&disagreement<midi_record::RecordedTake>, R"([[],120,2,["m1","v1",[2,4]],false,7])"},
      {&disagreement<midi_record::RecordedTake>, R"({"notes":[[0,1,60,90,1],{"onset_s":0,"offset_s":1,"midi":60,"velocity":90,"confidence":1,"x":[]}],"bpm":1,"count_in_s":0,"caret":["m","v",[0,1]],"lock_straight":true})"},
      {&disagreement<midi_record::RecordedTake>, R"({"notes":[],"bpm":1,"count_in_s":0,"caret":{"measure_id":"m","voice_id":"v","offset":{"n":3,"d":-1}},"lock_straight":true})"},
      {&disagreement<midi_record::TakeAudio>, R"({"path":"p","sha256":"s","sample_rate":1,"bars":[{"measure_id":"m","start_s":0,"end_s":1,"x":1}]})"},
      {&disagreement<midi_record::TakeAudio>, "null"},
      {&disagreement<midi_record::BarRange>, R"(["m",0,1,[1,2]])"},
  };
  run(agree);

  const Case paths[] = {
      {&tracked_paths<std::vector<midi_record::RecordedTake>>,
       R"([[[],1,0,{"measure_id":"m","voice_id":"v","offset":[0,1],"note":1},true],)"
       R"({"notes":[{"onset_s":0,"offset_s":1,"midi":1,"velocity":1,"confidence":1,"z":0}],"bpm":1,"count_in_s":0,"caret":["m","v",[0,1]],"lock_straight":true,)"
       R"("audio":{"path":"p","sha256":"s","sample_rate":1,"bars":[["m",0,1],{"measure_id":"m","start_s":0,"end_s":1,"q":0}],"r":0}}])",
       "0.3.note, 1.audio.?.bars.1.q, 1.audio.?.r, 1.notes.0.z"},
  };
  run(paths);

  midi_record::RecordedTake take{{{0.5, 0.75, 21, 127, 1.0}}, 60.0, 1.0, {"m1", "v1", {3, 8}}, true, 48,
                                 midi_record::TakeAudio{"x.wav", "ab", 44100, {{"m1", 0.0, 1.0, {0}}}}, false};
  round_trip(take);
  EXPECT_EQ(records::to_value(take).as_object().size(), 7u);  // no piano key when false
}

}  // namespace
