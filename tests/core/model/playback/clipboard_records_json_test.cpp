// JSON forms of clipboard fragments: the fragment's defaulted and optional
// members, the thirteen members of an event, the marking shape with its
// dispatch errors on each reader, the variants' own defaults and optional
// members, and the paths a tracking read reports inside markings.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "model/clipboard_records_json.h"
#include "support/record_cases.h"
#include "playback_cases.h"

namespace {

using namespace record_cases;
using playback_tests::tracked_paths;
using paste::Marking;

constexpr auto read_marking = &record_cases::read_back<Marking, paste::MarkingCodec>;
constexpr auto read_markings = &record_cases::read_back<std::vector<Marking>, paste::MarkingListCodec>;
constexpr auto value_marking = &record_cases::tree_read_back<Marking, paste::MarkingCodec>;
constexpr auto tracked_marking = &playback_tests::tracked_paths<Marking, paste::MarkingCodec>;

constexpr std::string_view kNames =
    "expected one of `Tie`, `PartialTie`, `Slur`, `Dynamic`, `Arpeggio`, `Articulation`, `Ornament`, `Tuplet`, "
    "`Beam`, `Chord`, `Lyric`, `Technique`, `GuitarTechnique`, `Tremolo`, `Text`, `AccidentalDisplay`, "
    "`HarpPedal`, `Span`, `Glissando`";

TEST(ClipboardJson, MarkingDispatch) {
  const std::string unknown_beam = "unknown variant `Beam2`, " + std::string(kNames) + " at line 1 column 7";
  const std::string unknown_tie = "unknown variant `tie`, " + std::string(kNames) + " at line 1 column 6";
  const Case cases[] = {
      {read_marking, R"({"Tie":{"to":3}})", R"({"Tie":{"to":3}})"},
      {read_marking, R"({"Tie":[3]})", R"({"Tie":{"to":3}})"},
      {read_marking, R"({"T\u0069e":{"to":3}})", R"({"Tie":{"to":3}})"},
      {read_markings, R"(["Tie"])", "invalid type: unit variant, expected struct variant at line 1 column 7"},
      {read_marking, R"("Beam2")", unknown_beam},
      {read_marking, R"({"tie":{"to":3}})", unknown_tie},
      {read_marking, R"({"tie":[1,})", unknown_tie},
      {read_marking, "{}", "expected value at line 1 column 2"},
      {read_marking, R"({"Tie":{"to":1},"Slur":{"to":2}})", "expected value at line 1 column 15"},
      {read_marking, R"({"Tie":4})", "invalid type: integer `4`, expected struct variant Marking::Tie at line 1 column 8"},
      {read_marking, "null", "expected value at line 1 column 1"},
      {read_marking, R"({"Tie":{"to":1})", "EOF while parsing an object at line 1 column 15"},
      {value_marking, R"({"Tie":{"to":3}})", R"({"Tie":{"to":3}})"},
      {value_marking, R"({"Tie":[3]})", "invalid type: sequence, expected struct variant"},
      {value_marking, R"({"Tie":null})", "invalid type: null, expected struct variant"},
      {value_marking, R"({"Tie":4})", "invalid type: integer `4`, expected struct variant"},
      {value_marking, R"("Tie")", "invalid type: unit variant, expected struct variant"},
      {value_marking, "{}", "invalid value: map, expected map with a single key"},
      {value_marking, R"({"Tie":{"to":1},"Slur":{"to":2}})", "invalid value: map, expected map with a single key"},
      {value_marking, "null", "invalid type: null, expected string or map"},
      {value_marking, "[]", "invalid type: sequence, expected string or map"},
      // The tracking reader gives the same answers and reports keys under
      // the marking's own path.
      {tracked_marking, R"({"Slur":{"to":2,"from":1}})", "from"},
      {tracked_marking, R"({"PartialTie":[1,[{"step":"C","octave":4,"alter":[0,1],"x":0}]]})", "1.0.x"},
      {tracked_marking, "{}", "expected value at line 1 column 2"},
      {tracked_marking, R"({"Tie":{"to":1},"Slur":{"to":2}})", "expected value at line 1 column 15"},
  };
  run(cases);
}

TEST(ClipboardJson, MarkingVariants) {
  const Case cases[] = {
      {read_marking, R"({"Tie":{}})", "missing field `to` at line 1 column 9"},
      {read_marking, R"({"Tie":[]})", "invalid length 0, expected struct variant Marking::Tie with 1 element at line 1 column 9"},
      {read_marking, R"({"Tie":{"to":1,"to":2}})", "duplicate field `to` at line 1 column 19"},
      {read_marking, R"({"Tie":{"to":-1}})", "invalid value: integer `-1`, expected usize at line 1 column 15"},
      {read_marking, R"({"Tie":{"to":"3"}})", "invalid type: string \"3\", expected usize at line 1 column 16"},
      {read_marking, R"({"PartialTie":{"to":2}})", "missing field `held` at line 1 column 22"},
      {read_marking, R"({"PartialTie":{"to":2,"held":null}})", "invalid type: null, expected a sequence at line 1 column 33"},
      {read_marking, R"({"PartialTie":{"to":2,"held":[["C",4,[2,4]]]}})",
       R"({"PartialTie":{"to":2,"held":[{"step":"C","octave":4,"alter":{"n":1,"d":2}}]}})"},
      {read_marking, R"({"Dynamic":{"text":null}})", "invalid type: null, expected a string at line 1 column 23"},
      {read_marking, R"({"Technique":["pizzicato","pizz."]})", R"({"Technique":{"kind":"pizzicato","text":"pizz."}})"},
      {read_marking, R"({"Technique":{"kind":"Arco","text":"arco"}})",
       "unknown variant `Arco`, expected one of `up-bow`, `down-bow`, `harmonic`, `artificial-harmonic`, `open-string`, "
       "`stopped`, `snap-pizzicato`, `left-hand-pizzicato`, `pizzicato`, `arco`, `fingering`, `string-number`, "
       "`laissez-vibrer` at line 1 column 27"},
      // Chord: a null diagram is written, empty degrees and an absent offset are not.
      {read_marking, R"({"Chord":{"text":"C7","visible":true,"components":[3,"x",{"b":1,"a":2},null],"marked_unparsed":false}})",
       R"({"Chord":{"text":"C7","visible":true,"components":[3,"x",{"a":2,"b":1},null],"marked_unparsed":false,"diagram":null}})"},
      {read_marking, R"({"Chord":["C",true,[],false,null,[],null]})",
       R"({"Chord":{"text":"C","visible":true,"components":[],"marked_unparsed":false,"diagram":null}})"},
      {read_marking, R"({"Chord":["C",true,[],false]})",
       "invalid length 4, expected struct variant Marking::Chord with 7 elements at line 1 column 28"},
      {read_marking, R"({"Chord":{"text":"C","visible":true,"components":[],"marked_unparsed":false,"diagram":{"strings":[0,null]},"degrees":[[9,-1,"add",true]],"offset":{"n":2,"d":4}}})",
       R"({"Chord":{"text":"C","visible":true,"components":[],"marked_unparsed":false,"diagram":{"strings":[0,null],"first_fret":1},)"
       R"("degrees":[{"value":9,"alter":-1,"kind":"add","visible":true}],"offset":{"n":1,"d":2}}})"},
      {read_marking, R"({"Chord":{"offset":{"n":1,"d":0}}})", "rational denominator must be positive at line 1 column 33"},
      // Span: args is required but takes null.
      {read_marking, R"({"Span":{"kind":"k","args":null,"start_edge":"s","end_edge":"e","to":1}})",
       R"({"Span":{"kind":"k","args":null,"start_edge":"s","end_edge":"e","to":1}})"},
      {read_marking, R"({"Span":{"kind":"k","start_edge":"s","end_edge":"e","to":1}})", "missing field `args` at line 1 column 59"},
      // Tuplet: the defaulted bracket never shortens the array form.
      {read_marking, R"({"Tuplet":{"members":[0,1,2],"actual":3,"normal":2}})",
       R"({"Tuplet":{"members":[0,1,2],"actual":3,"normal":2,"bracket":"auto","authored_exception_id":null}})"},
      {read_marking, R"({"Tuplet":[[0],3,2]})", "invalid length 4, expected struct variant Marking::Tuplet with 5 elements at line 1 column 19"},
      {read_marking, R"({"Tuplet":[[0],3,2,"never"]})",
       "invalid length 4, expected struct variant Marking::Tuplet with 5 elements at line 1 column 27"},
      {read_marking, R"({"Tuplet":[[],65535,0,"always",null]})",
       R"({"Tuplet":{"members":[],"actual":65535,"normal":0,"bracket":"always","authored_exception_id":null}})"},
      {read_marking, R"({"Tuplet":{"members":[],"bracket":null}})", "expected value at line 1 column 35"},
      {read_marking, R"({"Tuplet":{"members":[]}})", "missing field `actual` at line 1 column 24"},
      // Harp pedals: exactly seven settings.
      {read_marking, R"({"HarpPedal":{"edge":"start","settings":[-1,0,1,0,0,-1,0],"changed_only":false,"display":"diagram"}})",
       R"({"HarpPedal":{"edge":"start","settings":[-1,0,1,0,0,-1,0],"changed_only":false,"display":"diagram"}})"},
      {read_marking, R"({"HarpPedal":{"settings":[0,0,0,0,0,0]}})", "invalid length 6, expected an array of length 7 at line 1 column 38"},
      {read_marking, R"({"HarpPedal":{"settings":[0,0,0,0,0,0,128]}})", "invalid value: integer `128`, expected i8 at line 1 column 41"},
      {read_marking, R"({"HarpPedal":{"edge":"e"}})", "missing field `settings` at line 1 column 25"},
      // Tremolo, lyric, ornament, accidental display, guitar technique.
      {read_marking, R"({"Tremolo":["single",3,null]})", R"({"Tremolo":{"kind":"single","strokes":3,"pair":null}})"},
      {read_marking, R"({"Tremolo":["single",3]})", "invalid length 2, expected struct variant Marking::Tremolo with 3 elements at line 1 column 23"},
      {read_marking, R"({"Tremolo":{"kind":"k","strokes":1,"pair":null,"pair":2}})", "duplicate field `pair` at line 1 column 53"},
      {read_marking, R"({"Lyric":["l1","la","x"]})", R"({"Lyric":{"line_id":"l1","text":"la","join":"x","elision":false}})"},
      {read_marking, R"({"Lyric":["l1","la"]})", "invalid length 2, expected struct variant Marking::Lyric with 4 elements at line 1 column 20"},
      {read_marking, R"({"Lyric":{"elision":null}})", "invalid type: null, expected a boolean at line 1 column 24"},
      {read_marking, R"({"Ornament":{"kind":"haydn"}})", R"({"Ornament":{"kind":"haydn","accidental":null,"wavy_line_end":null}})"},
      {read_marking, R"({"Ornament":["turn",null]})", "invalid length 2, expected struct variant Marking::Ornament with 3 elements at line 1 column 25"},
      {read_marking, R"({"AccidentalDisplay":[0,"courtesy",true,false]})",
       R"({"AccidentalDisplay":{"pitch_index":0,"policy":"courtesy","parentheses":true,"bracket":false}})"},
      {read_marking, R"({"AccidentalDisplay":{"pitch_index":0,"bracket":true}})", "missing field `parentheses` at line 1 column 53"},
      {read_marking, R"({"GuitarTechnique":{"kind":"bend"}})", "missing field `bend_semitones` at line 1 column 34"},
      {read_marking, R"({"GuitarTechnique":{"kind":"bend","bend_semitones":256}})", "invalid value: integer `256`, expected u8 at line 1 column 54"},
      {read_marking, R"({"Beam":{"members":7}})", "invalid type: integer `7`, expected a sequence at line 1 column 20"},
      {read_marking, R"({"Glissando":{"kind":"glissando","line":"wavy"}})", "missing field `to` at line 1 column 47"},
      {read_marking, R"({"Text":["st","dolce",true,"start"]})", R"({"Text":{"style_id":"st","text":"dolce","visible":true,"edge":"start"}})"},
  };
  run(cases);
  // Values a field takes count toward the nesting limit.
  const std::string deep = R"({"Chord":{"text":"C","visible":true,"components":)" + std::string(130, '[') +
                           std::string(130, ']') + R"(,"marked_unparsed":false}})";
  EXPECT_EQ(read_marking(deep).substr(0, 25), "recursion limit exceeded ");
  // Written into a value, content members stand in key order.
  auto partial = records::from_json<Marking, paste::MarkingCodec>(R"({"PartialTie":{"to":2,"held":[]}})");
  ASSERT_TRUE(partial);
  EXPECT_EQ(json::to_compact(records::to_value<Marking, paste::MarkingCodec>(*partial)), R"({"PartialTie":{"held":[],"to":2}})");
}

constexpr std::string_view kEvent =
    R"({"flags":[],"zudadava":{},"source_id":"e1","offset":{"n":0,"d":1},"duration":{"n":1,"d":4},"kind":"rest","pitches":[],)"
    R"("voice_id":"v1","staff_role":0,"voice_role":0,"source_assignment":{"diatonic_steps":0,"semitones":0},"tuplet":null,"markings":[]})";

std::string written_event() {
  auto v = records::from_json<paste::FragmentEvent>(kEvent);
  return v ? records::to_json(*v) : v.error().to_string();
}

TEST(ClipboardJson, FragmentEvents) {
  using E = paste::FragmentEvent;
  const std::string event = written_event();
  const Case cases[] = {
      {&read_back<E>,
       R"({"source_id":"e1","offset":[0,1],"duration":{"n":2,"d":8},"kind":"rest","pitches":[],"voice_id":"v1","staff_role":0,"voice_role":0,"source_assignment":[0,0],"markings":[]})",
       event},
      {&read_back<E>, R"([[],{},"e1",[0,1],[1,4],"rest",[],"v1",0,0,[0,0],null,[]])", event},
      {&read_back<E>, "{}", "missing field `source_id` at line 1 column 2"},
      {&read_back<E>, "[]", "invalid length 2, expected struct FragmentEvent with 13 elements at line 1 column 2"},
      {&read_back<E>, R"([[],{}])", "invalid length 2, expected struct FragmentEvent with 13 elements at line 1 column 7"},
      {&read_back<E>, R"([[],{},"e1",[0,1],[1,4],"rest",[],"v1",0,0,[0,0]])",
       "invalid length 11, expected struct FragmentEvent with 13 elements at line 1 column 49"},
      {&read_back<E>, R"([[],{},"e1",[0,1],[1,4],"rest",[],"v1",0,0,[0,0],null])",
       "invalid length 12, expected struct FragmentEvent with 13 elements at line 1 column 54"},
      {&read_back<E>, R"([null,{},"e1",[0,1],[1,4],"rest",[],"v1",0,0,[0,0],null,[]])",
       "invalid type: null, expected a sequence at line 1 column 5"},
      {&read_back<E>, R"({"flags":null})", "invalid type: null, expected a sequence at line 1 column 13"},
      {&read_back<E>, R"({"tuplet":null,"tuplet":null})", "duplicate field `tuplet` at line 1 column 23"},
      {&read_back<E>, R"({"staff_role":-1})", "invalid value: integer `-1`, expected usize at line 1 column 16"},
      {&read_back<E>, R"({"voice_role":1.5})", "invalid type: floating point `1.5`, expected usize at line 1 column 17"},
      {&read_back<E>, R"({"offset":{"n":1,"d":0},"kind":7})", "rational denominator must be positive at line 1 column 23"},
  };
  run(cases);
  // An event with no flags, tuplet or markings writes all thirteen members.
  EXPECT_EQ(event, kEvent);
}

constexpr std::string_view kEmptyFragment =
    R"({"source_document_id":null,"source_assignment":{"diatonic_steps":0,"semitones":0},"events":[],"relations":[],"omitted_relations":[]})";

TEST(ClipboardJson, Fragments) {
  using F = paste::Fragment;
  const std::string with_event =
      R"({"source_assignment":[0,0],"events":[)" + std::string(kEvent) + R"(],"relations":[["tie",0,1]],"omitted_relations":["slur"],)"
      R"("omitted_ties":[[0,"leaves"]],"range":[[3,2],2]})";
  const std::string with_event_written =
      R"({"source_document_id":null,"source_assignment":{"diatonic_steps":0,"semitones":0},"events":[)" + written_event() +
      R"(],"relations":[{"kind":"tie","from":0,"to":1}],"omitted_relations":["slur"],"omitted_ties":[{"event_index":0,"direction":"leaves"}],)"
      R"("range":{"duration":{"n":3,"d":2},"staff_roles":2}})";
  const Case cases[] = {
      {&read_back<F>, R"({"source_assignment":{"diatonic_steps":0,"semitones":0},"events":[],"relations":[],"omitted_relations":[],"range":null})",
       kEmptyFragment},
      {&read_back<F>, R"([null,{"diatonic_steps":0,"semitones":0},[],[],[]])", kEmptyFragment},
      {&read_back<F>, R"([null,[0,0],[],[],[],[],null])", kEmptyFragment},
      {&read_back<F>, with_event, with_event_written},
      {&read_back<F>, "{}", "missing field `source_assignment` at line 1 column 2"},
      {&read_back<F>, R"({"source_assignment":[0,0]})", "missing field `events` at line 1 column 27"},
      {&read_back<F>, R"({"source_assignment":[0,0],"events":[],"relations":[]})", "missing field `omitted_relations` at line 1 column 54"},
      {&read_back<F>, R"({"range":null,"range":null})", "duplicate field `range` at line 1 column 21"},
      {&read_back<F>, R"({"omitted_ties":null})", "invalid type: null, expected a sequence at line 1 column 20"},
      {&read_back<F>, "[]", "invalid length 1, expected struct Fragment with 7 elements at line 1 column 2"},
      {&read_back<F>, R"([null])", "invalid length 1, expected struct Fragment with 7 elements at line 1 column 6"},
      {&read_back<F>, R"([null,[0,0],[],[]])", "invalid length 4, expected struct Fragment with 7 elements at line 1 column 18"},
      {&read_back<F>, R"([{"diatonic_steps":0,"semitones":0}])", "invalid type: map, expected a string at line 1 column 1"},
      {&read_back<F>, R"([null,[0,0],[],[],[],[],null,1])", "trailing characters at line 1 column 30"},
      {&read_back<F>, R"({"source_assignment":null})", "invalid type: null, expected struct Interval at line 1 column 25"},
      {&read_back<F>, R"({"range":{}})", "missing field `duration` at line 1 column 11"},
      {&read_back<F>, "true", "invalid type: boolean `true`, expected struct Fragment at line 1 column 4"},
      // Paths inside a fragment: events by position, a present range by "?",
      // a marking's content at the marking's own place.
      {&tracked_paths<F>,
       R"({"extra":1,"source_assignment":[0,0],"events":[[[],{},"e",[0,1],[1,4],"rest",[],"v",0,0,[0,0],null,)"
       R"([{"Slur":{"to":0,"q":1}},{"PartialTie":{"to":0,"held":[{"step":"C","octave":4,"alter":[0,1],"x":0}]}}]]],)"
       R"("relations":[],"omitted_relations":[],"omitted_ties":[{"event_index":0,"direction":"d","note":1}],"range":{"duration":[1,1],"staff_roles":1,"extra":0}})",
       "events.0.12.0.q, events.0.12.1.held.0.x, extra, omitted_ties.0.note, range.?.extra"},
  };
  run(cases);
  EXPECT_EQ(record_cases::tree_read_back<F>(R"([null,[0,0],[],[],[],[],null,1])"),
            "invalid length 8, expected fewer elements in array");

  const Agreement agree[] = {
      {&disagreement<F>, with_event},
      {&disagreement<F>, R"({"source_assignment":[0,0],"events":[{"source_id":"e"}],"relations":[],"omitted_relations":[]})"},
      {&disagreement<paste::FragmentEvent>, kEvent},
  };
  run(agree);
  auto fragment = records::from_json<F>(with_event);
  ASSERT_TRUE(fragment);
  round_trip(*fragment);
}

TEST(ClipboardJson, EveryMarkingRoundTrips) {
  using namespace paste::marking;
  const std::vector<Marking> all = {
      Tie{3},
      PartialTie{1, {pitch::Pitch{}}},
      Slur{0},
      Dynamic{"mf"},
      Arpeggio{"up"},
      Articulation{"staccato"},
      Ornament{model::OrnamentKind::Haydn, "sharp", 4},
      Tuplet{{0, 1, 2}, 3, 2, model::TupletBracket::Never, "x1"},
      Beam{{0, 1}, "auto"},
      Chord{"C7", true, {json::Value(1), json::Value("b")}, false, model::ChordDiagram{{0, std::nullopt}, 3},
            {model::ChordDegree{9, -1, "add", true}}, rational::Rational{1, 2}},
      Lyric{"l", "la", "-", true},
      Technique{techniques::TechniqueKind::LaissezVibrer, "l.v."},
      GuitarTechnique{"bend", 2},
      Tremolo{"two_note", 2, 1},
      Text{"st", "dolce", false, "end"},
      AccidentalDisplay{1, model::AccidentalPolicy::Suppressed, false, true},
      HarpPedal{"start", {-1, 0, 1, 0, 0, -1, 0}, true, "letters"},
      Span{"ottava", json::Value(8), "start", "end", 2},
      Glissando{"slide", "straight", 1},
  };
  for (const auto& m : all) {
    const std::string text = records::to_json<Marking, paste::MarkingCodec>(m);
    auto back = records::from_json<Marking, paste::MarkingCodec>(text);
    ASSERT_TRUE(back) << text << ": " << back.error().to_string();
    EXPECT_EQ(*back, m) << text;
    auto valued = records::from_value<Marking, paste::MarkingCodec>(records::to_value<Marking, paste::MarkingCodec>(m));
    ASSERT_TRUE(valued) << text;
    EXPECT_EQ(*valued, m) << text;
  }
}

}  // namespace
