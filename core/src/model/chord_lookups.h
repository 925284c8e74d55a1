#pragma once
// What hangs off notes rather than being notes: where chord symbols sit and
// how they find a new note after the music under them moved, the styles of
// chord members, which pitches a tie holds and whether it sounds, notes that
// only continue ties, pedal changes and the notes of slash regions.
//
// Only `rehome_chords` changes the document; the rest answer none, false,
// empty lists or the default mode when records are missing.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "model/chords.h"
#include "model/events.h"
#include "model/staves.h"
#include "pitch/pitch.h"
#include "rational/rational.h"

namespace model {

struct Document;

// Where a chord symbol sits independently of its anchor note; taken before an
// edit that moves notes and handed to `rehome_chords` after it.
struct ChordPlacement {
  ChordSymbol chord;
  std::string staff_id;
  std::string measure_id;
  rational::Rational offset{};

  friend bool operator==(const ChordPlacement&, const ChordPlacement&) = default;
};

struct ChordPosition {
  std::string measure_id;
  rational::Rational offset{};  // may pass the measure's end

  friend bool operator==(const ChordPosition&, const ChordPosition&) = default;
};

// The note a chord symbol hangs on, with the distance after its start.
struct ChordCarrier {
  Anchor anchor;
  std::optional<rational::Rational> offset;

  friend bool operator==(const ChordCarrier&, const ChordCarrier&) = default;
};

struct RehomedChords {
  std::vector<std::string> written;       // ids of the chord symbols appended
  std::vector<ChordPlacement> homeless;   // their chords stay removed

  friend bool operator==(const RehomedChords&, const RehomedChords&) = default;
};

// "chord_{event}_{edge}", with "_at{n}_{d}" for an offset.
std::string chord_symbol_id_for(const Anchor& anchor, std::optional<rational::Rational> offset);
std::optional<ChordPosition> chord_position(const Document& doc, const ChordSymbol& chord);
std::optional<ChordPlacement> chord_placement(const Document& doc, const ChordSymbol& chord);
bool chord_anchor_holds(const Document& doc, const ChordSymbol& chord);
// The same for a caller that has found the anchor event itself (none: missing).
bool chord_anchor_holds_on(const Event* anchor, const ChordSymbol& chord);
std::optional<ChordCarrier> chord_carrier(const Document& doc, std::string_view staff_id, std::string_view measure_id,
                                          rational::Rational offset);
RehomedChords rehome_chords(Document& doc, std::vector<ChordPlacement> placements);

const ChordMemberStyle* chord_member_style(const Document& doc, std::string_view event_id, std::uint64_t pitch_index);
const std::vector<std::string>& chord_member_flags(const Document& doc, const Event& event, std::uint64_t pitch_index);
bool chord_member_cue_silent(const Document& doc, std::string_view event_id, std::uint64_t pitch_index);

bool tie_holds(const Document& doc, const Tie& tie, const pitch::Pitch& pitch);
TieMode tie_mode_for(const Document& doc, std::string_view tie_id, const pitch::Pitch* pitch);
bool tie_is_sound_only_all(const Document& doc, std::string_view tie_id, std::span<const pitch::Pitch> pitches);
bool sustain_tie_holds(const SustainTie& sustain_tie, const pitch::Pitch& pitch);
// The note's attack is not heard: ties carry every one of its pitches.
bool is_full_tie_continuation(const Document& doc, const Event& event);

// The first pedal line ends exactly where the second begins on the same staff.
bool pedal_change(const Span& span, const Span& next, const Document& doc);

std::vector<const Event*> slash_region_events(const Document& doc, const SlashRegion& region);
bool slash_silent(const Document& doc, std::string_view event_id);

}  // namespace model
