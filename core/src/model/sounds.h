#pragma once
// How assignments sound and are notated as percussion: the sound chosen for
// an assignment, its mixer channel and the rows of its percussion map.

#include <cstdint>
#include <optional>
#include <string>

namespace model {

struct InstrumentSound {
  std::string assignment_id;
  std::string definition_id;
  std::string sound;

  friend bool operator==(const InstrumentSound&, const InstrumentSound&) = default;
};

// Volumes and pans compare as floats: a NaN never equals itself.
struct MixChannel {
  std::string assignment_id;
  double volume = 0.0;
  double pan = 0.0;
  bool mute = false;
  bool solo = false;

  friend bool operator==(const MixChannel&, const MixChannel&) = default;
};

// One sound of a kit: where it stands on the staff and which key it plays.
struct DrumMapEntry {
  std::string id;
  std::string assignment_id;
  std::string instrument_ref;
  std::string name;
  std::string display_step;
  std::int32_t display_octave = 0;
  std::string notehead;
  std::int64_t midi_key = 0;
  std::optional<std::string> stem;
  std::optional<std::string> legend;
  std::optional<std::string> context_id;

  friend bool operator==(const DrumMapEntry&, const DrumMapEntry&) = default;
};

}  // namespace model
