#pragma once
// What the document keeps of an imported MIDI file beside its source take:
// how each source track was interpreted (with its quantise grid changes),
// which tracks were left out, and the queue of import review entries.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace midi {

// From `beat` of a measure on, the grid has so many steps per quarter note.
struct GridChange {
  std::string measure_id;
  std::int64_t beat = 0;
  std::uint32_t steps_per_quarter = 0;

  friend bool operator==(const GridChange&, const GridChange&) = default;
};

struct TrackInterpretation {
  std::uint16_t source_track = 0;
  std::optional<std::uint8_t> channel;
  std::optional<std::string> role;  // the importer's word; not checked
  std::optional<std::string> staff_id;
  std::optional<std::string> voice_id;
  std::optional<std::uint8_t> port;
  std::optional<std::uint8_t> program;
  std::vector<std::string> voice_ids;
  std::vector<std::string> staff_ids;
  std::vector<GridChange> grid;

  friend bool operator==(const TrackInterpretation&, const TrackInterpretation&) = default;
};

// A source track left out of the score.
struct DiscardedTrack {
  std::uint16_t source_track = 0;
  std::uint64_t note_count = 0;

  friend bool operator==(const DiscardedTrack&, const DiscardedTrack&) = default;
};

// One entry of the import review queue ("dense_overlap" names two events).
struct ReviewEntry {
  std::string kind;
  std::vector<std::string> event_ids;
  bool same_pitch = false;
  std::optional<std::string> resolution;

  friend bool operator==(const ReviewEntry&, const ReviewEntry&) = default;
};

}  // namespace midi
