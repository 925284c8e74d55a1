#pragma once
// JSON forms of chord playback settings (all five keys always written),
// player audio units (an empty state left out) and curated sound packs.

#include "model/playback_settings.h"
#include "records/instantiate.h"
#include "records/record.h"

template <>
struct records::Describe<chord_playback::ChordPlayback> {
  using T = chord_playback::ChordPlayback;
  static constexpr std::string_view name = "ChordPlayback";
  static constexpr auto fields = std::tuple{
      records::field("enabled", &T::enabled), records::field("sound", &T::sound), records::field("style", &T::style),
      records::field("register_center_midi", &T::register_center_midi).defaulted(+[]() -> std::int64_t { return 60; }),
      records::field("root_on_beat_one", &T::root_on_beat_one).defaulted(+[] { return true; })};
};

template <>
struct records::Describe<audio_unit_sounds::PlayerAudioUnit> {
  using T = audio_unit_sounds::PlayerAudioUnit;
  static constexpr std::string_view name = "PlayerAudioUnit";
  static constexpr auto fields = std::tuple{records::field("assignment_id", &T::assignment_id),
                                            records::field("name", &T::name),
                                            records::field("component_type", &T::component_type),
                                            records::field("component_subtype", &T::component_subtype),
                                            records::field("manufacturer", &T::manufacturer),
                                            records::field("state", &T::state).defaulted().omit_empty()};
};

template <>
struct records::Describe<sound_map::BundledPack> {
  using T = sound_map::BundledPack;
  static constexpr std::string_view name = "BundledPack";
  static constexpr auto fields =
      std::tuple{records::field("id", &T::id), records::field("instruments", &T::instruments)};
};

// Instantiated once, in playback_settings_json.cpp.
QM_RECORD_EXTERN(chord_playback::ChordPlayback);
QM_RECORD_EXTERN(audio_unit_sounds::PlayerAudioUnit);
QM_RECORD_EXTERN(sound_map::BundledPack);
