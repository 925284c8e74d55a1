#pragma once
// Read-only lookups that connect the score's layers to the ensemble: the
// assignment of an event, the instrument it plays at a moment (instrument
// changes are time-scoped assignments), the instrument a layout names, the
// staff an event is shown on, tacet movements and part labels.
//
// Nothing here fails: a missing record gives no answer or the described
// fallback. With a measure clock of the document installed on the thread,
// the per-event lookups answer from indexes the clock builds once.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "model/ensemble.h"
#include "model/events.h"
#include "model/layouts.h"
#include "rational/rational.h"

namespace model {

struct Document;

// The General MIDI program (0 to 127) an instrument's playback sound
// resolves to, or none; the sound map provides it.
using ProgramOf = std::function<std::optional<std::uint8_t>(const Instrument&)>;
// The registered abbreviation of an instrument definition, or none; the
// instrument catalogue provides it.
using RegisteredShortName = std::function<std::optional<std::string>(std::string_view definition_id)>;

const Assignment* assignment(const Document& doc, std::string_view assignment_id);
const Instrument* instrument_of(const Document& doc, const Assignment& assignment, std::string_view measure_id,
                                rational::Rational offset);
const Instrument* instrument_at(const Document& doc, std::string_view assignment_id, std::string_view measure_id,
                                rational::Rational offset);
const Instrument* instrument_for_event(const Document& doc, const Event& event);
// Through the event's voice, the voice's staff and the staff's assignment.
const Assignment* assignment_for_event(const Document& doc, const Event& event);
std::vector<std::string> events_for_assignment(const Document& doc, std::string_view assignment_id);
// A cross-staff entry's staff first, else the staff of the event's voice.
std::optional<std::string_view> display_staff_id(const Document& doc, const Event& event);
bool is_tacet(const Document& doc, std::string_view movement_id, std::string_view assignment_id);
// False only when the projection's layout is a part layout.
bool projection_names_instrument(const Document& doc, const Projection& projection);
const Instrument* named_instrument(const Document& doc, std::string_view layout_id, std::string_view assignment_id);

std::string_view family_label(const Assignment& assignment, const std::vector<std::string>& hidden_part_names,
                              const std::vector<std::string>& hidden_part_abbreviations);
std::string_view family_label(const Document& doc, const Assignment& assignment);
std::string shown_part_label(const Document& doc, const Assignment& assignment, const ProgramOf& program_of);
std::string short_label(const Instrument& instrument, const RegisteredShortName& registered_short_name);
// "B-flat" becomes "B♭" and "F-sharp" "F♯" where the letter starts a word.
std::string printed_name(std::string_view text);
// The General MIDI Level 1 name of a program 0 to 127; empty otherwise.
std::string_view general_midi_program_name(std::uint32_t program);

}  // namespace model
