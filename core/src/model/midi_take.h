#pragma once
// The Standard MIDI File a score was imported from, kept with the settings
// and results of its interpretation so the import can be reviewed and run
// again: quantise options, note mappings, import issues, per-event
// dispositions and the key and meter estimates.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace midi {

// How faithfully an imported item was carried into the score.
enum class MidiFidelityState : std::uint8_t { Preserved, ConvertedWithDifferences, RequiresReview, Unsupported, NotAssessed };

// The choices with which a file is turned into notation; the default (every
// flag off, no grid, no split point) is what an empty object reads as.
struct QuantizeOptions {
  bool lock_straight_subdivisions = false;
  std::optional<std::uint8_t> finest_grid;
  bool infer_key = false;
  bool spell_by_context = false;
  bool split_keyboard_hands = false;
  std::optional<std::uint8_t> split_point;
  bool clef_by_register = false;
  bool notate_tuplets = false;
  bool legato_cleanup = false;
  bool pedal_marks = false;
  bool track_beats = false;
  bool swing = false;
  bool notated_playback = false;
  bool hand_split_quantized = false;
  bool pedal_ioi_ends = false;
  bool spell_ps13 = false;
  bool staff_learned = false;
  bool release_reading = false;
  bool value_model = false;
  bool staff_hmm = false;
  bool staff_hmm_span = false;
  bool spell_ps13_centred = false;

  // Reinterpreting with equal options is a no-op, so all 22 fields count.
  friend bool operator==(const QuantizeOptions&, const QuantizeOptions&) = default;
};

// One source event, by its index among the file's events, and the notation
// events it became.
struct MidiNoteMapping {
  std::uint64_t source_event_index = 0;
  std::vector<std::string> zudadava_event_ids;

  friend bool operator==(const MidiNoteMapping&, const MidiNoteMapping&) = default;
};

struct MidiKeyEstimate {
  std::int8_t fifths = 0;
  std::string mode;
  double correlation = 0.0;
  double margin = 0.0;
  std::string source;

  friend bool operator==(const MidiKeyEstimate&, const MidiKeyEstimate&) = default;
};

// A problem met while importing, with the source events it concerns.
struct MidiImportIssue {
  std::string kind;
  std::vector<std::uint64_t> source_event_indices;
  std::string message;

  friend bool operator==(const MidiImportIssue&, const MidiImportIssue&) = default;
};

// What became of one event of the file.
struct MidiSourceDisposition {
  std::uint64_t source_event_index = 0;
  std::uint16_t source_track = 0;
  std::uint64_t source_tick = 0;
  std::uint8_t source_port = 0;
  std::optional<std::uint8_t> source_channel;  // any u8; not limited to MIDI's 16
  std::string category;
  MidiFidelityState state = MidiFidelityState::Preserved;
  std::string detail;

  friend bool operator==(const MidiSourceDisposition&, const MidiSourceDisposition&) = default;
};

}  // namespace midi

namespace midi_readable {

struct MeterEstimate {
  std::uint8_t numerator = 0;
  std::uint8_t denominator = 0;  // as estimated; not limited to powers of two
  double confidence = 0.0;

  friend bool operator==(const MeterEstimate&, const MeterEstimate&) = default;
};

}  // namespace midi_readable

namespace midi {

struct MidiSourceTake {
  std::vector<std::uint8_t> smf_bytes;
  std::string source_digest;  // SHA-256 of smf_bytes as the import wrote it; never re-checked
  QuantizeOptions options;
  std::vector<MidiNoteMapping> note_mapping;
  std::vector<MidiImportIssue> issues;
  std::vector<MidiSourceDisposition> dispositions;
  std::optional<MidiKeyEstimate> key_estimate;
  std::optional<midi_readable::MeterEstimate> meter_estimate;

  friend bool operator==(const MidiSourceTake&, const MidiSourceTake&) = default;
};

}  // namespace midi
