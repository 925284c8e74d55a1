// JSON forms of the MIDI source take and its parts: quantise options with
// every default, note mappings, key and meter estimates, import issues,
// fidelity states and dispositions; what the take leaves out when writing,
// and the key paths a stored document reports for keys nobody takes.

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "model/midi_take_json.h"
#include "support/record_cases.h"
#include "playback_cases.h"

namespace {

using namespace record_cases;
using playback_tests::tracked_paths;

// Stands for the document's member: an optional take under its key.
struct TakeHolder {
  std::optional<midi::MidiSourceTake> midi_source_take;
  friend bool operator==(const TakeHolder&, const TakeHolder&) = default;
};

}  // namespace

template <>
struct records::Describe<TakeHolder> {
  static constexpr std::string_view name = "TakeHolder";
  static constexpr auto fields =
      std::tuple{records::field("midi_source_take", &TakeHolder::midi_source_take).defaulted().omit_absent()};
};

namespace {

constexpr std::string_view kDefaultOptions =
    R"({"lock_straight_subdivisions":false,"finest_grid":null,"infer_key":false,"spell_by_context":false,)"
    R"("split_keyboard_hands":false,"split_point":null,"clef_by_register":false,"notate_tuplets":false,)"
    R"("legato_cleanup":false,"pedal_marks":false,"track_beats":false,"swing":false,"notated_playback":false,)"
    R"("hand_split_quantized":false,"pedal_ioi_ends":false,"spell_ps13":false,"staff_learned":false,)"
    R"("release_reading":false,"value_model":false,"staff_hmm":false,"staff_hmm_span":false,"spell_ps13_centred":false})";

std::string with_options(std::string_view head, std::string_view tail) {
  return std::string(head) + std::string(kDefaultOptions) + std::string(tail);
}

TEST(MidiTakeJson, QuantizeOptions) {
  using O = midi::QuantizeOptions;
  const Case cases[] = {
      {&read_back<O>, "{}", kDefaultOptions},
      {&read_back<O>, "[]", kDefaultOptions},
      {&read_back<O>, R"({"finest_grid":null,"Swing":true,"extra":[1,{"x":2}]})", kDefaultOptions},
      {&read_back<O>, R"({"swing":null})", "invalid type: null, expected a boolean at line 1 column 13"},
      {&read_back<O>, R"({"swing":1})", "invalid type: integer `1`, expected a boolean at line 1 column 10"},
      {&read_back<O>, R"({"swing":true,"swing":true})", "duplicate field `swing` at line 1 column 21"},
      {&read_back<O>, R"({"finest_grid":256})", "invalid value: integer `256`, expected u8 at line 1 column 18"},
      {&read_back<O>, R"({"finest_grid":-1})", "invalid value: integer `-1`, expected u8 at line 1 column 17"},
      {&read_back<O>, R"({"finest_grid":1.5})", "invalid type: floating point `1.5`, expected u8 at line 1 column 18"},
      {&read_back<O>, "null", "invalid type: null, expected struct QuantizeOptions at line 1 column 4"},
      {&read_back<O>, "[false,null,false,false,false,null,false,false,false,false,false,false,false,false,false,false,"
                      "false,false,false,false,false,false,true]",
       "trailing characters at line 1 column 132"},
  };
  run(cases);

  auto first = records::from_json<O>("[true]");
  ASSERT_TRUE(first);
  O expected;
  expected.lock_straight_subdivisions = true;
  EXPECT_EQ(*first, expected);

  auto grid = records::from_json<O>(R"({"finest_grid":16,"split_point":60,"spell_ps13_centred":true})");
  ASSERT_TRUE(grid);
  EXPECT_EQ(grid->finest_grid, std::optional<std::uint8_t>(16));
  EXPECT_EQ(grid->split_point, std::optional<std::uint8_t>(60));
  EXPECT_TRUE(grid->spell_ps13_centred);

  // The value reader sees one value per key: the later swing wins.
  auto tree = json::parse(R"({"swing":false,"swing":true})");
  ASSERT_TRUE(tree);
  auto valued = records::from_value<O>(*tree);
  ASSERT_TRUE(valued);
  EXPECT_TRUE(valued->swing);
  EXPECT_EQ(record_cases::tree_read_back<O>("null"),
            "invalid type: null, expected struct QuantizeOptions");
  EXPECT_EQ(record_cases::tree_read_back<O>(R"({"swing":"yes"})"),
            "invalid type: string \"yes\", expected a boolean");

  // Equality counts all 22 fields; two absent options are equal.
  O a, b;
  EXPECT_EQ(a, b);
  b.split_point = 0;
  EXPECT_NE(a, b);
}

TEST(MidiTakeJson, MappingsEstimatesIssues) {
  const Case cases[] = {
      {&read_back<midi::MidiNoteMapping>, R"({"source_event_index":0,"zudadava_event_ids":[]})",
       R"({"source_event_index":0,"zudadava_event_ids":[]})"},
      {&read_back<midi::MidiNoteMapping>, R"([7,["e1","e2"]])", R"({"source_event_index":7,"zudadava_event_ids":["e1","e2"]})"},
      {&read_back<midi::MidiNoteMapping>, R"({"zudadava_event_ids":[]})", "missing field `source_event_index` at line 1 column 25"},
      {&read_back<midi::MidiNoteMapping>, R"({"source_event_index":1})", "missing field `zudadava_event_ids` at line 1 column 24"},
      {&read_back<midi::MidiNoteMapping>, R"([1])", "invalid length 1, expected struct MidiNoteMapping with 2 elements at line 1 column 3"},
      {&read_back<midi::MidiNoteMapping>, R"([1,[],3])", "trailing characters at line 1 column 7"},
      {&read_back<midi::MidiNoteMapping>, R"([-1,[]])", "invalid value: integer `-1`, expected usize at line 1 column 3"},
      {&read_back<midi::MidiNoteMapping>, R"([1.5,[]])", "invalid type: floating point `1.5`, expected usize at line 1 column 4"},
      {&read_back<midi::MidiNoteMapping>, R"([1,[2]])", "invalid type: integer `2`, expected a string at line 1 column 5"},
      // Key estimates: all five keys required; integers read as floats.
      {&read_back<midi::MidiKeyEstimate>, R"({"fifths":-7,"mode":"","correlation":1,"margin":0.25,"source":"ks"})",
       R"({"fifths":-7,"mode":"","correlation":1.0,"margin":0.25,"source":"ks"})"},
      {&read_back<midi::MidiKeyEstimate>, R"({"fifths":128})", "invalid value: integer `128`, expected i8 at line 1 column 13"},
      {&read_back<midi::MidiKeyEstimate>, R"({"fifths":-129})", "invalid value: integer `-129`, expected i8 at line 1 column 14"},
      {&read_back<midi::MidiKeyEstimate>, R"({"fifths":2.0})", "invalid type: floating point `2.0`, expected i8 at line 1 column 13"},
      {&read_back<midi::MidiKeyEstimate>, R"({"correlation":"high"})",
       "invalid type: string \"high\", expected f64 at line 1 column 21"},
      {&read_back<midi::MidiKeyEstimate>, R"({"mode":3})", "invalid type: integer `3`, expected a string at line 1 column 9"},
      {&read_back<midi::MidiKeyEstimate>, R"({"fifths":7,"mode":"major","correlation":0.9,"margin":0.1})",
       "missing field `source` at line 1 column 58"},
      {&read_back<midi::MidiKeyEstimate>, "{}", "missing field `fifths` at line 1 column 2"},
      {&read_back<midi::MidiKeyEstimate>, R"([7,"major",0.9,0.1])",
       "invalid length 4, expected struct MidiKeyEstimate with 5 elements at line 1 column 19"},
      // Meter estimates: any u8 in range, powers of two or not.
      {&read_back<midi_readable::MeterEstimate>, R"([0,3,0.4])", R"({"numerator":0,"denominator":3,"confidence":0.4})"},
      {&read_back<midi_readable::MeterEstimate>, R"({"numerator":256})", "invalid value: integer `256`, expected u8 at line 1 column 16"},
      {&read_back<midi_readable::MeterEstimate>, R"([7,8])",
       "invalid length 2, expected struct MeterEstimate with 3 elements at line 1 column 5"},
      {&read_back<midi_readable::MeterEstimate>, R"({"numerator":7,"denominator":8,"confidence":null})",
       "invalid type: null, expected f64 at line 1 column 48"},
      // Import issues.
      {&read_back<midi::MidiImportIssue>, R"({"kind":"k","source_event_indices":[],"message":"m"})",
       R"({"kind":"k","source_event_indices":[],"message":"m"})"},
      {&read_back<midi::MidiImportIssue>, R"({"kind":"k","message":"m"})", "missing field `source_event_indices` at line 1 column 26"},
      {&read_back<midi::MidiImportIssue>, R"({"kind":"k","source_event_indices":[-1]})",
       "invalid value: integer `-1`, expected usize at line 1 column 38"},
      {&read_back<midi::MidiImportIssue>, R"({"kind":"k","source_event_indices":[1.0]})",
       "invalid type: floating point `1.0`, expected usize at line 1 column 39"},
      {&read_back<midi::MidiImportIssue>, R"({"source_event_indices":null})",
       "invalid type: null, expected a sequence at line 1 column 28"},
      {&read_back<midi::MidiImportIssue>, "{}", "missing field `kind` at line 1 column 2"},
      {&read_back<midi::MidiImportIssue>, R"(["k",[1]])",
       "invalid length 2, expected struct MidiImportIssue with 3 elements at line 1 column 9"},
  };
  run(cases);
}

TEST(MidiTakeJson, FidelityStatesAndDispositions) {
  using D = midi::MidiSourceDisposition;
  constexpr std::string_view kDisposition =
      R"({"source_event_index":1,"source_track":2,"source_tick":480,"source_port":0,"source_channel":null,"category":"note","state":"preserved","detail":""})";
  const Case cases[] = {
      {&read_back<D>, R"({"source_event_index":1,"source_track":2,"source_tick":480,"source_port":0,"category":"note","state":"preserved","detail":""})",
       kDisposition},
      {&read_back<D>, R"([1,2,480,0,null,"note",{"preserved":null},""])", kDisposition},
      {&read_back<D>, R"([1,2,480,0,200,"note","not_assessed","d"])",
       R"({"source_event_index":1,"source_track":2,"source_tick":480,"source_port":0,"source_channel":200,"category":"note","state":"not_assessed","detail":"d"})"},
      {&read_back<D>, R"([1,2,480,0,9,"note","preserved"])",
       "invalid length 7, expected struct MidiSourceDisposition with 8 elements at line 1 column 32"},
      // Without the channel, the category lands in the channel's place.
      {&read_back<D>, R"([1,2,480,0,"note","preserved",""])",
       "invalid type: string \"note\", expected u8 at line 1 column 17"},
      {&read_back<D>, R"({"source_track":65536})", "invalid value: integer `65536`, expected u16 at line 1 column 21"},
      {&read_back<D>, R"({"source_port":256})", "invalid value: integer `256`, expected u8 at line 1 column 18"},
      {&read_back<D>, R"({"source_tick":-1})", "invalid value: integer `-1`, expected u64 at line 1 column 17"},
      {&read_back<D>, R"({"source_event_index":1.5})", "invalid type: floating point `1.5`, expected usize at line 1 column 25"},
      {&read_back<D>, R"({"source_event_index":1,"source_track":2,"source_port":0,"state":"preserved","detail":""})",
       "missing field `source_tick` at line 1 column 89"},
      {&read_back<D>, "{}", "missing field `source_event_index` at line 1 column 2"},
      {&read_back<D>, R"({"state":"preserved","state":"preserved"})", "duplicate field `state` at line 1 column 28"},
      {&read_back<D>, R"({"state":"Preserved"})",
       "unknown variant `Preserved`, expected one of `preserved`, `converted_with_differences`, `requires_review`, "
       "`unsupported`, `not_assessed` at line 1 column 20"},
      {&read_back<D>, R"({"state":"not assessed"})",
       "unknown variant `not assessed`, expected one of `preserved`, `converted_with_differences`, `requires_review`, "
       "`unsupported`, `not_assessed` at line 1 column 23"},
      {&read_back<D>, R"({"state":0})", "expected value at line 1 column 10"},
      {&read_back<D>, R"({"state":{"preserved":1}})", "invalid type: integer `1`, expected unit at line 1 column 23"},
      {&read_back<D>, R"({"state":{}})", "expected value at line 1 column 11"},
  };
  run(cases);

  // Every state survives a write and a read.
  for (auto s : {midi::MidiFidelityState::Preserved, midi::MidiFidelityState::ConvertedWithDifferences,
                 midi::MidiFidelityState::RequiresReview, midi::MidiFidelityState::Unsupported,
                 midi::MidiFidelityState::NotAssessed})
    round_trip(s);
  EXPECT_EQ(record_cases::tree_read_back<midi::MidiFidelityState>("0"),
            "invalid type: integer `0`, expected string or map");
  EXPECT_EQ(record_cases::tree_read_back<midi::MidiFidelityState>(R"({"preserved":null,"unsupported":null})"),
            "invalid value: map, expected map with a single key");
}

TEST(MidiTakeJson, SourceTake) {
  using T = midi::MidiSourceTake;
  const std::string minimal = with_options(R"({"smf_bytes":[77,84,104,100],"source_digest":"x","options":)",
                                           R"(,"note_mapping":[]})");
  const Case cases[] = {
      {&read_back<T>, R"({"smf_bytes":[77,84,104,100],"source_digest":"x","options":{},"note_mapping":[],"key_estimate":null})",
       minimal},
      {&read_back<T>, R"([[77,84,104,100],"x",[],[]])", minimal},
      {&read_back<T>, R"([[77,84,104,100],"x",[],[],[],[],null,null])", minimal},
      {&read_back<T>, R"([[],"x",[]])", "invalid length 3, expected struct MidiSourceTake with 8 elements at line 1 column 11"},
      {&read_back<T>, R"([[],"x",[],[],[],[],null,null,1])", "trailing characters at line 1 column 31"},
      {&read_back<T>, "{}", "missing field `smf_bytes` at line 1 column 2"},
      {&read_back<T>, "5", "invalid type: integer `5`, expected struct MidiSourceTake at line 1 column 1"},
      {&read_back<T>, "", "EOF while parsing a value at line 1 column 0"},
      {&read_back<T>, R"({"smf_bytes":[256]})", "invalid value: integer `256`, expected u8 at line 1 column 17"},
      {&read_back<T>, R"({"smf_bytes":[-1]})", "invalid value: integer `-1`, expected u8 at line 1 column 16"},
      {&read_back<T>, R"({"smf_bytes":[1.0]})", "invalid type: floating point `1.0`, expected u8 at line 1 column 17"},
      {&read_back<T>, R"({"smf_bytes":"TVRoZA=="})",
       "invalid type: string \"TVRoZA==\", expected a sequence at line 1 column 23"},
      {&read_back<T>, R"({"smf_bytes":[],"smf_bytes":[]})", "duplicate field `smf_bytes` at line 1 column 27"},
      {&read_back<T>, R"({"issues":null})", "invalid type: null, expected a sequence at line 1 column 14"},
  };
  run(cases);

  // Everything present: written in declared order with the estimates last.
  const std::string full = with_options(
      R"({"smf_bytes":[0],"source_digest":"d","options":)",
      R"(,"note_mapping":[{"source_event_index":0,"zudadava_event_ids":["e"]}],)"
      R"("issues":[{"kind":"k","source_event_indices":[0],"message":"m"}],)"
      R"("dispositions":[{"source_event_index":0,"source_track":1,"source_tick":0,"source_port":0,"source_channel":9,"category":"note","state":"requires_review","detail":""}],)"
      R"("key_estimate":{"fifths":1,"mode":"major","correlation":0.5,"margin":0.25,"source":"ks"},)"
      R"("meter_estimate":{"numerator":3,"denominator":4,"confidence":1.0}})");
  EXPECT_EQ(read_back<T>(full), full);
  auto take = records::from_json<T>(full);
  ASSERT_TRUE(take);
  round_trip(*take);
}

TEST(MidiTakeJson, StoredDocumentPaths) {
  const Case cases[] = {
      {&tracked_paths<TakeHolder>, R"({"midi_source_take":null,"foo":1})", "foo"},
      {&tracked_paths<TakeHolder>, R"({"midi_source_take":{"smf_bytes":[],"source_digest":"","options":[],"note_mapping":[],"extra":1,"extra":2}})",
       "midi_source_take.?.extra"},
      {&tracked_paths<TakeHolder>,
       R"({"midi_source_take":[[],"",[false,null,false],[],[{"kind":"","source_event_indices":[],"message":"","foo":[]}],[],)"
       R"({"fifths":0,"mode":"","correlation":0,"margin":0,"source":"","foo":{}},{"numerator":1,"denominator":1,"confidence":1,"bar":0}]})",
       "midi_source_take.?.4.0.foo, midi_source_take.?.6.?.foo, midi_source_take.?.7.?.bar"},
      {&tracked_paths<TakeHolder>,
       R"({"midi_source_take":{"smf_bytes":[],"source_digest":"","options":{"Swing":true},"note_mapping":[{"source_event_index":0,"zudadava_event_ids":[],"n":0}],)"
       R"("issues":[{"kind":"","source_event_indices":[],"message":""},{"kind":"","source_event_indices":[],"message":""},{"kind":"","source_event_indices":[],"message":"","foo":0}],)"
       R"("dispositions":[{"source_event_index":0,"source_track":0,"source_tick":0,"source_port":0,"category":"","state":"unsupported","detail":"","foo":0}]}})",
       "midi_source_take.?.dispositions.0.foo, midi_source_take.?.issues.2.foo, midi_source_take.?.note_mapping.0.n, "
       "midi_source_take.?.options.Swing"},
      // A malformed skipped value still fails.
      {&tracked_paths<TakeHolder>, R"({"midi_source_take":null,"foo":[1,}])", "expected value at line 1 column 35"},
  };
  run(cases);
}

TEST(MidiTakeJson, ReadersAgree) {
  const Agreement cases[] = {
      {&disagreement<midi::QuantizeOptions>, R"({"swing":true,"finest_grid":4,"zz":[1]})"},
      {&disagreement<midi::QuantizeOptions>, R"([true,16])"},
      {&disagreement<midi::QuantizeOptions>, R"({"split_point":300})"},
      {&disagreement<midi::MidiNoteMapping>, R"({"zudadava_event_ids":[]})"},
      {&disagreement<midi::MidiKeyEstimate>, R"([1,"minor",1,2,"x"])"},
      {&disagreement<midi_readable::MeterEstimate>, R"([1,2])"},
      {&disagreement<midi::MidiSourceDisposition>, R"([1,2,3,4,null,"c",{"unsupported":null},"d"])"},
      {&disagreement<midi::MidiSourceDisposition>, R"([1,2,3,4,5,"c","lost","d"])"},
      {&disagreement<midi::MidiSourceTake>, R"({"smf_bytes":[1,2],"source_digest":"","options":{},"note_mapping":[],"meter_estimate":null})"},
      {&disagreement<midi::MidiSourceTake>, R"([[1],"",{},[]])"},
  };
  run(cases);
}

}  // namespace
