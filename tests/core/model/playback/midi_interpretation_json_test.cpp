// JSON forms of track interpretations (the short array form failing at
// `staff_id`, `staff_id` always written), grid changes, discarded tracks and
// review entries (`resolution` always written, value reader lengths).

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "model/midi_interpretation_json.h"
#include "support/record_cases.h"
#include "playback_cases.h"

namespace {

using namespace record_cases;
using playback_tests::tracked_paths;

// Stands for the document's two top-level lists.
struct InterpretationHolder {
  std::vector<midi::TrackInterpretation> midi_track_interpretation;
  std::vector<midi::ReviewEntry> midi_review_queue;
  friend bool operator==(const InterpretationHolder&, const InterpretationHolder&) = default;
};

}  // namespace

template <>
struct records::Describe<InterpretationHolder> {
  using T = InterpretationHolder;
  static constexpr std::string_view name = "InterpretationHolder";
  static constexpr auto fields =
      std::tuple{records::field("midi_track_interpretation", &T::midi_track_interpretation).defaulted().omit_empty(),
                 records::field("midi_review_queue", &T::midi_review_queue).defaulted().omit_empty()};
};

namespace {

TEST(MidiInterpretationJson, TrackInterpretations) {
  using T = midi::TrackInterpretation;
  const Case cases[] = {
      {&read_back<T>, R"({"source_track":3})", R"({"source_track":3,"staff_id":null})"},
      {&read_back<T>, R"([3,null,null,null])", R"({"source_track":3,"staff_id":null})"},
      {&read_back<T>, R"([3])", "invalid length 3, expected struct TrackInterpretation with 10 elements at line 1 column 3"},
      {&read_back<T>, R"([3,1,"melody"])",
       "invalid length 3, expected struct TrackInterpretation with 10 elements at line 1 column 14"},
      {&read_back<T>, R"([])", "invalid length 0, expected struct TrackInterpretation with 10 elements at line 1 column 2"},
      {&read_back<T>, "{}", "missing field `source_track` at line 1 column 2"},
      {&read_back<T>, R"({"source_track":65536})", "invalid value: integer `65536`, expected u16 at line 1 column 21"},
      {&read_back<T>, R"({"source_track":1,"channel":256})", "invalid value: integer `256`, expected u8 at line 1 column 31"},
      {&read_back<T>, R"({"source_track":1,"channel":-1})", "invalid value: integer `-1`, expected u8 at line 1 column 30"},
      {&read_back<T>, R"({"source_track":1,"channel":null,"voice_ids":[]})", R"({"source_track":1,"staff_id":null})"},
      {&read_back<T>, R"({"source_track":1,"voice_ids":null})", "invalid type: null, expected a sequence at line 1 column 34"},
      {&read_back<T>, R"({"source_track":1,"staff_id":null,"staff_id":"s"})", "duplicate field `staff_id` at line 1 column 44"},
      // Everything present, in declared order.
      {&read_back<T>,
       R"({"grid":[["m1",-2,0]],"staff_ids":["s1","s2"],"voice_ids":["v1"],"program":0,"port":1,"voice_id":"v","staff_id":"s","role":"bass","channel":9,"source_track":2})",
       R"({"source_track":2,"channel":9,"role":"bass","staff_id":"s","voice_id":"v","port":1,"program":0,"voice_ids":["v1"],"staff_ids":["s1","s2"],"grid":[{"measure_id":"m1","beat":-2,"steps_per_quarter":0}]})"},
      // Grid changes and discarded tracks: every key required.
      {&read_back<midi::GridChange>, R"({"measure_id":"m","beat":1.5})", "invalid type: floating point `1.5`, expected i64 at line 1 column 28"},
      {&read_back<midi::GridChange>, R"({"measure_id":"m","beat":1,"steps_per_quarter":-1})",
       "invalid value: integer `-1`, expected u32 at line 1 column 49"},
      {&read_back<midi::GridChange>, R"({"measure_id":"m"})", "missing field `beat` at line 1 column 18"},
      {&read_back<midi::GridChange>, "{}", "missing field `measure_id` at line 1 column 2"},
      {&read_back<midi::GridChange>, R"(["m",1])", "invalid length 2, expected struct GridChange with 3 elements at line 1 column 7"},
      {&read_back<midi::DiscardedTrack>, R"([2,0])", R"({"source_track":2,"note_count":0})"},
      {&read_back<midi::DiscardedTrack>, R"([2])", "invalid length 1, expected struct DiscardedTrack with 2 elements at line 1 column 3"},
      {&read_back<midi::DiscardedTrack>, R"({"source_track":2,"note_count":-3})",
       "invalid value: integer `-3`, expected usize at line 1 column 33"},
  };
  run(cases);
}

TEST(MidiInterpretationJson, ReviewEntries) {
  using R = midi::ReviewEntry;
  const Case cases[] = {
      {&read_back<R>, R"(["dense_overlap",["e1","e2"],true])",
       R"({"kind":"dense_overlap","event_ids":["e1","e2"],"same_pitch":true,"resolution":null})"},
      {&read_back<R>, R"({"kind":"k","event_ids":[],"same_pitch":false,"resolution":"kept"})",
       R"({"kind":"k","event_ids":[],"same_pitch":false,"resolution":"kept"})"},
      {&read_back<R>, R"(["k",[]])", "invalid length 2, expected struct ReviewEntry with 4 elements at line 1 column 8"},
      {&read_back<R>, R"(["k",[],true,null,1])", "trailing characters at line 1 column 19"},
      {&read_back<R>, R"({"event_ids":[1]})", "invalid type: integer `1`, expected a string at line 1 column 15"},
      {&read_back<R>, R"({"same_pitch":1})", "invalid type: integer `1`, expected a boolean at line 1 column 15"},
      {&read_back<R>, R"({"same_pitch":null})", "invalid type: null, expected a boolean at line 1 column 18"},
      {&read_back<R>, R"({"kind":"k","event_ids":[]})", "missing field `same_pitch` at line 1 column 27"},
      {&read_back<R>, R"("entry")", "invalid type: string \"entry\", expected struct ReviewEntry at line 1 column 7"},
      {&read_back<R>, "null", "invalid type: null, expected struct ReviewEntry at line 1 column 4"},
      // Bytes that are no UTF-8 fail in a string a field takes, not in a skipped one.
      {&read_back<R>, "{\"kind\":\"\xff\",\"event_ids\":[],\"same_pitch\":true}", "invalid unicode code point at line 1 column 11"},
      {&read_back<R>, "{\"kind\":\"k\",\"event_ids\":[],\"same_pitch\":true,\"x\":\"\xff\"}",
       R"({"kind":"k","event_ids":[],"same_pitch":true,"resolution":null})"},
  };
  run(cases);
  EXPECT_EQ(record_cases::tree_read_back<R>(R"(["k",[],true,null,1])"),
            "invalid length 5, expected fewer elements in array");

  const Agreement agree[] = {
      {&disagreement<R>, R"(["k",["a"],false])"},
      {&disagreement<R>, R"({"kind":"k","event_ids":[],"same_pitch":true,"resolution":null,"note":{}})"},
      {&disagreement<R>, R"(["k"])"},
      {&disagreement<midi::TrackInterpretation>, R"([1,2,"r",null,"v",3,4,[],["s"],[["m",0,4]]])"},
      {&disagreement<midi::TrackInterpretation>, R"([1,2])"},
      {&disagreement<midi::GridChange>, R"({"measure_id":"m","beat":-9223372036854775808,"steps_per_quarter":4294967295})"},
  };
  run(agree);
}

TEST(MidiInterpretationJson, StoredDocumentPaths) {
  const Case cases[] = {
      {&tracked_paths<InterpretationHolder>,
       R"({"midi_track_interpretation":[{"source_track":0,"foo":1,"grid":[["m",0,1],{"measure_id":"m","beat":0,"steps_per_quarter":1,"foo":2}]}],)"
       R"("midi_review_queue":[["k",[],false],{"kind":"k","event_ids":[],"same_pitch":true,"foo":null}]})",
       "midi_review_queue.1.foo, midi_track_interpretation.0.foo, midi_track_interpretation.0.grid.1.foo"},
  };
  run(cases);
  round_trip(midi::TrackInterpretation{7, std::nullopt, "drums", std::nullopt, std::nullopt, 0, std::nullopt, {}, {"s"}, {}});
  round_trip(midi::ReviewEntry{"dense_overlap", {"e1", "e2"}, true, std::nullopt});
}

}  // namespace
