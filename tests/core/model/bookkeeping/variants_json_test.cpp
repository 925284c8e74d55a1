// JSON forms of variants, their event mappings and recorded event states:
// the nine keys a variant needs, the maps and event mapping always written,
// a null context baseline left out, roles read as counts, an event state
// whose array form must spell out its tuplet, and the paths of unrecognised
// keys inside all of them.

#include <gtest/gtest.h>

#include <string>

#include "jobs/answer_cache/fingerprint.h"
#include "model/variants_json.h"
#include "support/record_cases.h"

namespace {

using namespace record_cases;

const std::string kOboe =
    R"({"definition_id":"instrument_oboe","display_name":"Oboe","written_to_sounding":{"diatonic_steps":0,"semitones":0}})";

const std::string kRequired = R"("id":"v","name":"Horn part","layout_id":"l","source_layout_id":"sl","template_layout_id":"tl",)"
                              R"("source_assignment_id":"sa","assignment_id":"a","source_revision":3,"target_instrument":)" +
                              kOboe;

// A variant with its required keys only, as written back.
const std::string kBareVariant = "{" + kRequired +
                                 R"(,"staff_mapping":{},"voice_mapping":{},"staff_roles":{},"voice_roles":{},)"
                                 R"("record_id_mapping":{},"event_mapping":[]})";

const std::string kState = R"({"measure_id":"m1","offset":{"n":0,"d":1},"duration":{"n":1,"d":4},"kind":"note",)"
                           R"("pitches":[],"flags":[],"tuplet":null,"staff_role":0,"voice_role":1,"instrument":)" +
                           kOboe + R"(,"zudadava":{},"attachments":null})";

std::string variant_with(std::string_view extra) { return "{" + kRequired + std::string(extra) + "}"; }

// Inputs and expectations built at run time, so the table owns its texts.
struct BuiltCase {
  std::string (*read)(std::string_view);
  std::string input;
  std::string expected;
};

template <std::size_t N>
void run_built(const BuiltCase (&cases)[N]) {
  for (const auto& c : cases) EXPECT_EQ(c.read(c.input), c.expected) << c.input;
}

struct BuiltAgreement {
  std::string (*check)(std::string_view);
  std::string input;
};

template <std::size_t N>
void run_built(const BuiltAgreement (&cases)[N]) {
  for (const auto& c : cases) EXPECT_EQ(c.check(c.input), "") << c.input;
}

TEST(VariantsJson, Variants) {
  const std::string bare = variant_with("");
  const std::string as_array = R"(["v","Horn part","l","sl","tl","sa","a",3,null,null,)" + kOboe + "]";
  const std::string with_projection = R"(["v","Horn part","l","sl","tl","sa","a",3,null,{"id":"p","name":"P",)"
                                      R"("source_layout_id":"s","assignment_id":"a","instrument":)" +
                                      kOboe + R"(,"preserve":"sounding","layout_id":"l"}])";
  const std::string filled = variant_with(
      R"(,"staff_mapping":{"s2":"a","s10":"x","s1":"b","s2":"c"},"staff_roles":{"s1":0,"s2":18446744073709551615},)"
      R"("record_id_mapping":{"rehearsal:r1":"r9"},"source_context_baseline":{"b":[1,{"d":0,"c":1}],"a":false})");
  const std::string baseline_false = variant_with(R"(,"source_context_baseline":false)");
  const std::string without_two = R"({"id":"v","name":"n","layout_id":"l","source_layout_id":"sl",)"
                                  R"("source_assignment_id":"sa","assignment_id":"a","source_revision":3})";
  const BuiltCase cases[] = {
      {&read_back<model::Variant>, bare, kBareVariant},
      {&read_back<model::Variant>, variant_with(R"(,"source_context_baseline":null,"source_projection":null)"), kBareVariant},
      {&read_back<model::Variant>, as_array, kBareVariant},
      {&read_back<model::Variant>, filled,
       "{" + kRequired.substr(0, kRequired.find(R"("target_instrument")")) +
           R"("source_context_baseline":{"a":false,"b":[1,{"c":1,"d":0}]},"target_instrument":)" + kOboe +
           R"(,"staff_mapping":{"s1":"b","s10":"x","s2":"c"},"voice_mapping":{},)"
           R"("staff_roles":{"s1":0,"s2":18446744073709551615},"voice_roles":{},"record_id_mapping":{"rehearsal:r1":"r9"},)"
           R"("event_mapping":[]})"},
      {&read_back<model::Variant>, baseline_false,
       "{" + kRequired.substr(0, kRequired.find(R"("target_instrument")")) +
           R"("source_context_baseline":false,"target_instrument":)" + kOboe +
           R"(,"staff_mapping":{},"voice_mapping":{},"staff_roles":{},"voice_roles":{},"record_id_mapping":{},"event_mapping":[]})"},
      // Short arrays: the baseline and projection take their defaults first,
      // so anything short of eleven values fails at the instrument.
      {&read_back<model::Variant>, with_projection,
       "invalid length 10, expected struct Variant with 17 elements at line 1 column 278"},
      {&read_back<model::Variant>, R"(["v","n","l","sl","tl","sa","a",3])",
       "invalid length 10, expected struct Variant with 17 elements at line 1 column 34"},
      {&read_back<model::Variant>, R"(["v","n","l","sl","tl","sa","a"])",
       "invalid length 7, expected struct Variant with 17 elements at line 1 column 32"},
      {&read_back<model::Variant>, without_two, "missing field `template_layout_id` at line 1 column 129"},
      {&read_back<model::Variant>, variant_with(R"(,"staff_mapping":null)"),
       "invalid type: null, expected a map at line 1 column 318"},
      {&read_back<model::Variant>, variant_with(R"(,"staff_mapping":{"s1":1})"),
       "invalid type: integer `1`, expected a string at line 1 column 321"},
      {&read_back<model::Variant>, variant_with(R"(,"staff_roles":{"s1":-1})"),
       "invalid value: integer `-1`, expected usize at line 1 column 320"},
      {&read_back<model::Variant>, variant_with(R"(,"voice_roles":{"v1":"1"})"),
       "invalid type: string \"1\", expected usize at line 1 column 321"},
      {&read_back<model::Variant>, R"({"source_revision":-1})", "invalid value: integer `-1`, expected u64 at line 1 column 21"},
      {&read_back<model::Variant>, R"({"source_revision":1.5})",
       "invalid type: floating point `1.5`, expected u64 at line 1 column 22"},
      {&read_back<model::Variant>, R"({"event_mapping":null})", "invalid type: null, expected a sequence at line 1 column 21"},
      {&read_back<model::Variant>, R"({"source_context_baseline":null,"source_context_baseline":1})",
       "duplicate field `source_context_baseline` at line 1 column 57"},
      {&read_back<model::Variant>, R"({"source_projection":null,"source_projection":null})",
       "duplicate field `source_projection` at line 1 column 45"},
      {&read_back<model::Variant>, R"({"Layout_id":"l","target_instrument":{"definition_id":"i"}})",
       "missing field `display_name` at line 1 column 58"},
  };
  run_built(cases);
}

TEST(VariantsJson, EventStatesAndMappings) {
  const std::string without_tuplet = [] {
    std::string s = kState;
    s.erase(s.find(R"("tuplet":null,)"), std::string_view(R"("tuplet":null,)").size());
    return s;
  }();
  const std::string without_attachments = kState.substr(0, kState.find(R"(,"attachments")")) + "}";
  const std::string state_array = R"(["m1",[0,1],[1,4],"note",[],[],null,0,1,)" + kOboe + ",{},null]";
  const std::string eleven = R"(["m1",[0,1],[1,4],"note",[],[],null,0,1,)" + kOboe + ",{}]";
  const std::string filled = R"(["m2",{"n":3,"d":6},[1,8],"rest",[["C",4,[1,1]]],["grace"],[3,2,[1,8]],7,0,)" + kOboe +
                             R"(,{"ghost":true},{"b":[1e2],"a":{}}])";
  const std::string mapping = R"(["e1","e9",)" + kState + "," + state_array + "]";
  const BuiltCase cases[] = {
      {&read_back<model::VariantEventState>, kState, kState},
      {&read_back<model::VariantEventState>, without_tuplet, kState},
      {&read_back<model::VariantEventState>, state_array, kState},
      {&read_back<model::VariantEventState>, filled,
       R"({"measure_id":"m2","offset":{"n":1,"d":2},"duration":{"n":1,"d":8},"kind":"rest",)"
       R"("pitches":[{"step":"C","octave":4,"alter":{"n":1,"d":1}}],"flags":["grace"],)"
       R"("tuplet":{"actual":3,"normal":2,"unit":{"n":1,"d":8}},"staff_role":7,"voice_role":0,"instrument":)" +
           kOboe + R"(,"zudadava":{"ghost":true},"attachments":{"a":{},"b":[100.0]}})"},
      {&read_back<model::VariantEventState>, eleven,
       "invalid length 11, expected struct VariantEventState with 12 elements at line 1 column 158"},
      {&read_back<model::VariantEventState>, R"(["m1",[0,1],[1,4],"note",[],[]])",
       "invalid length 6, expected struct VariantEventState with 12 elements at line 1 column 31"},
      {&read_back<model::VariantEventState>, without_attachments, "missing field `attachments` at line 1 column 291"},
      {&read_back<model::VariantEventState>, R"({"offset":{"n":1,"d":0}})",
       "rational denominator must be positive at line 1 column 24"},
      {&read_back<model::VariantEventState>, R"({"flags":["a",1]})",
       "invalid type: integer `1`, expected a string at line 1 column 15"},
      {&read_back<model::VariantEventState>, R"({"staff_role":-2})",
       "invalid value: integer `-2`, expected usize at line 1 column 16"},
      {&read_back<model::VariantEventMapping>, mapping,
       R"({"source_event_id":"e1","variant_event_id":"e9","source_baseline":)" + kState + R"(,"variant_baseline":)" +
           kState + "}"},
      {&read_back<model::VariantEventMapping>, R"(["e1","e9",)" + kState + "]",
       "invalid length 3, expected struct VariantEventMapping with 4 elements at line 1 column 322"},
      {&read_back<model::VariantEventMapping>, R"({"source_event_id":"e1","variant_event_id":"e9"})",
       "missing field `source_baseline` at line 1 column 48"},
  };
  run_built(cases);
}

TEST(VariantsJson, ReadersAgree) {
  const std::string with_mapping =
      variant_with(R"(,"event_mapping":[{"source_event_id":"e1","variant_event_id":"e2","source_baseline":)" + kState +
                   R"(,"variant_baseline":)" + kState + R"(}],"voice_mapping":{"v":"w","v":"x"},"extra":[1])");
  const BuiltAgreement cases[] = {
      {&disagreement<model::Variant>, with_mapping},
      {&disagreement<model::Variant>, R"(["v","n","l","sl","tl","sa","a",3,{"k":1},null,)" + kOboe + R"(,{"a":"b"},{},{"s":2}])"},
      {&disagreement<model::Variant>, R"(["v","n","l","sl","tl","sa","a",3])"},
      {&disagreement<model::Variant>, variant_with(R"(,"staff_roles":{"s1":-1})")},
      {&disagreement<model::Variant>, variant_with(R"(,"staff_mapping":[])")},
      {&disagreement<model::VariantEventState>, R"(["m1",[0,1],[1,4],"note",[],[],null,0,1,)" + kOboe + ",{}]"},
      {&disagreement<model::VariantEventState>, R"({"duration":{"n":1,"d":0},"kind":5})"},
  };
  run_built(cases);
}

TEST(VariantsJson, TrackedPaths) {
  const std::string state_extra = kState.substr(0, kState.size() - 1) + R"(,"extra":0})";
  const std::string state_tuplet_extra = [] {
    std::string s = kState;
    s.replace(s.find(R"("tuplet":null)"), std::string_view(R"("tuplet":null)").size(),
              R"("tuplet":{"actual":3,"normal":2,"unit":[1,8],"extra":0})");
    return s;
  }();
  const std::string text =
      variant_with(R"(,"extra":0,"source_context_baseline":{"extra":0},"staff_mapping":{"extra":"x"},"event_mapping":[)"
                   R"({"source_event_id":"e1","variant_event_id":"e2","source_baseline":)" +
                   state_tuplet_extra + R"(,"variant_baseline":)" + kState +
                   R"(},{"source_event_id":"e3","variant_event_id":"e4","source_baseline":)" + kState +
                   R"(,"variant_baseline":)" + state_extra + "}]");
  records::IgnoredKeySet ignored;
  ASSERT_TRUE(records::from_json_tracked<model::Variant>(text, ignored));
  EXPECT_EQ(ignored, (records::IgnoredKeySet{"extra", "event_mapping.0.source_baseline.tuplet.?.extra",
                                             "event_mapping.1.variant_baseline.extra"}));

  // Records given as arrays are walked by position.
  const std::string positional = R"(["v","n","l","sl","tl","sa","a",3,null,null,)" + kOboe +
                                 R"(,{},{},{},{},{},[["e1","e2",)" + state_extra + "," + kState + "]]]";
  ignored.clear();
  ASSERT_TRUE(records::from_json_tracked<model::Variant>(positional, ignored));
  EXPECT_EQ(ignored, (records::IgnoredKeySet{"16.0.2.extra"}));
}

// Maps are written in byte order of their keys, in text and in fingerprints;
// a null baseline is left out of every output, a false one is not.
TEST(VariantsJson, OrderAndFingerprints) {
  auto variant = records::from_json<model::Variant>(variant_with(R"(,"voice_mapping":{"b":"1","é":"4","B":"2","a":"3"})"));
  ASSERT_TRUE(variant);
  const std::string text = records::to_json(*variant);
  EXPECT_NE(text.find(R"("voice_mapping":{"B":"2","a":"3","b":"1","é":"4"})"), std::string::npos) << text;

  auto same = records::from_json<model::Variant>(variant_with(R"(,"voice_mapping":{"a":"3","B":"2","é":"4","b":"1"})"));
  ASSERT_TRUE(same);
  EXPECT_EQ(records::to_json(*same), text);
  EXPECT_EQ(*jobs::answer_cache::fingerprint(*same), *jobs::answer_cache::fingerprint(*variant));

  model::Variant with_false = *variant;
  with_false.source_context_baseline = json::Value(false);
  EXPECT_NE(*jobs::answer_cache::fingerprint(with_false), *jobs::answer_cache::fingerprint(*variant));
  EXPECT_FALSE(records::to_value(*variant).as_object().contains("source_context_baseline"));
  EXPECT_TRUE(records::to_value(with_false).as_object().contains("source_context_baseline"));
}

TEST(VariantsJson, RoundTrips) {
  model::VariantEventState state;
  state.measure_id = "m";
  state.duration = rational::Rational{1, 4};
  state.kind = "note";
  state.pitches = {pitch::Pitch{"E", 5, rational::Rational{-1, 1}}};
  state.tuplet = model::Tuplet{5, 4, rational::Rational{1, 16}};
  state.instrument = model::Instrument{"instrument_horn", "Horn", "Hn.", pitch::Interval{-4, -7}};
  state.attachments = json::Array{json::Value("staccato")};

  model::Variant variant;
  variant.id = "v";
  variant.source_context_baseline = json::Value(0);
  variant.source_projection = model::Projection{"p", "Horn", "sl", "a", state.instrument, "written", "l"};
  variant.staff_mapping = {{"s2", "t2"}, {"s10", "t10"}};
  variant.voice_roles = {{"v1", 2}};
  variant.event_mapping = {{"e1", "e2", state, model::VariantEventState{}}};
  round_trip_all(state, model::VariantEventState{}, variant, model::Variant{});
}

}  // namespace
