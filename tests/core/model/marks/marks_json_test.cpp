// JSON forms of the marks on events: required keys and their order, optional
// keys left out and left off the array form, the ornament and accidental
// enums, the seven harp pedal settings, the tremolo's empty pair, the
// shaping's always-written curve; and the three readers agreeing.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "jobs/answer_cache/fingerprint.h"
#include "model/marks_json.h"
#include "model/staves_json.h"
#include "support/record_cases.h"

namespace {

using namespace record_cases;

constexpr std::string_view kOrnamentKinds =
    "expected one of `trill-mark`, `mordent`, `inverted-mordent`, `turn`, `inverted-turn`, `delayed-turn`, "
    "`vertical-turn`, `shake`, `schleifer`, `haydn`, `double-mordent`";

std::string unknown_ornament(std::string_view kind, std::string_view at) {
  return "unknown variant `" + std::string(kind) + "`, " + std::string(kOrnamentKinds) + " at " + std::string(at);
}

constexpr std::string_view kTurn = R"({"id":"o1","kind":"turn","anchor_event_id":"e1"})";
constexpr std::string_view kHarp =
    R"({"id":"h","anchor":{"event_id":"e1","edge":""},"settings":[-1,0,1,0,0,-1,1],"changed_only":false,"display":"letters"})";

TEST(MarksJson, TextMarks) {
  const Case cases[] = {
      // Articulations: free kind, extra keys skipped, the array form.
      {&read_back<model::Articulation>, R"(["a1","staccato","e1"])",
       R"({"id":"a1","kind":"staccato","anchor_event_id":"e1"})"},
      {&read_back<model::Articulation>, R"({"color":{"r":1},"anchor_event_id":"e1","kind":"","id":"a1"})",
       R"({"id":"a1","kind":"","anchor_event_id":"e1"})"},
      {&read_back<model::Articulation>, R"({"id":"a1"})", "missing field `kind` at line 1 column 11"},
      {&read_back<model::Articulation>, R"(["a1","staccato"])",
       "invalid length 2, expected struct Articulation with 3 elements at line 1 column 17"},
      {&read_back<model::Articulation>, R"([])", "invalid length 0, expected struct Articulation with 3 elements at line 1 column 2"},
      {&read_back<model::Articulation>, R"(["a","b","c","d"])", "trailing characters at line 1 column 14"},
      // Dynamics: a key differing in case is skipped, then missing.
      {&read_back<model::DynamicMark>, R"({"id":"d","Text":"pp","anchor_event_id":"e"})",
       "missing field `text` at line 1 column 44"},
      {&read_back<model::DynamicMark>, R"({"id":"d","text":"pp","text":"ff"})", "duplicate field `text` at line 1 column 28"},
      {&read_back<model::DynamicMark>, R"(["d","sfz","e"])", R"({"id":"d","text":"sfz","anchor_event_id":"e"})"},
      {&read_back<model::DynamicMark>, "null", "invalid type: null, expected struct DynamicMark at line 1 column 4"},
      // Arpeggios: any direction, the empty one included.
      {&read_back<model::Arpeggio>, R"({"id":"p","event_id":"e","direction":""})",
       R"({"id":"p","event_id":"e","direction":""})"},
      {&read_back<model::Arpeggio>, R"({"id":"p"})", "missing field `event_id` at line 1 column 10"},
      {&read_back<model::Arpeggio>, R"({"id":"p","event_id":"e"})", "missing field `direction` at line 1 column 25"},
      {&read_back<model::Arpeggio>, R"({"id":"p","event_id":"e","direction":1})",
       "invalid type: integer `1`, expected a string at line 1 column 38"},
      {&read_back<model::Arpeggio>, R"(["p","e","up","x"])", "trailing characters at line 1 column 15"},
      // Glissando lines: every key required.
      {&read_back<model::GlissandoLine>, R"(["g","slide","e1","e2","wavy"])",
       R"({"id":"g","kind":"slide","from_event":"e1","to_event":"e2","line":"wavy"})"},
      {&read_back<model::GlissandoLine>, R"(["g","slide","e1","e2"])",
       "invalid length 4, expected struct GlissandoLine with 5 elements at line 1 column 23"},
      {&read_back<model::GlissandoLine>, R"({"id":"g","kind":"glissando","from_event":"e1","to_event":"e1"})",
       "missing field `line` at line 1 column 63"},
      {&read_back<model::GlissandoLine>, "5", "invalid type: integer `5`, expected struct GlissandoLine at line 1 column 1"},
  };
  run(cases);
}

TEST(MarksJson, Ornaments) {
  const std::string underscore = unknown_ornament("inverted_mordent", "line 1 column 36");
  const std::string capital = unknown_ornament("Turn", "line 1 column 24");
  const std::string trill = unknown_ornament("trill", "line 1 column 25");
  const Case cases[] = {
      {&read_back<model::Ornament>, kTurn, kTurn},
      {&read_back<model::Ornament>, R"({"id":"o1","kind":"turn","anchor_event_id":"e1","accidental":null})", kTurn},
      {&read_back<model::Ornament>, R"(["o1","turn","e1"])", kTurn},
      {&read_back<model::Ornament>, R"(["o1",{"turn":null},"e1",null,null])", kTurn},
      // An empty accidental is a present one, and is written.
      {&read_back<model::Ornament>, R"(["o1","trill-mark","e1","","e4"])",
       R"({"id":"o1","kind":"trill-mark","anchor_event_id":"e1","accidental":"","wavy_line_end_event_id":"e4"})"},
      {&read_back<model::Ornament>, R"({"wavy_line_end_event_id":"e9","anchor_event_id":"e1","kind":"double-mordent","id":"o"})",
       R"({"id":"o","kind":"double-mordent","anchor_event_id":"e1","wavy_line_end_event_id":"e9"})"},
      {&read_back<model::Ornament>, R"({"id":"o1","kind":"inverted_mordent","anchor_event_id":"e1"})", underscore},
      {&read_back<model::Ornament>, R"({"id":"o1","kind":"Turn","anchor_event_id":"e1"})", capital},
      {&read_back<model::Ornament>, R"({"id":"o1","kind":"trill","anchor_event_id":"e1"})", trill},
      {&read_back<model::Ornament>, R"({"id":"o1","kind":null,"anchor_event_id":"e1"})", "expected value at line 1 column 19"},
      {&read_back<model::Ornament>, R"({"id":"o1","kind":3,"anchor_event_id":"e1"})", "expected value at line 1 column 19"},
      {&read_back<model::Ornament>, R"(["o1","turn"])", "invalid length 2, expected struct Ornament with 5 elements at line 1 column 13"},
      {&read_back<model::Ornament>, R"({"id":"o1","accidental":null,"accidental":"x"})",
       "duplicate field `accidental` at line 1 column 41"},
      {&read_back<model::Ornament>, R"({"id":"o1","anchor_event_id":"e1"})", "missing field `kind` at line 1 column 34"},
      {&read_back<model::OrnamentKind>, R"("vertical-turn")", R"("vertical-turn")"},
      {&read_back<model::OrnamentKind>, R"({"haydn":null})", R"("haydn")"},
      {&read_back<model::OrnamentKind>, R"({"haydn":1})", "invalid type: integer `1`, expected unit at line 1 column 10"},
  };
  run(cases);
}

TEST(MarksJson, Tremolos) {
  const Case cases[] = {
      // An empty pair is neither written nor needed.
      {&read_back<model::Tremolo>, R"({"id":"t","kind":"single","strokes":3,"anchor_event_id":"e","pair_id":""})",
       R"({"id":"t","kind":"single","strokes":3,"anchor_event_id":"e"})"},
      {&read_back<model::Tremolo>, R"(["t","two_note",255,"e1","e2"])",
       R"({"id":"t","kind":"two_note","strokes":255,"anchor_event_id":"e1","pair_id":"e2"})"},
      {&read_back<model::Tremolo>, R"(["t","single",3,"e"])", R"({"id":"t","kind":"single","strokes":3,"anchor_event_id":"e"})"},
      {&read_back<model::Tremolo>, R"(["t","single",3])", "invalid length 3, expected struct Tremolo with 5 elements at line 1 column 16"},
      // A present pair must be a string.
      {&read_back<model::Tremolo>, R"({"id":"t","kind":"single","strokes":3,"anchor_event_id":"e","pair_id":null})",
       "invalid type: null, expected a string at line 1 column 74"},
      {&read_back<model::Tremolo>, R"({"id":"t","kind":"k","strokes":256})", "invalid value: integer `256`, expected u8 at line 1 column 34"},
      {&read_back<model::Tremolo>, R"({"id":"t","kind":"k","strokes":-1})", "invalid value: integer `-1`, expected u8 at line 1 column 33"},
      {&read_back<model::Tremolo>, R"({"id":"t","kind":"k","strokes":2.5})",
       "invalid type: floating point `2.5`, expected u8 at line 1 column 34"},
      {&read_back<model::Tremolo>, R"({"id":"t","kind":"k","strokes":1,"strokes":1})", "duplicate field `strokes` at line 1 column 42"},
      {&read_back<model::Tremolo>, R"({"id":"t","kind":"k","anchor_event_id":"e"})", "missing field `strokes` at line 1 column 43"},
      {&read_back<model::Tremolo>, R"({"id":"t","anchor_event_id":"e"})", "missing field `kind` at line 1 column 32"},
  };
  run(cases);
}

TEST(MarksJson, HarpPedals) {
  constexpr std::string_view head = R"({"id":"h","anchor":["e1"],"settings":)";
  auto with_settings = [&](std::string_view settings) {
    return std::string(head) + std::string(settings) + R"(,"changed_only":false,"display":"letters"})";
  };
  const std::string six = with_settings("[0,0,0,0,0,0]");
  const std::string eight = with_settings("[0,0,0,0,0,0,0,0]");
  const std::string comma = with_settings("[0,0,0,0,0,0,0,]");
  const std::string text = with_settings(R"("0000000")");
  const std::string object = with_settings("{}");
  const std::string high = with_settings("[0,0,0,0,0,0,128]");
  const std::string low = with_settings("[-129,0,0,0,0,0,0]");
  const std::string fraction = with_settings("[0,0,1.0,0,0,0,0]");
  const std::string extremes = with_settings("[-128,127,0,0,0,0,0]");
  const std::string null_settings = with_settings("null");
  const std::string written = with_settings("[-1,0,1,0,0,-1,1]");
  const std::string empty = with_settings("[]");
  const Case cases[] = {
      {&read_back<model::HarpPedalMark>, written, kHarp},
      {&read_back<model::HarpPedalMark>, extremes,
       R"({"id":"h","anchor":{"event_id":"e1","edge":""},"settings":[-128,127,0,0,0,0,0],"changed_only":false,"display":"letters"})"},
      {&read_back<model::HarpPedalMark>, R"(["h",["e1","start"],[0,0,0,0,0,0,0],true,""])",
       R"({"id":"h","anchor":{"event_id":"e1","edge":"start"},"settings":[0,0,0,0,0,0,0],"changed_only":true,"display":""})"},
      {&read_back<model::HarpPedalMark>, six, "invalid length 6, expected an array of length 7 at line 1 column 50"},
      {&read_back<model::HarpPedalMark>, empty, "invalid length 0, expected an array of length 7 at line 1 column 39"},
      {&read_back<model::HarpPedalMark>, eight, "trailing characters at line 1 column 53"},
      {&read_back<model::HarpPedalMark>, comma, "trailing comma at line 1 column 53"},
      {&read_back<model::HarpPedalMark>, text, "invalid type: string \"0000000\", expected an array of length 7 at line 1 column 46"},
      {&read_back<model::HarpPedalMark>, object, "invalid type: map, expected an array of length 7 at line 1 column 37"},
      {&read_back<model::HarpPedalMark>, null_settings, "invalid type: null, expected an array of length 7 at line 1 column 41"},
      {&read_back<model::HarpPedalMark>, high, "invalid value: integer `128`, expected i8 at line 1 column 53"},
      {&read_back<model::HarpPedalMark>, low, "invalid value: integer `-129`, expected i8 at line 1 column 42"},
      {&read_back<model::HarpPedalMark>, fraction, "invalid type: floating point `1.0`, expected i8 at line 1 column 45"},
      // Every key required; the first missing in declaration order is named.
      {&read_back<model::HarpPedalMark>, R"({"id":"h","anchor":["e"],"settings":[0,0,0,0,0,0,0],"display":""})",
       "missing field `changed_only` at line 1 column 65"},
      {&read_back<model::HarpPedalMark>, R"({"id":"h","settings":[0,0,0,0,0,0,0],"changed_only":true})",
       "missing field `anchor` at line 1 column 57"},
      {&read_back<model::HarpPedalMark>, R"({"id":"h","anchor":{"edge":"end"}})", "missing field `event_id` at line 1 column 33"},
      {&read_back<model::HarpPedalMark>, R"(["h",["e"],[0,0,0,0,0,0,0],true])",
       "invalid length 4, expected struct HarpPedalMark with 5 elements at line 1 column 32"},
  };
  run(cases);
}

TEST(MarksJson, AccidentalDisplays) {
  constexpr std::string_view plain = R"({"id":"a","event_id":"e","pitch_index":0,"parentheses":false,"bracket":false})";
  const Case cases[] = {
      {&read_back<model::AccidentalDisplay>, R"({"id":"a","event_id":"e","pitch_index":0})", plain},
      {&read_back<model::AccidentalDisplay>, R"({"id":"a","event_id":"e","pitch_index":0,"policy":null})", plain},
      {&read_back<model::AccidentalDisplay>, R"(["a","e",1])",
       R"({"id":"a","event_id":"e","pitch_index":1,"parentheses":false,"bracket":false})"},
      // The policy stands between the index and the parentheses.
      {&read_back<model::AccidentalDisplay>, R"({"bracket":true,"policy":"courtesy","pitch_index":18446744073709551615,"event_id":"e","id":"a"})",
       R"({"id":"a","event_id":"e","pitch_index":18446744073709551615,"policy":"courtesy","parentheses":false,"bracket":true})"},
      {&read_back<model::AccidentalDisplay>, R"(["a","e",2,{"suppressed":null},true])",
       R"({"id":"a","event_id":"e","pitch_index":2,"policy":"suppressed","parentheses":true,"bracket":false})"},
      {&read_back<model::AccidentalDisplay>, R"({"id":"a","event_id":"e","pitch_index":0,"policy":"Courtesy"})",
       "unknown variant `Courtesy`, expected one of `editorial`, `courtesy`, `forced`, `suppressed` at line 1 column 60"},
      {&read_back<model::AccidentalDisplay>, R"({"id":"a","event_id":"e","pitch_index":0,"policy":7})", "expected value at line 1 column 51"},
      {&read_back<model::AccidentalDisplay>, R"({"id":"a","event_id":"e","pitch_index":-1})",
       "invalid value: integer `-1`, expected usize at line 1 column 41"},
      {&read_back<model::AccidentalDisplay>, R"({"id":"a","event_id":"e","pitch_index":1.0})",
       "invalid type: floating point `1.0`, expected usize at line 1 column 42"},
      {&read_back<model::AccidentalDisplay>, R"({"id":"a","event_id":"e","pitch_index":0,"parentheses":null})",
       "invalid type: null, expected a boolean at line 1 column 59"},
      {&read_back<model::AccidentalDisplay>, R"({"id":"a","event_id":"e","pitch_index":0,"bracket":false,"bracket":false})",
       "duplicate field `bracket` at line 1 column 66"},
      {&read_back<model::AccidentalDisplay>, R"(["a","e"])", "invalid length 2, expected struct AccidentalDisplay with 6 elements at line 1 column 9"},
      {&read_back<model::AccidentalPolicy>, R"("forced")", R"("forced")"},
      {&read_back<model::AccidentalPolicy>, R"("Forced")",
       "unknown variant `Forced`, expected one of `editorial`, `courtesy`, `forced`, `suppressed` at line 1 column 8"},
  };
  run(cases);
}

TEST(MarksJson, PlaybackShaping) {
  const Case cases[] = {
      // Only the id is required; the curve is always written.
      {&read_back<model::PlaybackShaping>, R"({"id":"s"})", R"({"id":"s","curve":null})"},
      {&read_back<model::PlaybackShaping>, R"(["s"])", R"({"id":"s","curve":null})"},
      {&read_back<model::PlaybackShaping>, R"({"id":"s","velocity_offset":null,"onset_offset":null,"event_id":null})",
       R"({"id":"s","curve":null})"},
      // Zero offsets are present values; keys come in declaration order; the
      // curve's members in key order.
      {&read_back<model::PlaybackShaping>,
       R"({"duration_offset":[2,4],"onset_offset":{"n":0,"d":5},"technique":"t","curve":{"b":[1,{"z":1,"y":2}],"a":1.5},)"
       R"("velocity_offset":0,"span_id":"sp","event_id":"e","id":"s"})",
       R"({"id":"s","event_id":"e","span_id":"sp","velocity_offset":0,"curve":{"a":1.5,"b":[1,{"y":2,"z":1}]},)"
       R"("technique":"t","onset_offset":{"n":0,"d":1},"duration_offset":{"n":1,"d":2}})"},
      {&read_back<model::PlaybackShaping>, R"(["s",null,null,-5,[1,2]])",
       R"({"id":"s","velocity_offset":-5,"curve":[1,2]})"},
      {&read_back<model::PlaybackShaping>, R"(["s",3])", "invalid type: integer `3`, expected a string at line 1 column 6"},
      {&read_back<model::PlaybackShaping>, R"({"id":"s","onset_offset":{"n":1,"d":0}})",
       "rational denominator must be positive at line 1 column 39"},
      {&read_back<model::PlaybackShaping>, R"({"id":"s","duration_offset":{"n":1,"d":-2}})",
       "rational denominator must be positive at line 1 column 43"},
      {&read_back<model::PlaybackShaping>, R"({"id":"s","velocity_offset":2147483648})",
       "invalid value: integer `2147483648`, expected i32 at line 1 column 38"},
      {&read_back<model::PlaybackShaping>, R"({"id":"s","velocity_offset":1.5})",
       "invalid type: floating point `1.5`, expected i32 at line 1 column 31"},
      {&read_back<model::PlaybackShaping>, R"({"id":"s","curve":null,"curve":1})", "duplicate field `curve` at line 1 column 30"},
      {&read_back<model::PlaybackShaping>, R"({"event_id":"e"})", "missing field `id` at line 1 column 16"},
      {&read_back<model::PlaybackShaping>, R"(["s",null,null,null,null,null,null,null,null])", "trailing characters at line 1 column 41"},
  };
  run(cases);
}

TEST(MarksJson, TablatureAndExceptionForms) {
  const Case cases[] = {
      {&read_back<model::TabPosition>, R"(["t","e",0,0,0])", R"({"id":"t","event_id":"e","pitch_index":0,"string":0,"fret":0})"},
      {&read_back<model::TabPosition>, R"({"id":"t","event_id":"e","pitch_index":0,"string":1,"fret":256})",
       "invalid value: integer `256`, expected u8 at line 1 column 62"},
      {&read_back<model::TabPosition>, R"({"id":"t","event_id":"e","pitch_index":0,"string":1})", "missing field `fret` at line 1 column 52"},
      {&read_back<model::AuthoredException>, R"({"id":"x","kind":"tuplet","event_ids":[],"actual":70000})",
       "invalid value: integer `70000`, expected u16 at line 1 column 55"},
  };
  run(cases);
}

TEST(MarksJson, TrackingReportsUnknownKeysButNotInsideValues) {
  records::IgnoredKeySet ignored;
  auto marks = records::from_json_tracked<std::vector<model::HarpPedalMark>>(
      R"([)" + std::string(kHarp) + R"(,{"id":"h2","anchor":{"event_id":"e","visible":1},"settings":[0,0,0,0,0,0,0],)"
      R"("changed_only":true,"display":"","note":[1,{"x":2}]}])",
      ignored);
  ASSERT_TRUE(marks) << marks.error().to_string();
  EXPECT_EQ(std::vector<std::string>(ignored.begin(), ignored.end()),
            (std::vector<std::string>{"1.anchor.visible", "1.note"}));

  ignored.clear();
  auto shaping = records::from_json_tracked<model::PlaybackShaping>(
      R"({"id":"s","curve":{"anything":{"q":1}},"onset_offset":{"n":1,"d":2,"visible":true},"extra":0})", ignored);
  ASSERT_TRUE(shaping) << shaping.error().to_string();
  EXPECT_EQ(std::vector<std::string>(ignored.begin(), ignored.end()),
            (std::vector<std::string>{"extra", "onset_offset.?.visible"}));
}

TEST(MarksJson, ReaderFrontEndsAgree) {
  const Agreement cases[] = {
      {&disagreement<model::Articulation>, R"(["a1","staccato","e1"])"},
      {&disagreement<model::Articulation>, R"(["a1","staccato"])"},
      {&disagreement<model::DynamicMark>, R"({"id":"d","text":"p","anchor_event_id":"e","x":null})"},
      {&disagreement<model::Ornament>, R"(["o1","turn","e1"])"},
      {&disagreement<model::Ornament>, R"({"id":"o1","kind":"Turn","anchor_event_id":"e1"})"},
      {&disagreement<model::Ornament>, R"({"id":"o1","kind":{"shake":null},"anchor_event_id":"e1","accidental":"sharp"})"},
      {&disagreement<model::Tremolo>, R"(["t","single",3,"e"])"},
      {&disagreement<model::Tremolo>, R"({"id":"t","kind":"k","strokes":256,"anchor_event_id":"e"})"},
      {&disagreement<model::Tremolo>, R"({"id":"t","kind":"k","anchor_event_id":"e"})"},
      {&disagreement<model::Arpeggio>, R"({"id":"p"})"},
      {&disagreement<model::GlissandoLine>, R"(["g","slide","e1","e2"])"},
      {&disagreement<model::HarpPedalMark>, kHarp},
      {&disagreement<model::HarpPedalMark>, R"(["h",["e"],[0,0,0,0,0,0],true,""])"},
      {&disagreement<model::HarpPedalMark>, R"(["h",["e"],[0,0,200,0,0,0,0],true,""])"},
      {&disagreement<model::HarpPedalMark>, R"(["h",["e"],"0000000",true,""])"},
      {&disagreement<model::AccidentalDisplay>, R"({"id":"a","event_id":"e","pitch_index":0,"policy":null})"},
      {&disagreement<model::AccidentalDisplay>, R"({"id":"a","event_id":"e","pitch_index":-1})"},
      {&disagreement<model::AccidentalDisplay>, R"({"id":"a","event_id":"e","pitch_index":0,"policy":"Forced"})"},
      {&disagreement<model::PlaybackShaping>, R"(["s"])"},
      {&disagreement<model::PlaybackShaping>, R"({"id":"s","curve":{"b":1,"a":[]},"onset_offset":[4,8]})"},
      {&disagreement<model::PlaybackShaping>, R"({"id":"s","onset_offset":{"n":1,"d":0}})"},
  };
  run(cases);
}

TEST(MarksJson, ValueTreeMessages) {
  // A parsed array that is too long fails at once, not at a closing step.
  EXPECT_EQ(tree_read_back<model::HarpPedalMark>(R"(["h",["e"],[0,0,0,0,0,0,0,0],true,""])"),
            "invalid length 8, expected fewer elements in array");
  EXPECT_EQ(tree_read_back<model::HarpPedalMark>(R"(["h",["e"],{},true,""])"),
            "invalid type: map, expected an array of length 7");
  EXPECT_EQ(tree_read_back<model::Arpeggio>(R"(["p","e","up","x"])"),
            "invalid length 4, expected fewer elements in array");
  // A buffered value (as inside untagged or flattened forms) names the count.
  auto buffered = [](std::string_view text) -> std::string {
    json::Reader r(text);
    auto content = records::read_content(r);
    if (!content) return "not JSON";
    auto v = records::FixedSeqCodec<model::HarpPedalSettings>::read_tree(*content);
    return v ? records::to_json<model::HarpPedalSettings, records::FixedSeqCodec<model::HarpPedalSettings>>(*v)
             : v.error().to_string();
  };
  EXPECT_EQ(buffered("[1,2,3,4,5,6,-7]"), "[1,2,3,4,5,6,-7]");
  EXPECT_EQ(buffered("[1,2,3,4,5,6,7,8]"), "invalid length 8, expected 7 elements in sequence");
  EXPECT_EQ(buffered("[1,2]"), "invalid length 2, expected an array of length 7");
  // Present members are read before absent required ones are named.
  EXPECT_EQ(tree_read_back<model::AccidentalDisplay>(R"({"bracket":1,"event_id":"e"})"),
            "invalid type: integer `1`, expected a boolean");
  EXPECT_EQ(tree_read_back<model::Tremolo>(R"({"id":"t","kind":"k","anchor_event_id":"e"})"),
            "missing field `strokes`");
}

TEST(MarksJson, RoundTrip) {
  model::PlaybackShaping full{"s", "e", "sp", 0, json::Object{{"k", json::Array{1, 2.5, nullptr}}}, "legato",
                              rational::Rational{0, 1}, rational::Rational{-1, 3}};
  round_trip_all(model::DynamicMark{"d", "", ""}, model::Articulation{"a", "tenuto", "e"},
                 model::Ornament{"o", model::OrnamentKind::DoubleMordent, "e", "", std::nullopt},
                 model::Ornament{"o", model::OrnamentKind::TrillMark, "e", "flat", "e9"},
                 model::Tremolo{"t", "single", 0, "e", ""}, model::Tremolo{"t", "two_note", 255, "e", "f"},
                 model::Arpeggio{"p", "e", "down"}, model::GlissandoLine{"g", "glissando", "a", "b", "straight"},
                 model::HarpPedalMark{"h", {"e", "before"}, {-128, 127, 0, 1, -1, 2, -2}, false, "diagram"},
                 model::AccidentalDisplay{"a", "e", 3, std::nullopt, true, true},
                 model::AccidentalDisplay{"a", "e", 0, model::AccidentalPolicy::Editorial, false, false},
                 model::PlaybackShaping{"s", {}, {}, {}, json::Value(), {}, {}, {}}, full);
}

TEST(MarksJson, Equality) {
  // An absent accidental and an empty one are different values.
  EXPECT_NE((model::Ornament{"o", model::OrnamentKind::Turn, "e", std::nullopt, std::nullopt}),
            (model::Ornament{"o", model::OrnamentKind::Turn, "e", "", std::nullopt}));
  // Curves compare structurally, whatever order their members were read in.
  auto a = records::from_json<model::PlaybackShaping>(R"({"id":"s","curve":{"x":1,"y":[true]}})");
  auto b = records::from_json<model::PlaybackShaping>(R"({"id":"s","curve":{"y":[true],"x":1}})");
  ASSERT_TRUE(a && b);
  EXPECT_EQ(*a, *b);
  // Fingerprints follow the values, settings included.
  model::HarpPedalMark harp{"h", {"e", ""}, {0, 0, 0, 0, 0, 0, 1}, true, ""};
  model::HarpPedalMark other = harp;
  EXPECT_EQ(jobs::answer_cache::fingerprint(harp).value(), jobs::answer_cache::fingerprint(other).value());
  other.settings[6] = -1;
  EXPECT_NE(jobs::answer_cache::fingerprint(harp).value(), jobs::answer_cache::fingerprint(other).value());
  // Only a shaping's id and curve are written when nothing else is set.
  EXPECT_EQ(records::to_json(model::PlaybackShaping{"s", {}, {}, {}, json::Value(), {}, {}, {}}), R"({"id":"s","curve":null})");
}

}  // namespace
