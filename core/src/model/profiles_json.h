#pragma once
// JSON form of the engraving profile. The theme is always written (absent, it
// reads as the first theme); `contested_rule_choices` is written even when
// null; `require_qualified_geometry` only when true.

#include "model/profiles.h"
#include "rational/rational_json.h"
#include "records/enums.h"
#include "records/instantiate.h"
#include "records/record.h"

template <>
struct records::EnumDescribe<font_theme::MusicFontTheme> {
  static constexpr std::string_view name = "MusicFontTheme";
  static constexpr std::array<std::string_view, 4> tags{"Bravura", "Leland", "Petaluma", "FinaleMaestro"};
};

template <>
struct records::Describe<model::Profile> {
  using T = model::Profile;
  static constexpr std::string_view name = "Profile";
  static constexpr auto fields =
      std::tuple{records::field("id", &T::id),
                 records::field("convention", &T::convention),
                 records::field("a", &T::a),
                 records::field("space_dmin_su", &T::space_dmin_su),
                 records::field("d_min", &T::d_min).defaulted().omit_absent(),
                 records::field("beam_contour", &T::beam_contour),
                 records::field("justification", &T::justification),
                 records::field("music_font_theme", &T::music_font_theme).defaulted(),
                 records::field("change_time_min", &T::change_time_min).defaulted().omit_absent(),
                 records::field("contested_rule_choices", &T::contested_rule_choices).defaulted(),
                 records::field("grace_slash", &T::grace_slash).defaulted().omit_absent(),
                 records::field("cautionary_accidentals", &T::cautionary_accidentals).defaulted().omit_absent(),
                 records::field("require_qualified_geometry", &T::require_qualified_geometry).defaulted().omit_false()};
};

// Instantiated once, in profiles_json.cpp.
QM_RECORD_EXTERN(model::Profile);
