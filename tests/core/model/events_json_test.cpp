// JSON forms of events and the records that relate them: the event's leading
// flags and optional tuplet, provenance with its two optional strings, tuplet
// groups with their "auto" bracket, ties, slurs, tie modes, sustain ties,
// spans with free args, beam groups, authored exceptions and member styles.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "model/events_json.h"
#include "support/record_cases.h"

namespace {

using namespace record_cases;

constexpr std::string_view kRest =
    R"({"id":"e1","measure_id":"m1","voice_id":"v1","offset":{"n":0,"d":1},"duration":{"n":1,"d":4},)"
    R"("kind":"rest","pitches":[],"provenance":{"origin":"user_confirmed","source_digest":"d"}})";

TEST(EventsJson, Events) {
  const Case cases[] = {
      // No flags and no tuplet: exactly the eight keys from id to provenance.
      {&read_back<model::Event>, kRest, kRest},
      {&read_back<model::Event>,
       R"({"tuplet":{"actual":3,"normal":2,"unit":[2,16]},"provenance":{"origin":"import","source_id":"x","source_digest":"d","detail":"p2"},)"
       R"("pitches":[{"step":"C","octave":4,"alter":{"n":1,"d":1}}],"kind":"note","duration":[1,12],"offset":{"n":4,"d":8},)"
       R"("voice_id":"v","measure_id":"m","id":"e","flags":["grace","mystery"]})",
       R"({"flags":["grace","mystery"],"id":"e","measure_id":"m","voice_id":"v","offset":{"n":1,"d":2},"duration":{"n":1,"d":12},)"
       R"("kind":"note","pitches":[{"step":"C","octave":4,"alter":{"n":1,"d":1}}],)"
       R"("provenance":{"origin":"import","source_id":"x","source_digest":"d","detail":"p2"},"tuplet":{"actual":3,"normal":2,"unit":{"n":1,"d":8}}})"},
      // A null tuplet is an absent one; nine array elements leave it off.
      {&read_back<model::Event>,
       R"({"flags":[],"id":"e1","measure_id":"m1","voice_id":"v1","offset":[0,1],"duration":[1,4],"kind":"rest","pitches":[],)"
       R"("provenance":["user_confirmed",null,"d",null],"tuplet":null})",
       kRest},
      {&read_back<model::Event>, R"([[],"e1","m1","v1",[0,1],[1,4],"rest",[],["user_confirmed",null,"d",null]])", kRest},
      {&read_back<model::Event>, R"([[],"e1","m1","v1",[0,1],[1,4],"rest",[],["user_confirmed",null,"d",null],null])", kRest},
      {&read_back<model::Event>, R"([])", "invalid length 1, expected struct Event with 10 elements at line 1 column 2"},
      {&read_back<model::Event>, R"([[],"e1","m1","v1",[0,1],[1,4],"rest",[]])",
       "invalid length 8, expected struct Event with 10 elements at line 1 column 41"},
      {&read_back<model::Event>,
       R"({"id":"e1","measure_id":"m1","voice_id":"v1","offset":[0,1],"duration":[1,4],"kind":"rest","pitches":[]})",
       "missing field `provenance` at line 1 column 104"},
      {&read_back<model::Event>,
       R"({"id":"e1","measure_id":"m1","voice_id":"v1","offset":[0,1],"duration":[1,4],"kind":"rest","provenance":["o",null,"d",null]})",
       "missing field `pitches` at line 1 column 124"},
      {&read_back<model::Event>, R"({"tuplet":null,"tuplet":{"actual":3,"normal":2,"unit":[1,8]}})",
       "duplicate field `tuplet` at line 1 column 23"},
      {&read_back<model::Event>, R"({"offset":{"n":1,"d":0},"offset":[1,2]})",
       "rational denominator must be positive at line 1 column 23"},
      {&read_back<model::Event>, R"({"flags":null})", "invalid type: null, expected a sequence at line 1 column 13"},
      {&read_back<model::Event>, R"({"kind":7})", "invalid type: integer `7`, expected a string at line 1 column 9"},
      {&read_back<model::Event>, R"({"provenance":"user"})",
       "invalid type: string \"user\", expected struct Provenance at line 1 column 20"},
      // Provenance: source_id and detail are left out when absent, but the
      // array form must spell all four.
      {&read_back<model::Provenance>, R"({"origin":"import","source_id":null,"source_digest":""})",
       R"({"origin":"import","source_digest":""})"},
      {&read_back<model::Provenance>, R"(["import","s1","dg",null])",
       R"({"origin":"import","source_id":"s1","source_digest":"dg"})"},
      {&read_back<model::Provenance>, R"(["import","s1","dg"])",
       "invalid length 3, expected struct Provenance with 4 elements at line 1 column 20"},
      {&read_back<model::Provenance>, R"({"origin":"import","detail":"x"})",
       "missing field `source_digest` at line 1 column 32"},
      // Tuplet.
      {&read_back<model::Tuplet>, R"([3,2,[1,8]])", R"({"actual":3,"normal":2,"unit":{"n":1,"d":8}})"},
      {&read_back<model::Tuplet>, R"({"actual":65536,"normal":2,"unit":[1,8]})",
       "invalid value: integer `65536`, expected u16 at line 1 column 15"},
      {&read_back<model::Tuplet>, R"({"actual":3,"normal":2,"unit":{"n":0,"d":-2}})",
       "rational denominator must be positive at line 1 column 45"},
      {&read_back<model::Tuplet>, R"([3,2])", "invalid length 2, expected struct Tuplet with 3 elements at line 1 column 5"},
  };
  run(cases);
}

TEST(EventsJson, Relations) {
  const Case cases[] = {
      // TupletRelation: "auto" is neither written nor needed.
      {&read_back<model::TupletRelation>, R"({"event_ids":["e1","e2","e3"],"actual":3,"normal":2,"bracket":"auto"})",
       R"({"event_ids":["e1","e2","e3"],"actual":3,"normal":2})"},
      {&read_back<model::TupletRelation>, R"({"bracket":{"never":null},"event_ids":[],"actual":65535,"normal":0})",
       R"({"event_ids":[],"actual":65535,"normal":0,"bracket":"never"})"},
      {&read_back<model::TupletRelation>, R"([["e1"],3,2])", R"({"event_ids":["e1"],"actual":3,"normal":2})"},
      {&read_back<model::TupletRelation>, R"([["e1"],3])",
       "invalid length 2, expected struct TupletRelation with 4 elements at line 1 column 10"},
      {&read_back<model::TupletRelation>, R"({"event_ids":[],"actual":3,"normal":2,"bracket":"Never"})",
       "unknown variant `Never`, expected one of `auto`, `always`, `never` at line 1 column 55"},
      {&read_back<model::TupletRelation>, R"({"event_ids":[],"actual":3,"normal":2,"bracket":null})",
       "expected value at line 1 column 49"},
      {&read_back<model::TupletRelation>, R"({"event_ids":[],"actual":3})", "missing field `normal` at line 1 column 27"},
      {&read_back<model::TupletRelation>, R"({"normal":2})", "missing field `event_ids` at line 1 column 12"},
      {&read_back<model::TupletRelation>, R"({"event_ids":[],"actual":-1,"normal":2})",
       "invalid value: integer `-1`, expected u16 at line 1 column 27"},
      // Ties and slurs share their keys.
      {&read_back<model::Tie>, R"(["t1","e1","e2"])", R"({"id":"t1","from_event":"e1","to_event":"e2"})"},
      {&read_back<model::Slur>, R"({"to_event":"e2","id":"t1","from_event":"e1"})",
       R"({"id":"t1","from_event":"e1","to_event":"e2"})"},
      {&read_back<model::Slur>, R"(["s1","e1"])", "invalid length 2, expected struct Slur with 3 elements at line 1 column 11"},
      {&read_back<model::Tie>, R"(["s1","e1"])", "invalid length 2, expected struct Tie with 3 elements at line 1 column 11"},
      // TiePitchMode: the pitch is optional and leads the array form.
      {&read_back<model::TiePitchMode>, R"({"mode":"zudadava_only"})", R"({"mode":"zudadava_only"})"},
      {&read_back<model::TiePitchMode>, R"({"pitch":null,"mode":"both"})", R"({"mode":"both"})"},
      {&read_back<model::TiePitchMode>, R"({"pitch":["D",5,[-1,1]],"mode":"sound_only"})",
       R"({"pitch":{"step":"D","octave":5,"alter":{"n":-1,"d":1}},"mode":"sound_only"})"},
      {&read_back<model::TiePitchMode>, R"([null,"zudadava_only"])", R"({"mode":"zudadava_only"})"},
      {&read_back<model::TiePitchMode>, R"(["zudadava_only"])",
       "invalid type: string \"zudadava_only\", expected struct Pitch at line 1 column 16"},
      {&read_back<model::TiePitchMode>, R"([null])", "invalid length 1, expected struct TiePitchMode with 2 elements at line 1 column 6"},
      {&read_back<model::TiePitchMode>, R"({"mode":"sound-only"})",
       "unknown variant `sound-only`, expected one of `both`, `sound_only`, `zudadava_only` at line 1 column 20"},
      {&read_back<model::TiePitchMode>, R"({"mode":null})", "expected value at line 1 column 9"},
      {&read_back<model::TiePitchMode>, R"({"pitch":{"step":"C","octave":4,"alter":{"n":0,"d":1}}})",
       "missing field `mode` at line 1 column 55"},
      {&read_back<model::TiePitchMode>, R"({"pitch":null,"pitch":null,"mode":"both"})",
       "duplicate field `pitch` at line 1 column 21"},
      // SustainTie: empty pitches are left out.
      {&read_back<model::SustainTie>, R"({"id":"st","kind":"grace_to_principal","from_event":"e1","to_event":"e2","pitches":[]})",
       R"({"id":"st","kind":"grace_to_principal","from_event":"e1","to_event":"e2"})"},
      {&read_back<model::SustainTie>, R"(["st","principal_to_leading_grace","e1","e2",[["G",3,[0,1]]]])",
       R"({"id":"st","kind":"principal_to_leading_grace","from_event":"e1","to_event":"e2","pitches":[{"step":"G","octave":3,"alter":{"n":0,"d":1}}]})"},
      {&read_back<model::SustainTie>, R"(["st","grace-to-grace","e1","e2"])",
       "unknown variant `grace-to-grace`, expected one of `arpeggio_hold`, `grace_to_principal`, "
       "`principal_to_leading_grace`, `grace_to_grace` at line 1 column 22"},
      // Span and Anchor: args and edge are always written.
      {&read_back<model::Span>, R"({"id":"sp","kind":"ottava","start":{"event_id":"e1"},"end":["e2","end"]})",
       R"({"id":"sp","kind":"ottava","start":{"event_id":"e1","edge":""},"end":{"event_id":"e2","edge":"end"},"args":null})"},
      {&read_back<model::Span>,
       R"({"id":"sp","kind":"pedal","start":["e1","start"],"end":["e2","after"],"args":{"b":1,"a":[1e2,-0],"b":3}})",
       R"({"id":"sp","kind":"pedal","start":{"event_id":"e1","edge":"start"},"end":{"event_id":"e2","edge":"after"},"args":{"a":[100.0,-0.0],"b":3}})"},
      {&read_back<model::Span>, R"({"id":"sp","kind":"line","start":{"edge":"start"},"end":["e2"]})",
       "missing field `event_id` at line 1 column 49"},
      {&read_back<model::Anchor>, R"({"event_id":"e1"})", R"({"event_id":"e1","edge":""})"},
      {&read_back<model::Anchor>, R"(["e1"])", R"({"event_id":"e1","edge":""})"},
      // Beam groups, authored exceptions, chord member styles.
      {&read_back<model::BeamGroup>, R"(["b",[],""])", R"({"id":"b","event_ids":[],"policy":""})"},
      {&read_back<model::BeamGroup>, R"({"id":"b","event_ids":null,"policy":"x"})",
       "invalid type: null, expected a sequence at line 1 column 26"},
      {&read_back<model::AuthoredException>,
       R"({"id":"x","kind":"tuplet","event_ids":[],"actual":5,"normal":4,"authored_exception":false})",
       R"({"id":"x","kind":"tuplet","event_ids":[],"actual":5,"normal":4,"authored_exception":false})"},
      {&read_back<model::AuthoredException>, R"({"id":"x","kind":"tuplet","event_ids":[],"actual":5,"normal":4})",
       "missing field `authored_exception` at line 1 column 63"},
      {&read_back<model::AuthoredException>, R"(["x","tuplet",[],5,4])",
       "invalid length 5, expected struct AuthoredException with 6 elements at line 1 column 21"},
      {&read_back<model::AuthoredException>, R"({"authored_exception":0})",
       "invalid type: integer `0`, expected a boolean at line 1 column 23"},
      {&read_back<model::ChordMemberStyle>, R"({"pitch_index":0})", R"({"pitch_index":0,"cue_silent":false})"},
      {&read_back<model::ChordMemberStyle>, R"([2,["cue_size"],true])",
       R"({"pitch_index":2,"flags":["cue_size"],"cue_silent":true})"},
      {&read_back<model::ChordMemberStyle>, R"({"pitch_index":-1})",
       "invalid value: integer `-1`, expected usize at line 1 column 17"},
      {&read_back<model::ChordMemberStyle>, R"([])",
       "invalid length 0, expected struct ChordMemberStyle with 3 elements at line 1 column 2"},
  };
  run(cases);
}

TEST(EventsJson, TrackingReportsEveryUnknownKey) {
  records::IgnoredKeySet ignored;
  auto events = records::from_json_tracked<std::vector<model::Event>>(
      std::string("[") + std::string(kRest) + "," +
          R"({"zz":1,"id":"e2","measure_id":"m1","voice_id":"v1","offset":{"n":1,"d":2,"k":0},"duration":[1,4],)"
          R"("kind":"note","pitches":[{"step":"C","octave":4,"alter":{"n":0,"d":1,"w":1}}],)"
          R"("provenance":{"origin":"o","source_digest":"d","q":[1]},"tuplet":{"actual":3,"normal":2,"unit":[1,8],"x":{}}}])",
      ignored);
  ASSERT_TRUE(events) << events.error().to_string();
  EXPECT_EQ(std::vector<std::string>(ignored.begin(), ignored.end()),
            (std::vector<std::string>{"1.offset.k", "1.pitches.0.alter.w", "1.provenance.q", "1.tuplet.?.x", "1.zz"}));
  // Keys inside a span's args are part of the value, never unknown.
  ignored.clear();
  auto span = records::from_json_tracked<model::Span>(
      R"({"id":"s","kind":"k","start":["a"],"end":{"event_id":"b","side":1},"args":{"q":{"r":1}}})", ignored);
  ASSERT_TRUE(span) << span.error().to_string();
  EXPECT_EQ(std::vector<std::string>(ignored.begin(), ignored.end()), std::vector<std::string>{"end.side"});
}

TEST(EventsJson, ReaderFrontEndsAgree) {
  const Agreement cases[] = {
      {&disagreement<model::Event>, kRest},
      {&disagreement<model::Event>, R"([["grace"],"e1","m1","v1",[0,1],[1,8],"note",[["B",3,[-1,1]]],["o","s",)"
                                    R"("d","x"],[3,2,[1,8]]])"},
      {&disagreement<model::Event>, R"({"id":"e1","measure_id":"m1","voice_id":"v1","offset":[0,1],"duration":[1,4],"kind":"rest","pitches":[]})"},
      {&disagreement<model::Event>, R"([])"},
      {&disagreement<model::Event>, R"({"duration":{"n":1,"d":0}})"},
      {&disagreement<model::Provenance>, R"(["import","s1","dg"])"},
      {&disagreement<model::TupletRelation>, R"({"event_ids":["e1"],"actual":3,"normal":2,"bracket":"always"})"},
      {&disagreement<model::TupletRelation>, R"({"event_ids":[],"actual":3,"normal":2,"bracket":"Never"})"},
      {&disagreement<model::TupletRelation>, R"([["e1"],3])"},
      {&disagreement<model::Tie>, R"(["t1","e1","e2"])"},
      {&disagreement<model::TiePitchMode>, R"([null,"both"])"},
      {&disagreement<model::TiePitchMode>, R"(["both"])"},
      {&disagreement<model::SustainTie>, R"({"id":"st","kind":"grace_to_grace","from_event":"a","to_event":"b"})"},
      {&disagreement<model::Span>, R"({"id":"sp","kind":"k","start":["a"],"end":["b","end"],"args":[1,{"z":null}]})"},
      {&disagreement<model::AuthoredException>, R"(["x","tuplet",[],5,4])"},
      {&disagreement<model::ChordMemberStyle>, R"({"pitch_index":-1})"},
  };
  run(cases);
}

TEST(EventsJson, RoundTrip) {
  model::Event rest{{}, "e1", "m1", "v1", {0, 1}, {1, 4}, "rest", {}, model::Provenance::user(), std::nullopt};
  model::Event chord{{"grace", "hidden"},
                     "e2",
                     "m1",
                     "v2",
                     {-3, 2},
                     {1, 12},
                     "note",
                     {pitch::Pitch{"C", 4, {1, 2}}, pitch::Pitch{"E", 4, {-1, 1}}},
                     model::Provenance{"import", "src", "", "detail \"quoted\"\t\x01é/"},
                     model::Tuplet{3, 2, {1, 8}}};
  round_trip_all(rest, chord, model::TupletRelation{{}, 0, 0, model::TupletBracket::Auto},
                 model::TupletRelation{{"a", "b"}, 5, 4, model::TupletBracket::Always},
                 model::Tie{"t", "a", "b"}, model::Slur{"s", "", ""},
                 model::TiePitchMode{std::nullopt, model::TieMode::Both},
                 model::TiePitchMode{pitch::Pitch{"F", 2, {1, 1}}, model::TieMode::ZudadavaOnly},
                 model::SustainTie{"st", model::SustainTieKind::GraceToGrace, "a", "b", {}},
                 model::SustainTie{"st", model::SustainTieKind::ArpeggioHold, "a", "b", {pitch::Pitch{"A", 0, {}}}},
                 model::Span{"sp", "ottava", {"a", ""}, {"b", "end"}, json::Value()},
                 model::Span{"sp", "pedal", {"a", "start"}, {"b", "after"},
                             json::Object{{"type", "sustain"}, {"size", 8}, {"n", json::Array{1.5, -2, nullptr}}}},
                 model::BeamGroup{"bg", {"a", "b"}, "break"},
                 model::AuthoredException{"x", "tuplet", {"a"}, 3, 2, true},
                 model::ChordMemberStyle{0, {}, false}, model::ChordMemberStyle{18446744073709551615ull, {"cue_size"}, true});
}

TEST(EventsJson, WrittenForms) {
  // The user's provenance is written with its two keys, the digest in full.
  EXPECT_EQ(records::to_json(model::Provenance::user()),
            R"({"origin":"user_confirmed","source_digest":")" + std::string(64, 'a') + "\"}");
  // A tie and a slur with equal members have equal text.
  EXPECT_EQ(records::to_json(model::Tie{"t", "a", "b"}), records::to_json(model::Slur{"t", "a", "b"}));
  // The value tree lists keys alphabetically.
  model::Event e{{"cue_size"}, "e", "m", "v", {0, 1}, {1, 4}, "rest", {}, model::Provenance::user(), std::nullopt};
  EXPECT_EQ(json::to_compact(records::to_value(e)),
            R"({"duration":{"d":4,"n":1},"flags":["cue_size"],"id":"e","kind":"rest","measure_id":"m",)"
            R"("offset":{"d":1,"n":0},"pitches":[],"provenance":{"origin":"user_confirmed","source_digest":")" +
                std::string(64, 'a') + R"("},"voice_id":"v"})");
}

TEST(EventsJson, FlagHelpers) {
  model::Event e{{"cue_size", "Grace"}, "e", "m", "v", {0, 1}, {3, 8}, "note", {}, model::Provenance::user(), {}};
  EXPECT_FALSE(model::Event::is_grace(e));  // compared exactly
  EXPECT_TRUE(model::Event::is_cue_size(e));
  EXPECT_FALSE(model::Event::is_hidden(e));
  EXPECT_EQ(model::Event::score_duration(e), (rational::Rational{3, 8}));
  e.flags.push_back("grace");
  EXPECT_EQ(model::Event::score_duration(e), (rational::Rational{0, 1}));
  model::ChordMemberStyle s{1, {"hidden"}, false};
  EXPECT_TRUE(model::ChordMemberStyle::is_hidden(s));
  EXPECT_FALSE(model::ChordMemberStyle::is_cue_size(s));
}

}  // namespace
