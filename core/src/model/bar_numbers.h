#pragma once
// What a reader sees at barlines: printed bar numbers (pickups numbered 0,
// numbering restarting at each movement), a layout's numbering scheme,
// automatic rehearsal letters, barline styles and their clean-up after edits,
// and the fixed names of barlines, fermatas and ornaments in MusicXML and
// SMuFL.

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "model/bars.h"
#include "model/marks.h"
#include "model/texts.h"

namespace model {

struct Document;

// Whether the bar is a pickup: shorter than a full bar of its time signature,
// not deliberately irregular, and first in its track, score or movement.
bool is_pickup_bar(const Document& doc, const Measure& measure);

// Bars that get no number are left out.
std::map<std::string, std::uint32_t> printed_bar_numbers(const Document& doc);
// The scheme of a layout; every system when it sets none.
BarNumberScheme bar_number_scheme_of(const Document& doc, std::string_view layout_id);
std::string rehearsal_label(const Document& doc, const RehearsalMark& mark);
// Letters A..Z, then AA, AB, ...: bijective base 26 of a 0-based index.
std::string rehearsal_letters(std::uint64_t index);

bool closes_on_repeat(const Document& doc, std::string_view measure_id);
std::optional<BarStyle> barline_style(const Document& doc, std::string_view measure_id);
std::optional<BarStyle> barline_style_on(const Document& doc, std::string_view measure_id, std::string_view staff_id);
// Drops barline records that no longer apply and returns the bars they were
// on, in record order; every record on such a bar goes.
std::vector<std::string> prune_barline_styles(Document& doc);

std::optional<BarStyle> bar_style_from_musicxml(std::string_view text);
std::string_view bar_style_musicxml(BarStyle style);
std::optional<std::string_view> fermata_smufl_glyph(std::optional<std::string_view> shape, bool inverted);
std::string ornament_musicxml_xml(OrnamentKind kind);
std::optional<OrnamentKind> ornament_from_musicxml_tag(std::string_view name);

}  // namespace model
