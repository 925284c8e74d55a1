// JSON forms of the bar structure records: keys, omissions, defaults, enum
// spellings, the tagged bar numbering and the reading messages.

#include <gtest/gtest.h>

#include <map>
#include <string>

#include "model/bars_json.h"
#include "support/record_cases.h"

namespace {

using namespace record_cases;
using model::BarNumberScheme;
namespace bns = model::bar_number_scheme;

TEST(BarsJson, ReadAndWriteBack) {
  const Case cases[] = {
      // Measure: every key required; the duration is reduced.
      {&read_back<model::Measure>, R"({"id":"m1","order":3,"duration":{"n":6,"d":8},"label":"x"})",
       R"({"id":"m1","order":3,"duration":{"n":3,"d":4}})"},
      {&read_back<model::Measure>, R"(["m1",-9223372036854775808,[6,8]])",
       R"({"id":"m1","order":-9223372036854775808,"duration":{"n":3,"d":4}})"},
      {&read_back<model::Measure>, R"({"id":"m1","order":4294967296,"duration":[0,5]})",
       R"({"id":"m1","order":4294967296,"duration":{"n":0,"d":1}})"},
      {&read_back<model::Measure>, R"({"id":"m1","order":9223372036854775808,"duration":[1,1]})",
       "invalid value: integer `9223372036854775808`, expected i64 at line 1 column 38"},
      {&read_back<model::Measure>, R"({"id":"m1","order":2.0,"duration":[1,1]})",
       "invalid type: floating point `2.0`, expected i64 at line 1 column 22"},
      {&read_back<model::Measure>, R"({"id":"m1","order":1})", "missing field `duration` at line 1 column 21"},
      {&read_back<model::Measure>, R"(["m1",3])", "invalid length 2, expected struct Measure with 3 elements at line 1 column 8"},
      {&read_back<model::Measure>, R"(["m1",3,[1,1],4])", "trailing characters at line 1 column 15"},
      {&read_back<model::Measure>, R"({"id":"m1","order":1,"duration":{"n":0,"d":0}})",
       "rational denominator must be positive at line 1 column 46"},
      {&read_back<model::Measure>, R"("m1")", "invalid type: string \"m1\", expected struct Measure at line 1 column 4"},
      // Grids, tracks and movements.
      {&read_back<model::MeasureGrid>, R"(["g",["m1","m2"]])", R"({"id":"g","measure_ids":["m1","m2"]})"},
      {&read_back<model::MeasureGrid>, R"({"id":"g","measure_ids":null})",
       "invalid type: null, expected a sequence at line 1 column 28"},
      {&read_back<model::TimingTrack>, R"({"measure_ids":[],"id":"t","staff_ids":[]})",
       R"({"id":"t","staff_ids":[],"measure_ids":[]})"},
      {&read_back<model::TimingTrack>, R"({"id":"t","measure_ids":["m1"]})",
       "missing field `staff_ids` at line 1 column 31"},
      {&read_back<model::TimingTrack>, R"({"id":"t","staff_ids":[],"measure_ids":["m1",1]})",
       "invalid type: integer `1`, expected a string at line 1 column 46"},
      {&read_back<model::Movement>, R"(["mv",-1,"I","g",["s1"]])",
       R"({"id":"mv","order":-1,"name":"I","measure_grid_id":"g","staff_ids":["s1"]})"},
      {&read_back<model::Movement>, R"(["mv",1,"I","g"])",
       "invalid length 4, expected struct Movement with 5 elements at line 1 column 16"},
      // TimeSig: empty additive parts and an absent symbol are left out.
      {&read_back<model::TimeSig>, R"({"measure_id":"m1","numerator":3,"denominator":4})",
       R"({"measure_id":"m1","numerator":3,"denominator":4})"},
      {&read_back<model::TimeSig>, R"(["m1",3,4])", R"({"measure_id":"m1","numerator":3,"denominator":4})"},
      {&read_back<model::TimeSig>,
       R"({"measure_id":"m1","numerator":7,"denominator":8,"additive":[2,2,3],"symbol":null})",
       R"({"measure_id":"m1","numerator":7,"denominator":8,"additive":[2,2,3]})"},
      {&read_back<model::TimeSig>, R"(["m1",2,2,[],{"cut":null}])",
       R"({"measure_id":"m1","numerator":2,"denominator":2,"symbol":"cut"})"},
      {&read_back<model::TimeSig>, R"(["m1",0,0,[],"single_number"])",
       R"({"measure_id":"m1","numerator":0,"denominator":0,"symbol":"single_number"})"},
      {&read_back<model::TimeSig>, R"({"measure_id":"m1","numerator":4,"denominator":4,"symbol":"Cut"})",
       "unknown variant `Cut`, expected one of `common`, `cut`, `single_number` at line 1 column 63"},
      {&read_back<model::TimeSig>, R"({"numerator":3,"denominator":4})",
       "missing field `measure_id` at line 1 column 31"},
      {&read_back<model::TimeSig>, R"({"measure_id":"m1","denominator":4})",
       "missing field `numerator` at line 1 column 35"},
      {&read_back<model::TimeSig>, R"({"measure_id":"m1","numerator":70000,"denominator":4})",
       "invalid value: integer `70000`, expected u16 at line 1 column 36"},
      {&read_back<model::TimeSig>, R"({"measure_id":"m1","numerator":-1,"denominator":4})",
       "invalid value: integer `-1`, expected u16 at line 1 column 33"},
      {&read_back<model::TimeSig>, R"({"measure_id":"m1","numerator":3.0,"denominator":4})",
       "invalid type: floating point `3.0`, expected u16 at line 1 column 34"},
      {&read_back<model::TimeSig>, R"(["m1",3])", "invalid length 2, expected struct TimeSig with 5 elements at line 1 column 8"},
      {&read_back<model::TimeSig>, R"(["m1",3,4,[2,2],"common",1])", "trailing characters at line 1 column 26"},
      // KeySig: staff_ids first and always written.
      {&read_back<model::KeySig>, R"({"mode":"minor","fifths":-7,"measure_id":"m1","staff_ids":[]})",
       R"({"staff_ids":[],"measure_id":"m1","fifths":-7,"mode":"minor"})"},
      {&read_back<model::KeySig>, R"({"measure_id":"m1","fifths":7,"mode":"major"})",
       "missing field `staff_ids` at line 1 column 45"},
      {&read_back<model::KeySig>, R"([[],"m1",128,"major"])",
       "invalid value: integer `128`, expected i8 at line 1 column 12"},
      // Clefs.
      {&read_back<model::ClefEvent>, R"(["c1","s1","m1",[2,4],"bass"])",
       R"({"id":"c1","staff_id":"s1","measure_id":"m1","offset":{"n":1,"d":2},"clef":"bass"})"},
      {&read_back<model::ClefEvent>, R"(["c1","s1","m1",[2,4]])",
       "invalid length 4, expected struct ClefEvent with 5 elements at line 1 column 22"},
      // Barlines: empty staves are left out; enum spellings are exact.
      {&read_back<model::BarlineMark>, R"({"measure_id":"m1","style":"heavy_heavy","staff_ids":[]})",
       R"({"measure_id":"m1","style":"heavy_heavy"})"},
      {&read_back<model::BarlineMark>, R"(["m1",{"final":null},["s1"]])",
       R"({"measure_id":"m1","style":"final","staff_ids":["s1"]})"},
      {&read_back<model::BarlineMark>, R"({"measure_id":"m1","style":"heavy-heavy"})",
       "unknown variant `heavy-heavy`, expected one of `single`, `double`, `final`, `heavy`, `heavy_heavy`, "
       "`dashed`, `dotted`, `short`, `tick`, `none` at line 1 column 40"},
      {&read_back<model::BarlineMark>, R"({"measure_id":"m1","style":null})", "expected value at line 1 column 28"},
      {&read_back<model::BarlineMark>, R"({"measure_id":"m1","style":{"none":null,"tick":null}})",
       "expected value at line 1 column 39"},
      {&read_back<model::MidMeasureBarline>, R"({"id":"b1","measure_id":"m1","offset":{"n":3,"d":6},"style":"dashed"})",
       R"({"id":"b1","measure_id":"m1","offset":{"n":1,"d":2},"style":"dashed"})"},
      {&read_back<model::MidMeasureBarline>, R"({"id":"b1","measure_id":"m1","offset":{"n":1,"d":0},"style":"dashed"})",
       "rational denominator must be positive at line 1 column 51"},
      {&read_back<model::MidMeasureBarline>, R"(["b1","m1",{"n":1,"d":2}])",
       "invalid length 3, expected struct MidMeasureBarline with 4 elements at line 1 column 25"},
      // Repeats carry any word.
      {&read_back<model::RepeatMark>, R"(["m1",""])", R"({"measure_id":"m1","kind":""})"},
      {&read_back<model::RepeatMark>, R"({"measure_id":"m1","measure_id":"m2","kind":"start"})",
       "duplicate field `measure_id` at line 1 column 31"},
      // Fermatas: an empty assignment and an absent shape are left out,
      // `inverted` is always written.
      {&read_back<model::BarlineFermata>, R"({"id":"f1","measure_id":"m1","location":"top","shape":null})",
       R"({"id":"f1","measure_id":"m1","location":"top","inverted":false})"},
      {&read_back<model::BarlineFermata>,
       R"({"id":"f1","measure_id":"m1","assignment_id":"a1","location":"top","inverted":true,"shape":"square"})",
       R"({"id":"f1","measure_id":"m1","assignment_id":"a1","location":"top","inverted":true,"shape":"square"})"},
      {&read_back<model::BarlineFermata>, R"(["f1","m1","","top"])",
       R"({"id":"f1","measure_id":"m1","location":"top","inverted":false})"},
      {&read_back<model::BarlineFermata>, R"(["f1","m1"])",
       "invalid length 3, expected struct BarlineFermata with 6 elements at line 1 column 11"},
      {&read_back<model::BarlineFermata>, R"(["f1"])",
       "invalid length 1, expected struct BarlineFermata with 6 elements at line 1 column 6"},
      {&read_back<model::FermataShape>, R"({"shape":"angled"})", R"({"shape":"angled","inverted":false})"},
      {&read_back<model::FermataShape>, R"([])", "invalid length 0, expected struct FermataShape with 2 elements at line 1 column 2"},
      // Measure repeats.
      {&read_back<model::MeasureRepeat>, R"(["r1","s1","m1",255])",
       R"({"id":"r1","staff_id":"s1","measure_id":"m1","bars":255})"},
      {&read_back<model::MeasureRepeat>, R"({"id":"r1","staff_id":"s1","measure_id":"m1","bars":256})",
       "invalid value: integer `256`, expected u8 at line 1 column 55"},
  };
  run(cases);
}

TEST(BarsJson, BarNumberSchemeIsTaggedByKind) {
  const Case cases[] = {
      {&read_back<BarNumberScheme>, R"({"kind":"every_system"})", R"({"kind":"every_system"})"},
      {&read_back<BarNumberScheme>, R"(["every_bar"])", R"({"kind":"every_bar"})"},
      {&read_back<BarNumberScheme>, R"({"n":4,"kind":"every_n"})", R"({"kind":"every_n","n":4})"},
      {&read_back<BarNumberScheme>, R"(["every_n",5])", R"({"kind":"every_n","n":5})"},
      {&read_back<BarNumberScheme>, R"({"kind":"none","n":3})", R"({"kind":"none"})"},
      // The variant's body is read from a buffered copy; its errors take the
      // place the text reader has reached.
      {&read_back<BarNumberScheme>, R"({"kind":"every_n"})", "missing field `n` at line 1 column 18"},
      {&read_back<BarNumberScheme>, R"({"kind":"every_n","n":"5"})",
       "invalid type: string \"5\", expected u32 at line 1 column 26"},
      {&read_back<BarNumberScheme>, R"(["every_n"])",
       "invalid length 0, expected struct variant BarNumberScheme::EveryN with 1 element at line 1 column 11"},
      {&read_back<BarNumberScheme>, R"({"kind":"every_n","n":4294967296})",
       "invalid value: integer `4294967296`, expected u32 at line 1 column 33"},
      {&read_back<BarNumberScheme>, R"({"n":4})", "missing field `kind` at line 1 column 7"},
      {&read_back<BarNumberScheme>, R"([])", "missing field `kind` at line 1 column 2"},
      {&read_back<BarNumberScheme>, R"("every_bar")",
       "invalid type: string \"every_bar\", expected internally tagged enum BarNumberScheme at line 1 column 11"},
      {&read_back<BarNumberScheme>, R"({"kind":"Every_bar"})",
       "unknown variant `Every_bar`, expected one of `every_system`, `every_bar`, `every_n`, `none` at line 1 column 19"},
      {&read_back<BarNumberScheme>, R"({"kind":5})", "invalid type: integer `5`, expected variant identifier at line 1 column 9"},
      {&read_back<BarNumberScheme>, R"({"kind":"none","kind":"none"})", "duplicate field `kind` at line 1 column 21"},
  };
  run(cases);
}

TEST(BarsJson, MapsAreWrittenInKeyOrderAndTrackedByPath) {
  using Shapes = std::map<std::string, model::FermataShape>;
  using Schemes = std::map<std::string, BarNumberScheme>;
  records::IgnoredKeySet ignored;
  auto shapes = records::from_json_tracked<Shapes>(R"({"b":{"shape":"x","zz":1},"a":{"shape":"y","inverted":true}})",
                                                   ignored);
  ASSERT_TRUE(shapes) << shapes.error().to_string();
  EXPECT_EQ(records::to_json(*shapes), R"({"a":{"shape":"y","inverted":true},"b":{"shape":"x","inverted":false}})");
  // Keys inside a tagged value are taken whole and never reported.
  auto schemes = records::from_json_tracked<Schemes>(R"({"L2":{"kind":"none","extra":1},"L1":["every_n",2]})", ignored);
  ASSERT_TRUE(schemes) << schemes.error().to_string();
  EXPECT_EQ(records::to_json(*schemes), R"({"L1":{"kind":"every_n","n":2},"L2":{"kind":"none"}})");
  EXPECT_EQ(std::vector<std::string>(ignored.begin(), ignored.end()), std::vector<std::string>{"b.zz"});
}

TEST(BarsJson, ReaderFrontEndsAgree) {
  const Agreement cases[] = {
      {&disagreement<model::Measure>, R"({"id":"m1","order":3,"duration":{"n":6,"d":8},"label":{"x":[1]}})"},
      {&disagreement<model::Measure>, R"(["m1",3])"},
      {&disagreement<model::Measure>, R"({"id":"m1","order":1,"duration":{"n":1,"d":0}})"},
      {&disagreement<model::Measure>, R"({"id":"m1","order":9223372036854775808,"duration":[1,1]})"},
      {&disagreement<model::Movement>, R"({"id":"mv","order":2,"name":"II","measure_grid_id":"g","staff_ids":[]})"},
      {&disagreement<model::TimeSig>, R"({"measure_id":"m1","numerator":7,"denominator":8,"additive":[3,4],"symbol":"common"})"},
      {&disagreement<model::TimeSig>, R"({"measure_id":"m1","numerator":3.0,"denominator":4})"},
      {&disagreement<model::TimeSig>, R"({"measure_id":"m1","numerator":3,"denominator":4,"symbol":"Cut"})"},
      {&disagreement<model::KeySig>, R"({"measure_id":"m1","fifths":7,"mode":"major"})"},
      {&disagreement<model::BarlineMark>, R"({"measure_id":"m1","style":{"dotted":null}})"},
      {&disagreement<model::BarlineFermata>, R"(["f1","m1"])"},
      {&disagreement<model::BarlineFermata>, R"(["f1","m1","a","top",true,"curlew"])"},
      {&disagreement<model::MeasureRepeat>, R"({"id":"r1","staff_id":"s1","measure_id":"m1","bars":256})"},
      {&disagreement<BarNumberScheme>, R"({"n":4,"kind":"every_n"})"},
      {&disagreement<BarNumberScheme>, R"({"kind":"every_n"})"},
      {&disagreement<BarNumberScheme>, R"({"kind":"sometimes"})"},
  };
  run(cases);
}

TEST(BarsJson, RoundTrip) {
  round_trip_all(model::Measure{"m1", -5, {3, 4}}, model::MeasureGrid{"g", {"m1", "m2"}},
                 model::TimingTrack{"t", {"s1"}, {}}, model::Movement{"mv", 1, "Allegro", "g", {"s1", "s2"}},
                 model::TimeSig{"m1", 4, 4, {}, std::nullopt},
                 model::TimeSig{"m2", 7, 8, {2, 2, 3}, model::TimeSymbol::SingleNumber},
                 model::KeySig{{}, "m1", -3, "minor"}, model::ClefEvent{"c", "s", "m", {1, 2}, "treble"},
                 model::BarlineMark{"m1", model::BarStyle::None, {}},
                 model::BarlineMark{"m1", model::BarStyle::HeavyHeavy, {"s1"}},
                 model::MidMeasureBarline{"b", "m", {1, 3}, model::BarStyle::Tick}, model::RepeatMark{"m", "end"},
                 model::BarlineFermata{"f", "m", "", "bottom", false, std::nullopt},
                 model::BarlineFermata{"f", "m", "a", "top", true, std::string()},
                 model::FermataShape{"short", true}, model::MeasureRepeat{"r", "s", "m", 0},
                 BarNumberScheme{bns::EverySystem{}}, BarNumberScheme{bns::EveryBar{}},
                 BarNumberScheme{bns::EveryN{4294967295u}}, BarNumberScheme{bns::None{}});
}

}  // namespace
