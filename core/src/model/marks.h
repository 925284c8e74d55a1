#pragma once
// Marks written on and around single events: dynamics, articulations,
// ornaments, tremolos, arpeggios, glissando and slide lines, harp pedal
// settings, the display of one note's accidental, and playback-only shaping.
// The free texts (kinds, directions, line styles, displays) carry whatever the
// commands and importers write; these records do not restrict them.

#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "json/value.h"
#include "model/events.h"
#include "rational/rational.h"

namespace model {

struct DynamicMark {
  std::string id;
  std::string text;  // the dynamic as written
  std::string anchor_event_id;

  friend bool operator==(const DynamicMark&, const DynamicMark&) = default;
};

struct Articulation {
  std::string id;
  std::string kind;
  std::string anchor_event_id;

  friend bool operator==(const Articulation&, const Articulation&) = default;
};

// The names of the ornament elements of MusicXML.
enum class OrnamentKind : std::uint8_t {
  TrillMark,
  Mordent,
  InvertedMordent,
  Turn,
  InvertedTurn,
  DelayedTurn,
  VerticalTurn,
  Shake,
  Schleifer,
  Haydn,
  DoubleMordent,
};

struct Ornament {
  std::string id;
  OrnamentKind kind = OrnamentKind::TrillMark;
  std::string anchor_event_id;
  std::optional<std::string> accidental;  // an empty text is a present one
  std::optional<std::string> wavy_line_end_event_id;

  friend bool operator==(const Ornament&, const Ornament&) = default;
};

// A single-note tremolo, or (with a pair) a two-note tremolo.
struct Tremolo {
  std::string id;
  std::string kind;  // the tremolo command writes "single" or "two_note"
  std::uint8_t strokes = 0;
  std::string anchor_event_id;
  std::string pair_id;  // empty: no second event

  friend bool operator==(const Tremolo&, const Tremolo&) = default;
};

struct Arpeggio {
  std::string id;
  std::string event_id;
  std::string direction;  // "up", "down" or "plain" from the importer

  friend bool operator==(const Arpeggio&, const Arpeggio&) = default;
};

struct GlissandoLine {
  std::string id;
  std::string kind;  // "glissando" or "slide" from the importer
  std::string from_event;
  std::string to_event;
  std::string line;  // "straight" or "wavy" from the importer

  friend bool operator==(const GlissandoLine&, const GlissandoLine&) = default;
};

// One position per harp pedal; the type keeps the count at exactly seven.
using HarpPedalSettings = std::array<std::int8_t, 7>;

struct HarpPedalMark {
  std::string id;
  Anchor anchor;
  HarpPedalSettings settings{};
  bool changed_only = false;
  std::string display;  // "letters" prints letter names

  friend bool operator==(const HarpPedalMark&, const HarpPedalMark&) = default;
};

enum class AccidentalPolicy : std::uint8_t { Editorial, Courtesy, Forced, Suppressed };

// How the accidental of one chord member is shown.
struct AccidentalDisplay {
  std::string id;
  std::string event_id;
  std::uint64_t pitch_index = 0;  // into the event's pitches
  std::optional<AccidentalPolicy> policy;
  bool parentheses = false;
  bool bracket = false;

  friend bool operator==(const AccidentalDisplay&, const AccidentalDisplay&) = default;
};

// A change to how an event or a span sounds, with no change to its notation.
struct PlaybackShaping {
  std::string id;
  std::optional<std::string> event_id;
  std::optional<std::string> span_id;
  std::optional<std::int32_t> velocity_offset;  // 0 is a present offset
  json::Value curve;                            // null when there is none
  std::optional<std::string> technique;
  std::optional<rational::Rational> onset_offset;
  std::optional<rational::Rational> duration_offset;

  friend bool operator==(const PlaybackShaping&, const PlaybackShaping&) = default;
};

}  // namespace model
