#pragma once
// A clipboard fragment: what a copy produces and a paste consumes. The
// copied events with their markings, the relations between them, an interval
// recorded for the assignment they came from, what the copy left out and the
// extent of the copied passage. Events refer to one another by their
// position in the fragment's `events`.

#include <cstdint>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "json/value.h"
#include "model/chords.h"
#include "model/events.h"
#include "model/marks.h"
#include "model/notation.h"
#include "model/paste_records.h"
#include "model/technique_kind.h"
#include "pitch/pitch.h"
#include "rational/rational.h"

namespace paste {

// The variants of a marking an event carries; positions of events are
// indexes into the fragment's `events`.
namespace marking {

struct Tie {
  std::uint64_t to = 0;
  friend bool operator==(const Tie&, const Tie&) = default;
};

// A tie limited to the pitches it holds.
struct PartialTie {
  std::uint64_t to = 0;
  std::vector<pitch::Pitch> held;
  friend bool operator==(const PartialTie&, const PartialTie&) = default;
};

struct Slur {
  std::uint64_t to = 0;
  friend bool operator==(const Slur&, const Slur&) = default;
};

struct Dynamic {
  std::string text;
  friend bool operator==(const Dynamic&, const Dynamic&) = default;
};

struct Arpeggio {
  std::string direction;
  friend bool operator==(const Arpeggio&, const Arpeggio&) = default;
};

struct Articulation {
  std::string kind;
  friend bool operator==(const Articulation&, const Articulation&) = default;
};

struct Ornament {
  model::OrnamentKind kind = model::OrnamentKind::TrillMark;
  std::optional<std::string> accidental;
  std::optional<std::uint64_t> wavy_line_end;
  friend bool operator==(const Ornament&, const Ornament&) = default;
};

struct Tuplet {
  std::vector<std::uint64_t> members;
  std::uint16_t actual = 0;
  std::uint16_t normal = 0;
  model::TupletBracket bracket = model::TupletBracket::Auto;
  std::optional<std::string> authored_exception_id;
  friend bool operator==(const Tuplet&, const Tuplet&) = default;
};

struct Beam {
  std::vector<std::uint64_t> members;
  std::string policy;
  friend bool operator==(const Beam&, const Beam&) = default;
};

struct Chord {
  std::string text;
  bool visible = false;
  std::vector<json::Value> components;  // held exactly as read
  bool marked_unparsed = false;
  std::optional<model::ChordDiagram> diagram;
  std::vector<model::ChordDegree> degrees;
  std::optional<rational::Rational> offset;
  friend bool operator==(const Chord&, const Chord&) = default;
};

struct Lyric {
  std::string line_id;
  std::string text;
  std::string join;
  bool elision = false;
  friend bool operator==(const Lyric&, const Lyric&) = default;
};

struct Technique {
  techniques::TechniqueKind kind = techniques::TechniqueKind::UpBow;
  std::string text;
  friend bool operator==(const Technique&, const Technique&) = default;
};

struct GuitarTechnique {
  std::string kind;
  std::uint8_t bend_semitones = 0;
  friend bool operator==(const GuitarTechnique&, const GuitarTechnique&) = default;
};

struct Tremolo {
  std::string kind;
  std::uint8_t strokes = 0;
  std::optional<std::uint64_t> pair;
  friend bool operator==(const Tremolo&, const Tremolo&) = default;
};

struct Text {
  std::string style_id;
  std::string text;
  bool visible = false;
  std::string edge;
  friend bool operator==(const Text&, const Text&) = default;
};

struct AccidentalDisplay {
  std::uint64_t pitch_index = 0;  // into the carrying event's pitches
  std::optional<model::AccidentalPolicy> policy;
  bool parentheses = false;
  bool bracket = false;
  friend bool operator==(const AccidentalDisplay&, const AccidentalDisplay&) = default;
};

struct HarpPedal {
  std::string edge;
  model::HarpPedalSettings settings{};
  bool changed_only = false;
  std::string display;
  friend bool operator==(const HarpPedal&, const HarpPedal&) = default;
};

struct Span {
  std::string kind;
  json::Value args;  // any JSON, null included
  std::string start_edge;
  std::string end_edge;
  std::uint64_t to = 0;
  friend bool operator==(const Span&, const Span&) = default;
};

struct Glissando {
  std::string kind;
  std::string line;
  std::uint64_t to = 0;
  friend bool operator==(const Glissando&, const Glissando&) = default;
};

}  // namespace marking

using Marking = std::variant<marking::Tie, marking::PartialTie, marking::Slur, marking::Dynamic, marking::Arpeggio,
                             marking::Articulation, marking::Ornament, marking::Tuplet, marking::Beam, marking::Chord,
                             marking::Lyric, marking::Technique, marking::GuitarTechnique, marking::Tremolo,
                             marking::Text, marking::AccidentalDisplay, marking::HarpPedal, marking::Span,
                             marking::Glissando>;

struct FragmentEvent {
  std::vector<std::string> flags;
  zudadava::EventZudadava zudadava;
  std::string source_id;
  rational::Rational offset{};
  rational::Rational duration{};
  std::string kind;
  std::vector<pitch::Pitch> pitches;
  std::string voice_id;
  std::uint64_t staff_role = 0;
  std::uint64_t voice_role = 0;
  pitch::Interval source_assignment{};
  std::optional<model::Tuplet> tuplet;
  std::vector<Marking> markings;

  friend bool operator==(const FragmentEvent&, const FragmentEvent&) = default;
};

// The reader compares no index with the number of events: a paste checks.
struct Fragment {
  std::optional<std::string> source_document_id;
  pitch::Interval source_assignment{};
  std::vector<FragmentEvent> events;
  std::vector<FragmentRelation> relations;
  std::vector<std::string> omitted_relations;
  std::vector<OmittedTie> omitted_ties;
  std::optional<FragmentRange> range;

  friend bool operator==(const Fragment&, const Fragment&) = default;
};

}  // namespace paste
