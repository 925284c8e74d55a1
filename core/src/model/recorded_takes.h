#pragma once
// Takes recorded from a MIDI keyboard that the document keeps: the notes
// played, the tempo and count-in, the score position the take belongs to,
// its reading options and, optionally, the audio recorded with it and the
// map of that audio's bars.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "model/paste_records.h"

namespace audio_idea {

// A note segmented from a played or sung idea, or recorded in a take.
struct PerformedNote {
  double onset_s = 0.0;
  double offset_s = 0.0;
  std::uint8_t midi = 0;
  std::uint8_t velocity = 0;
  double confidence = 0.0;

  friend bool operator==(const PerformedNote&, const PerformedNote&) = default;
};

}  // namespace audio_idea

namespace midi_record {

// One bar of a take's audio: where it starts and ends, and which of the
// take's notes (by index) belong to it. Nothing is checked while reading.
struct BarRange {
  std::string measure_id;
  double start_s = 0.0;
  double end_s = 0.0;
  std::vector<std::uint64_t> notes;

  friend bool operator==(const BarRange&, const BarRange&) = default;
};

struct TakeAudio {
  std::string path;
  std::string sha256;
  std::uint32_t sample_rate = 0;
  std::vector<BarRange> bars;

  friend bool operator==(const TakeAudio&, const TakeAudio&) = default;
};

struct RecordedTake {
  std::vector<audio_idea::PerformedNote> notes;
  double bpm = 0.0;
  double count_in_s = 0.0;
  paste::Target caret;
  bool lock_straight = false;
  std::optional<std::uint8_t> split_point;  // keyboard split between the hands
  std::optional<TakeAudio> audio;
  bool piano = false;

  friend bool operator==(const RecordedTake&, const RecordedTake&) = default;
};

}  // namespace midi_record
