#pragma once
// What a layout's engraving depends on, summarised so that later runs and
// later versions can tell whether an approved or delivered result still
// matches: digests of the style and of the music font, and the canonical
// text of the layout's musical content. Both are stored and compared across
// versions, so every member written here is part of the file formats.

#include <string>
#include <string_view>

#include "json/value.h"
#include "model/layouts.h"

namespace model {

struct Document;

// Engine version recorded with every identity.
inline constexpr std::string_view kLayoutEngine = "0.1.0";

// The objects the two digests are taken of.
json::Value layout_style_object(const Document& document, std::string_view layout_id);
json::Value layout_font_object(const Document& document, std::string_view layout_id);

// Never fails: missing records digest as empty or null members.
LayoutIdentity layout_identity_of(const Document& document, std::string_view layout_id);

// Canonical JSON of the layout's events with their written pitches and of the
// tables that decide their notation; empty when no layout has the id.
std::string layout_fingerprint(const Document& document, std::string_view layout_id);

}  // namespace model
