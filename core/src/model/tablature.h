#pragma once
// Strings and frets of notes on tablature staves: the tuning of an event
// (from the staff's tablature staff type or a linked tablature staff naming
// a preset), the playable positions of a note, the choice of positions for
// the notes that have none, pitches of positions, checks of stored
// positions with their exact fault texts, and the upkeep of stored frets
// after pitches change.
//
// Frets count from the capo of the event's assignment. Pitch arithmetic
// uses semitone numbers (12 * octave + letter + whole alteration; MIDI is
// that plus 12); a fractional alteration or another step has none.

#include <cstdint>
#include <expected>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "json/value.h"
#include "model/events.h"
#include "model/staves.h"
#include "pitch/pitch.h"
#include "rational/rational.h"

namespace model {

struct Document;

inline constexpr std::uint8_t kHighestTabFret = 36;
// The chooser keeps new positions within two octaves of the capo.
inline constexpr std::int64_t kHighestChosenFret = 24;

enum class TabErrorCode : std::uint8_t { MissingTarget, InvalidRelation, UnsupportedTuning };
std::string_view to_text(TabErrorCode code);  // "missing_target", ...

struct TabError {
  TabErrorCode code;
  std::string message;

  friend bool operator==(const TabError&, const TabError&) = default;
};

struct TabChoice {
  std::uint8_t string = 0;
  std::uint8_t fret = 0;

  friend bool operator==(const TabChoice&, const TabChoice&) = default;
};

using TabMembers = std::set<std::pair<std::string, std::uint64_t>>;  // (event id, pitch index)

// The line's step, octave and whole alteration as a pitch.
pitch::Pitch open_pitch(const StaffTuningLine& line);

// The fret of the capo on the event's assignment; 0 without one.
std::uint8_t capo_for_event(const Document& doc, const Event& event);

std::expected<std::vector<StaffTuningLine>, std::string> tab_tunings_for_event(const Document& doc,
                                                                                const Event& event);
bool is_tab_staff_at(const Document& doc, std::string_view staff_id, std::string_view measure_id,
                     rational::Rational offset);
// Every string (in tuning order) on which the note sounds within 36 frets;
// strings used by the event's other stored positions are left out.
std::vector<TabChoice> tab_choices(const Document& doc, const Event& event, std::uint64_t pitch_index);
// The event's stored positions plus new ones for the notes without one, by
// pitch index. Nothing is stored.
std::vector<TabPosition> tab_positions_for(const Document& doc, const Event& event);
std::expected<std::uint8_t, std::string> tab_fret_for_member(const Document& doc, const Event& event,
                                                             std::uint64_t pitch_index, std::uint8_t string);
std::expected<pitch::Pitch, TabError> tab_written_pitch_for_position(const Document& doc, const Event& event,
                                                                     std::uint64_t pitch_index, std::uint8_t string,
                                                                     std::uint8_t fret);
// The sounding pitch the position plays.
std::optional<pitch::Pitch> tab_pitch(const Document& doc, const TabPosition& position);

std::optional<std::string> tab_position_identity_fault(const Document& doc, const TabPosition& position);
std::optional<std::string> tab_position_fault(const Document& doc, const TabPosition& position);
std::optional<std::string> validate_tab_positions(const Document& doc);
// Called on the changed document: only new, changed or newly conflicting
// positions, or those whose note, voice, tuning or transposition changed,
// are checked.
std::optional<std::string> validate_tab_transition(const Document& doc, const Document& before);
std::vector<json::Value> tab_position_diagnostics(const Document& doc);
json::Value tab_physical_context(const Document& doc, const TabPosition& position);

// Recomputes the frets of the members' stored positions; all or nothing.
// The ids of the positions whose fret changed, in table order.
std::expected<std::vector<std::string>, std::string> reconcile_tab_members(Document& doc, const TabMembers& members);
std::expected<std::vector<std::string>, std::string> reconcile_tab_positions(Document& doc,
                                                                             const std::set<std::string>& event_ids);

}  // namespace model
