#pragma once
// Pitch context at a point of the score: the key in force at concert pitch
// and as written for a transposing staff or layout, open keys, the clef and
// staff type in force, ottava lines, how a layout shows an event's pitches,
// accidental display overrides and enharmonic equality.
//
// Only the written pitches of a layout can fail; everything else answers
// none, 0 or false. Key signatures count fifths, negative for flats. With a
// measure clock of the document installed on the thread, the staff key,
// clef and ottava lookups answer from indexes the clock builds once.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "model/bars.h"
#include "model/events.h"
#include "model/marks.h"
#include "model/staves.h"
#include "pitch/pitch.h"
#include "rational/rational.h"

namespace model {

struct Document;

struct ClefReference {
  std::string_view sign;  // "G", "F", "C" or "percussion"
  std::uint8_t line = 0;  // staff line of the sign, 1 = bottom
  std::optional<std::int8_t> octave_change;
  // 7 * octave + step index (C = 0) of the pitch on a five-line staff's middle line.
  std::int32_t middle_line_step = 0;

  friend bool operator==(const ClefReference&, const ClefReference&) = default;
};

struct OttavaExtent {
  std::string staff_id;
  rational::Rational start{};
  rational::Rational end{};
  std::int32_t octaves = 0;  // positive when the music sounds higher than written

  friend bool operator==(const OttavaExtent&, const OttavaExtent&) = default;
};

// Into -7..7 by whole cycles of twelve fifths (8 becomes -4).
std::int32_t normalise_fifths(std::int64_t fifths);

std::int8_t key_fifths_at(const Document& doc, std::string_view measure_id);
bool is_open_key_at(const Document& doc, std::string_view measure_id);
const KeySig* key_for_staff_at(const Document& doc, std::string_view staff_id, std::string_view measure_id);
std::int8_t key_fifths_in_force(const Document& doc, const KeySig* key, std::string_view staff_id,
                                std::string_view measure_id);
std::int8_t key_fifths_for_staff_at(const Document& doc, std::string_view staff_id, std::string_view measure_id);
std::int8_t written_key_fifths_for_layout_at(const Document& doc, std::string_view layout_id,
                                             std::string_view measure_id);
std::int8_t written_key_fifths_for_layout(const Document& doc, std::string_view layout_id);
std::int8_t written_key_fifths_for_staff_at(const Document& doc, std::string_view layout_id,
                                            std::string_view staff_id, std::string_view measure_id);
bool is_concert_pitch(const Document& doc, std::string_view layout_id);
pitch::Result<std::vector<pitch::Pitch>> written_pitches_for_layout(const Document& doc, std::string_view layout_id,
                                                                    const Event& event);

const ClefEvent* clef_at(const Document& doc, std::string_view staff_id, std::string_view measure_id,
                         rational::Rational offset);
ClefReference clef_reference(std::string_view clef);
std::uint32_t clef_glyph_code(std::string_view clef);
const StaffTypeEvent* staff_type_at(const Document& doc, std::string_view staff_id, std::string_view measure_id,
                                    rational::Rational offset);

std::int32_t ottava_octaves(const Span& span);
std::optional<OttavaExtent> ottava_extent(const Document& doc, const Span& span);
std::int32_t ottava_octaves_at(const Document& doc, std::string_view staff_id, std::string_view measure_id,
                               rational::Rational offset);

const AccidentalDisplay* accidental_display(const Document& doc, std::string_view event_id, std::uint64_t pitch_index);
// Same spelling, or the same semitone height with whole alterations.
bool pitches_same_sounding(const pitch::Pitch& a, const pitch::Pitch& b);

}  // namespace model
