#pragma once
// Engraving profiles: the rule set a layout is engraved with.

#include <cstdint>
#include <optional>
#include <string>

#include "json/value.h"
#include "model/music_font_theme.h"
#include "rational/rational.h"

namespace model {

struct Profile {
  std::string id;  // a new document holds "new-project-default" and "part"
  std::string convention;
  rational::Rational a{};  // spacing parameter a
  std::int64_t space_dmin_su = 0;
  std::optional<rational::Rational> d_min;
  std::string beam_contour;
  std::string justification;
  font_theme::MusicFontTheme music_font_theme = font_theme::MusicFontTheme::Bravura;
  std::optional<rational::Rational> change_time_min;
  json::Value contested_rule_choices;
  std::optional<std::string> grace_slash;
  std::optional<std::string> cautionary_accidentals;
  bool require_qualified_geometry = false;

  friend bool operator==(const Profile&, const Profile&) = default;
};

}  // namespace model
