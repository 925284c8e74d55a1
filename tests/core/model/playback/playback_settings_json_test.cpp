// JSON forms of chord playback settings (two field defaults, all five keys
// written), player audio units (an empty state left out) and curated sound
// packs, with the document's optional settings member.

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "model/playback_settings_json.h"
#include "support/record_cases.h"
#include "playback_cases.h"

namespace {

using namespace record_cases;
using playback_tests::tracked_paths;

// Stands for the document's optional settings member.
struct SettingsHolder {
  std::optional<chord_playback::ChordPlayback> chord_playback;
  friend bool operator==(const SettingsHolder&, const SettingsHolder&) = default;
};

}  // namespace

template <>
struct records::Describe<SettingsHolder> {
  static constexpr std::string_view name = "SettingsHolder";
  static constexpr auto fields =
      std::tuple{records::field("chord_playback", &SettingsHolder::chord_playback).defaulted().omit_absent()};
};

namespace {

TEST(PlaybackSettingsJson, ChordPlayback) {
  using C = chord_playback::ChordPlayback;
  const Case cases[] = {
      {&read_back<C>, R"({"enabled":true,"sound":"guitar","style":"comping"})",
       R"({"enabled":true,"sound":"guitar","style":"comping","register_center_midi":60,"root_on_beat_one":true})"},
      {&read_back<C>, R"([false,"piano","block"])",
       R"({"enabled":false,"sound":"piano","style":"block","register_center_midi":60,"root_on_beat_one":true})"},
      {&read_back<C>, R"([false,"harp","block",-5])",
       R"({"enabled":false,"sound":"harp","style":"block","register_center_midi":-5,"root_on_beat_one":true})"},
      {&read_back<C>, R"([false,"pad","block",200,false])",
       R"({"enabled":false,"sound":"pad","style":"block","register_center_midi":200,"root_on_beat_one":false})"},
      {&read_back<C>, R"([false,"piano"])", "invalid length 2, expected struct ChordPlayback with 5 elements at line 1 column 15"},
      {&read_back<C>, R"([false,"piano","block",60,true,1])", "trailing characters at line 1 column 32"},
      {&read_back<C>, R"({"sound":"s","style":"b"})", "missing field `enabled` at line 1 column 25"},
      {&read_back<C>, R"({"enabled":true,"style":"b"})", "missing field `sound` at line 1 column 28"},
      {&read_back<C>, R"({"enabled":true,"sound":"s"})", "missing field `style` at line 1 column 28"},
      {&read_back<C>, R"({"register_center_midi":60.5})", "invalid type: floating point `60.5`, expected i64 at line 1 column 28"},
      {&read_back<C>, R"({"register_center_midi":null})", "invalid type: null, expected i64 at line 1 column 28"},
      {&read_back<C>, R"({"root_on_beat_one":null})", "invalid type: null, expected a boolean at line 1 column 24"},
      {&read_back<C>, R"({"enabled":true,"enabled":true})", "duplicate field `enabled` at line 1 column 25"},
      {&read_back<C>, "1", "invalid type: integer `1`, expected struct ChordPlayback at line 1 column 1"},
      // The document's member: null and missing both give none.
      {&read_back<SettingsHolder>, R"({"chord_playback":null})", "{}"},
      {&read_back<SettingsHolder>, R"({"chord_playback":{}})", "missing field `enabled` at line 1 column 20"},
      {&tracked_paths<SettingsHolder>, R"({"chord_playback":{"enabled":true,"sound":"s","style":"b","volume":3}})",
       "chord_playback.?.volume"},
  };
  run(cases);
  // A skipped value is passed over whatever its depth.
  const std::string deep_skipped = R"({"enabled":true,"sound":"s","style":"b","x":)" + std::string(300, '[') +
                                   std::string(300, ']') + "}";
  EXPECT_EQ(read_back<C>(deep_skipped),
            R"({"enabled":true,"sound":"s","style":"b","register_center_midi":60,"root_on_beat_one":true})");
  // The record's default value is the fallback settings.
  EXPECT_EQ(records::to_json(C{}),
            R"({"enabled":false,"sound":"piano","style":"block","register_center_midi":60,"root_on_beat_one":true})");
}

TEST(PlaybackSettingsJson, AudioUnitsAndPacks) {
  using U = audio_unit_sounds::PlayerAudioUnit;
  using P = sound_map::BundledPack;
  const Case cases[] = {
      {&read_back<U>, R"({"assignment_id":"a","name":"Synth","component_type":1635085685,"component_subtype":0,"manufacturer":4294967295})",
       R"({"assignment_id":"a","name":"Synth","component_type":1635085685,"component_subtype":0,"manufacturer":4294967295})"},
      {&read_back<U>, R"(["a","n",1,2,3,"YnBsaXN0"])",
       R"({"assignment_id":"a","name":"n","component_type":1,"component_subtype":2,"manufacturer":3,"state":"YnBsaXN0"})"},
      {&read_back<U>, R"(["a","n",1,2,3,""])", R"({"assignment_id":"a","name":"n","component_type":1,"component_subtype":2,"manufacturer":3})"},
      {&read_back<U>, R"(["a","n",1,2])", "invalid length 4, expected struct PlayerAudioUnit with 6 elements at line 1 column 13"},
      {&read_back<U>, R"({"state":null})", "invalid type: null, expected a string at line 1 column 13"},
      {&read_back<U>, R"({"component_type":4294967296})", "invalid value: integer `4294967296`, expected u32 at line 1 column 28"},
      {&read_back<U>, R"({"component_type":-1})", "invalid value: integer `-1`, expected u32 at line 1 column 20"},
      {&read_back<U>, R"({"component_type":"aumu"})", "invalid type: string \"aumu\", expected u32 at line 1 column 24"},
      {&read_back<U>, R"({"component_type":1,"component_subtype":2,"manufacturer":3})", "missing field `assignment_id` at line 1 column 59"},
      {&read_back<U>, R"({"assignment_id":"a","name":"n","component_type":1,"component_subtype":2})",
       "missing field `manufacturer` at line 1 column 73"},
      {&read_back<P>, R"(["core",[]])", R"({"id":"core","instruments":[]})"},
      {&read_back<P>, R"(["core"])", "invalid length 1, expected struct BundledPack with 2 elements at line 1 column 8"},
      {&read_back<P>, R"({"id":"core","instruments":[1]})", "invalid type: integer `1`, expected a string at line 1 column 29"},
      {&read_back<P>, R"({"id":"core"})", "missing field `instruments` at line 1 column 13"},
      {&tracked_paths<std::vector<U>>, R"([["a","n",1,2,3],{"assignment_id":"a","name":"n","component_type":1,"component_subtype":2,"manufacturer":3,"bypass":true}])",
       "1.bypass"},
  };
  run(cases);
  EXPECT_EQ(record_cases::tree_read_back<std::vector<P>>(R"([{"id":"p","instruments":["i"],"x":1},["q",[]]])"),
            R"([{"id":"p","instruments":["i"]},{"id":"q","instruments":[]}])");
  EXPECT_EQ(record_cases::tree_read_back<std::vector<P>>(R"([{"id":"p"}])"), "missing field `instruments`");
  round_trip_all(U{"a", "n", 1, 2, 3, ""}, U{"a", "n", 1, 2, 3, "c3RhdGU="},
                 chord_playback::ChordPlayback{true, "guitar", "comping", 48, false});
}

}  // namespace
