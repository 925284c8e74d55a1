#pragma once
// The timed events of a voice and the records that tie, slur, group and mark
// them: events with their tuplet ratio and provenance, tuplet groups, ties and
// slurs, per-pitch tie modes, sustain-only ties, spanners between anchors,
// explicit beam groups, authored tuplet exceptions and chord member styles.

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "json/value.h"
#include "pitch/pitch.h"
#include "rational/rational.h"

namespace model {

// Where a record came from.
struct Provenance {
  std::string origin;
  std::optional<std::string> source_id;
  std::string source_digest;
  std::optional<std::string> detail;

  friend bool operator==(const Provenance&, const Provenance&) = default;

  // The provenance of records the user made.
  static Provenance user() {
    return Provenance{"user_confirmed", std::nullopt, std::string(64, 'a'), std::nullopt};
  }
};

// `actual` notes in the time of `normal` notes of length `unit`.
struct Tuplet {
  std::uint16_t actual = 0;
  std::uint16_t normal = 0;
  rational::Rational unit{};

  friend bool operator==(const Tuplet&, const Tuplet&) = default;
};

namespace detail {
inline bool has_flag(const std::vector<std::string>& flags, std::string_view word) {
  return std::find(flags.begin(), flags.end(), word) != flags.end();
}
}  // namespace detail

// One note, chord or rest of a voice. Per-event notation options live in the
// document's map keyed by event id, not here.
struct Event {
  std::vector<std::string> flags;  // "grace", "hidden", "cue_size", "authored_exception"
  std::string id;
  std::string measure_id;
  std::string voice_id;
  rational::Rational offset{};
  rational::Rational duration{};
  std::string kind;  // "note" or "rest"; other words are carried unchanged
  std::vector<pitch::Pitch> pitches;
  Provenance provenance;
  std::optional<Tuplet> tuplet;

  friend bool operator==(const Event&, const Event&) = default;

  static bool is_grace(const Event& e) { return detail::has_flag(e.flags, "grace"); }
  static bool is_cue_size(const Event& e) { return detail::has_flag(e.flags, "cue_size"); }
  static bool is_hidden(const Event& e) { return detail::has_flag(e.flags, "hidden"); }
  // A grace event takes no score time.
  static rational::Rational score_duration(const Event& e) {
    return is_grace(e) ? rational::Rational{0, 1} : e.duration;
  }
};

enum class TupletBracket : std::uint8_t { Auto, Always, Never };

// A tuplet group over several events.
struct TupletRelation {
  std::vector<std::string> event_ids;
  std::uint16_t actual = 0;
  std::uint16_t normal = 0;
  TupletBracket bracket = TupletBracket::Auto;

  friend bool operator==(const TupletRelation&, const TupletRelation&) = default;
};

struct Tie {
  std::string id;
  std::string from_event;
  std::string to_event;

  friend bool operator==(const Tie&, const Tie&) = default;
};

struct Slur {
  std::string id;
  std::string from_event;
  std::string to_event;

  friend bool operator==(const Slur&, const Slur&) = default;
};

enum class TieMode : std::uint8_t { Both, SoundOnly, ZudadavaOnly };

// Whether a tie sounds, shows or both, for one pitch or (no pitch) for every
// pitch not listed otherwise.
struct TiePitchMode {
  std::optional<pitch::Pitch> pitch;
  TieMode mode = TieMode::Both;

  friend bool operator==(const TiePitchMode&, const TiePitchMode&) = default;
};

enum class SustainTieKind : std::uint8_t { ArpeggioHold, GraceToPrincipal, PrincipalToLeadingGrace, GraceToGrace };

// Holds sound from one event into another without a notated tie.
struct SustainTie {
  std::string id;
  SustainTieKind kind = SustainTieKind::ArpeggioHold;
  std::string from_event;
  std::string to_event;
  std::vector<pitch::Pitch> pitches;  // empty: every pitch

  friend bool operator==(const SustainTie&, const SustainTie&) = default;
};

// A point of attachment at one event; "start"/"before" and "end"/"after" are
// the edges that have a time.
struct Anchor {
  std::string event_id;
  std::string edge;

  friend bool operator==(const Anchor&, const Anchor&) = default;
};

// A line or spanner between two anchors with kind-specific arguments.
struct Span {
  std::string id;
  std::string kind;
  Anchor start;
  Anchor end;
  json::Value args;

  friend bool operator==(const Span&, const Span&) = default;
};

struct BeamGroup {
  std::string id;
  std::vector<std::string> event_ids;
  std::string policy;

  friend bool operator==(const BeamGroup&, const BeamGroup&) = default;
};

// An exception to a rhythm rule that the user authored over a group of events
// ("tuplet" marks the tuplet group with the same events and ratio as authored).
struct AuthoredException {
  std::string id;
  std::string kind;
  std::vector<std::string> event_ids;
  std::uint16_t actual = 0;
  std::uint16_t normal = 0;
  bool authored_exception = false;

  friend bool operator==(const AuthoredException&, const AuthoredException&) = default;
};

// The style of one member of a chord, by its index in the event's pitches.
struct ChordMemberStyle {
  std::uint64_t pitch_index = 0;
  std::vector<std::string> flags;
  bool cue_silent = false;

  friend bool operator==(const ChordMemberStyle&, const ChordMemberStyle&) = default;

  static bool is_cue_size(const ChordMemberStyle& s) { return detail::has_flag(s.flags, "cue_size"); }
  static bool is_hidden(const ChordMemberStyle& s) { return detail::has_flag(s.flags, "hidden"); }
};

}  // namespace model
