#pragma once
// Sound settings the document keeps: how chord symbols are played, and the
// hosted Audio Unit chosen for a player assignment; and the curated sound
// packs the application ships, which the mixer query is handed.

#include <cstdint>
#include <string>
#include <vector>

namespace chord_playback {

// The values the system works with are "piano", "guitar" and "pad" for the
// sound, "block" and "comping" for the style and 24..96 for the register
// centre; the settings command enforces them, the record takes any value.
struct ChordPlayback {
  bool enabled = false;
  std::string sound = "piano";
  std::string style = "block";
  std::int64_t register_center_midi = 60;
  bool root_on_beat_one = true;

  friend bool operator==(const ChordPlayback&, const ChordPlayback&) = default;
};

}  // namespace chord_playback

namespace audio_unit_sounds {

// The component description codes are four-character codes held as numbers;
// `state` is the host's opaque saved state, empty when there is none.
struct PlayerAudioUnit {
  std::string assignment_id;
  std::string name;
  std::uint32_t component_type = 0;
  std::uint32_t component_subtype = 0;
  std::uint32_t manufacturer = 0;
  std::string state;

  friend bool operator==(const PlayerAudioUnit&, const PlayerAudioUnit&) = default;
};

}  // namespace audio_unit_sounds

namespace sound_map {

// A curated pack and the instrument definitions it covers.
struct BundledPack {
  std::string id;
  std::vector<std::string> instruments;

  friend bool operator==(const BundledPack&, const BundledPack&) = default;
};

}  // namespace sound_map
