// JSON forms of instrument sounds, mixer channels and percussion map rows:
// floats taken from any number, a map row's defaulted name standing between
// required keys, its optional keys left out, and the widths of its integers.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "model/sounds_json.h"
#include "support/record_cases.h"

namespace {

using namespace record_cases;

#define QM_KICK_KEYS R"("id":"k","assignment_id":"a","instrument_ref":"kick")"

TEST(SoundsJson, ReadAndWriteBack) {
  const Case cases[] = {
      {&read_back<model::InstrumentSound>, R"(["a","d","strings.legato"])",
       R"({"assignment_id":"a","definition_id":"d","sound":"strings.legato"})"},
      {&read_back<model::InstrumentSound>, R"({"assignment_id":"a","sound":"s"})", "missing field `definition_id` at line 1 column 33"},
      // Mixer channels: any number is a float; nothing is range-checked.
      {&read_back<model::MixChannel>, R"({"assignment_id":"a","volume":1,"pan":-3,"mute":false,"solo":true})",
       R"({"assignment_id":"a","volume":1.0,"pan":-3.0,"mute":false,"solo":true})"},
      {&read_back<model::MixChannel>, R"(["a",1.5,-0.0,true,false])",
       R"({"assignment_id":"a","volume":1.5,"pan":-0.0,"mute":true,"solo":false})"},
      {&read_back<model::MixChannel>, R"(["a",1e300,1e-6,true,false])",
       R"({"assignment_id":"a","volume":1e+300,"pan":1e-6,"mute":true,"solo":false})"},
      {&read_back<model::MixChannel>, R"({"assignment_id":"a","volume":"loud"})", "invalid type: string \"loud\", expected f64 at line 1 column 36"},
      {&read_back<model::MixChannel>, R"({"assignment_id":"a","volume":null})", "invalid type: null, expected f64 at line 1 column 34"},
      {&read_back<model::MixChannel>, R"({"assignment_id":"a","volume":0.8,"pan":0,"mute":0})",
       "invalid type: integer `0`, expected a boolean at line 1 column 50"},
      {&read_back<model::MixChannel>, R"(["a",true,0,false,false])", "invalid type: boolean `true`, expected f64 at line 1 column 9"},
      {&read_back<model::MixChannel>, R"({"assignment_id":"a","volume":0.8})", "missing field `pan` at line 1 column 34"},
      {&read_back<model::MixChannel>, R"(["a",1,0,false])", "invalid length 4, expected struct MixChannel with 5 elements at line 1 column 15"},
      // Percussion map rows: eight keys without the optional three; the name
      // is written even when empty.
      {&read_back<model::DrumMapEntry>, "{" QM_KICK_KEYS R"(,"display_step":"F","display_octave":4,"notehead":"normal","midi_key":36})",
       "{" QM_KICK_KEYS R"(,"name":"","display_step":"F","display_octave":4,"notehead":"normal","midi_key":36})"},
      {&read_back<model::DrumMapEntry>,
       "{" QM_KICK_KEYS R"(,"name":"Kick","display_step":"F","display_octave":4,"notehead":"x","midi_key":42,"stem":null,"legend":null,"context_id":null})",
       "{" QM_KICK_KEYS R"(,"name":"Kick","display_step":"F","display_octave":4,"notehead":"x","midi_key":42})"},
      {&read_back<model::DrumMapEntry>, R"(["k","a","kick","Kick","F",4,"x",42,"up",null,"ctx"])",
       "{" QM_KICK_KEYS R"(,"name":"Kick","display_step":"F","display_octave":4,"notehead":"x","midi_key":42,"stem":"up","context_id":"ctx"})"},
      {&read_back<model::DrumMapEntry>, R"(["k","a","kick","","F",-2147483648,"x",4294967296])",
       "{" QM_KICK_KEYS R"(,"name":"","display_step":"F","display_octave":-2147483648,"notehead":"x","midi_key":4294967296})"},
      {&read_back<model::DrumMapEntry>, R"(["k","a","kick"])", "invalid length 4, expected struct DrumMapEntry with 11 elements at line 1 column 16"},
      {&read_back<model::DrumMapEntry>, R"(["k","a","kick","","F",4,"normal"])",
       "invalid length 7, expected struct DrumMapEntry with 11 elements at line 1 column 34"},
      {&read_back<model::DrumMapEntry>, "{" QM_KICK_KEYS R"(,"display_step":"F","display_octave":4,"midi_key":36})",
       "missing field `notehead` at line 1 column 106"},
      {&read_back<model::DrumMapEntry>, R"({"id":"k","stem":null,"stem":"up"})", "duplicate field `stem` at line 1 column 28"},
      {&read_back<model::DrumMapEntry>, R"(["k","a","kick",null,"F",4,"x",1])", "invalid type: null, expected a string at line 1 column 20"},
      {&read_back<model::DrumMapEntry>, R"(["k","a","kick","","F",4,"x",1.5])",
       "invalid type: floating point `1.5`, expected i64 at line 1 column 32"},
      {&read_back<model::DrumMapEntry>, R"(["k","a","kick","","F",2147483648,"x",1])",
       "invalid value: integer `2147483648`, expected i32 at line 1 column 33"},
      {&read_back<model::DrumMapEntry>, R"(["k","a","kick","","F",4,"x",9223372036854775808])",
       "invalid value: integer `9223372036854775808`, expected i64 at line 1 column 48"},
  };
  run(cases);
}

TEST(SoundsJson, ReaderFrontEndsAgree) {
  const Agreement cases[] = {
      {&disagreement<model::InstrumentSound>, R"({"assignment_id":"a","definition_id":"d","sound":"s","gain":2})"},
      {&disagreement<model::MixChannel>, R"(["a",1,-1,true,true])"},
      {&disagreement<model::MixChannel>, R"({"assignment_id":"a","volume":0.5,"pan":0,"mute":0,"solo":false})"},
      {&disagreement<model::DrumMapEntry>, R"(["k","a","kick","","F",4,"x",42,null,"Kick drum"])"},
      {&disagreement<model::DrumMapEntry>, R"(["k","a","kick"])"},
      {&disagreement<model::DrumMapEntry>, R"(["k","a","kick","","F",-2147483649,"x",1])"},
  };
  run(cases);
}

TEST(SoundsJson, RoundTrip) {
  round_trip_all(model::InstrumentSound{"a", "d", ""}, model::MixChannel{"a", 0.0, 0.0, false, false},
                 model::MixChannel{"a", 123456789.125, -0.5, true, true},
                 model::DrumMapEntry{"k", "a", "kick", "", "F", 4, "normal", 36, {}, {}, {}},
                 model::DrumMapEntry{"k", "a", "hh", "Hi-hat", "G", 5, "x", -1, "up", "", "c"});
}

// Volumes compare as floats; a volume that is not a number has no JSON
// number, so it is written as null.
TEST(SoundsJson, NotANumberVolume) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const model::MixChannel channel{"a", nan, 0.0, false, false};
  EXPECT_FALSE(channel == channel);
  EXPECT_EQ(records::to_json(channel), R"({"assignment_id":"a","volume":null,"pan":0.0,"mute":false,"solo":false})");
}

}  // namespace
