#include "model/style_scopes.h"

#include <algorithm>
#include <array>
#include <vector>

#include "model/document.h"

namespace engraving {
namespace {

constexpr std::array<std::string_view, 64> kCatalog = {
    // spacing tokens
    "staff_space_su", "note_gap_su", "accidental_gap_su", "accidental_column_gap_su", "lyric_gap_su", "text_gap_su",
    "lyric_baseline_offset_su", "hyphen_repeat_su", "lyric_microshift_su", "dynamic_offset_su", "barline_to_clef_su",
    "clef_to_key_su", "cancellation_to_key_su", "key_to_time_su", "time_to_first_note_su",
    "clef_or_key_to_first_note_su", "barline_to_note_su", "cautionary_gap_su", "beamlet_length_su",
    "beam_gap_short_su", "slur_clearance_su", "title_to_composer_su", "heading_to_first_staff_su",
    "staff_padding_su", "minimum_staff_gap_su", "preferred_staff_gap_su", "minimum_system_gap_su",
    "max_system_gap_su", "space_dmin_su", "spacing_a", "optical_stem_su", "neighbourhood_tolerance",
    "last_system_fill_min", "first_system_indent_su", "grace_scale", "cue_scale", "bar_number_scale", "tight_force",
    "loose_force", "last_page_distribution", "bars_per_system_hint", "default_page_numbers",
    // engraving defaults of the music font
    "staffLineThickness", "stemThickness", "beamThickness", "beamSpacing", "legerLineThickness",
    "legerLineExtension", "slurEndpointThickness", "slurMidpointThickness", "tieEndpointThickness",
    "tieMidpointThickness", "thinBarlineThickness", "thickBarlineThickness", "barlineSeparation",
    "repeatBarlineDotSeparation", "tupletBracketThickness", "textEnclosureThickness", "hBarThickness",
    "lyricLineThickness", "dashedBarlineDashLength", "dashedBarlineGapLength",
    // chord symbols
    "chord_major_seventh", "chord_minor"};

}  // namespace

std::optional<std::string> style_scope_parent(const model::Document& document, std::string_view scope_id) {
  const auto explicit_scope = std::ranges::find(document.style_scopes, scope_id, &model::StyleScope::id);
  if (explicit_scope != document.style_scopes.end()) return explicit_scope->parent_id;
  for (const model::Layout& layout : document.layouts) {
    if (!layout.profile_id.empty() && layout.profile_id == scope_id) return std::nullopt;
    if (layout.id == scope_id) {
      if (layout.profile_id.empty()) return std::nullopt;
      return layout.profile_id;
    }
  }
  return std::nullopt;
}

const json::Value* style_value_in_scope(const model::Document& document, std::string_view scope_id,
                                        std::string_view key) {
  std::vector<std::string> visited;
  std::optional<std::string> scope{std::string(scope_id)};
  while (scope && std::ranges::find(visited, *scope) == visited.end()) {
    for (const model::StyleValue& v : document.style_values)
      if (v.scope_id == *scope && v.key == key) return &v.value;
    visited.push_back(*scope);
    scope = style_scope_parent(document, visited.back());
  }
  return nullptr;
}

std::span<const std::string_view> style_catalog() { return kCatalog; }

}  // namespace engraving
