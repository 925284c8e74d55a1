// JSON form of the engraving profile: six required keys, the theme written
// even when it was defaulted, `contested_rule_choices` written even when
// null, the rationals checked and reduced, and the theme spelt exactly.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "model/profiles_json.h"
#include "support/record_cases.h"

namespace {

using namespace record_cases;

#define REQUIRED_KEYS \
  R"("id":"p","convention":"c","a":{"n":6,"d":4},"space_dmin_su":-3,"beam_contour":"b","justification":"j")"
constexpr std::string_view kDefaulted =
    R"({"id":"p","convention":"c","a":{"n":3,"d":2},"space_dmin_su":-3,"beam_contour":"b","justification":"j",)"
    R"("music_font_theme":"Bravura","contested_rule_choices":null})";

TEST(ProfilesJson, ReadAndWriteBack) {
  const Case cases[] = {
      {&read_back<model::Profile>, "{" REQUIRED_KEYS "}", kDefaulted},
      {&read_back<model::Profile>,
       "{" REQUIRED_KEYS R"(,"d_min":null,"change_time_min":null,"grace_slash":null,"cautionary_accidentals":null,)"
       R"("contested_rule_choices":null,"require_qualified_geometry":false,"music_font_theme":{"Bravura":null}})",
       kDefaulted},
      {&read_back<model::Profile>, R"(["p","c",[6,4],-3,null,"b","j"])", kDefaulted},
      {&read_back<model::Profile>, R"(["p","c",[2,4],4,[3,9],"b","j","FinaleMaestro",[-2,4],[true],"slash","always",true])",
       R"({"id":"p","convention":"c","a":{"n":1,"d":2},"space_dmin_su":4,"d_min":{"n":1,"d":3},"beam_contour":"b",)"
       R"("justification":"j","music_font_theme":"FinaleMaestro","change_time_min":{"n":-1,"d":2},)"
       R"("contested_rule_choices":[true],"grace_slash":"slash","cautionary_accidentals":"always","require_qualified_geometry":true})"},
      {&read_back<model::Profile>, R"(["p","c",[0,7],4])", "invalid length 5, expected struct Profile with 13 elements at line 1 column 17"},
      {&read_back<model::Profile>, R"(["p","c",[1,2],4,null,"b","j","Leland",null,null,null,null,false,1])",
       "trailing characters at line 1 column 66"},
      {&read_back<model::Profile>, R"(["p","c",[1,0],4])", "rational denominator must be positive at line 1 column 15"},
      {&read_back<model::Profile>, "{" REQUIRED_KEYS R"(,"change_time_min":{"n":1,"d":-2}})",
       "rational denominator must be positive at line 1 column 136"},
      {&read_back<model::Profile>, R"({"id":"p","convention":"c","beam_contour":"b","space_dmin_su":1,"justification":"j"})",
       "missing field `a` at line 1 column 84"},
      {&read_back<model::Profile>, R"({"id":"p","a":[1,2],"space_dmin_su":-3,"beam_contour":"b"})",
       "missing field `convention` at line 1 column 58"},
      {&read_back<model::Profile>, R"({"id":"p","convention":"c","a":[0,7],"space_dmin_su":9223372036854775808})",
       "invalid value: integer `9223372036854775808`, expected i64 at line 1 column 72"},
      {&read_back<model::Profile>, R"({"id":"p","convention":"c","a":[0,7],"space_dmin_su":1.5})",
       "invalid type: floating point `1.5`, expected i64 at line 1 column 56"},
      // Themes are spelt exactly; null is no theme, unlike absence.
      {&read_back<model::Profile>, "{" REQUIRED_KEYS R"(,"music_font_theme":"bravura"})",
       "unknown variant `bravura`, expected one of `Bravura`, `Leland`, `Petaluma`, `FinaleMaestro` at line 1 column 131"},
      {&read_back<model::Profile>, "{" REQUIRED_KEYS R"(,"music_font_theme":null})", "expected value at line 1 column 123"},
      {&read_back<model::Profile>, "{" REQUIRED_KEYS R"(,"require_qualified_geometry":null})",
       "invalid type: null, expected a boolean at line 1 column 136"},
      // A null counts as given: a second occurrence is a duplicate.
      {&read_back<model::Profile>, "{" REQUIRED_KEYS R"(,"contested_rule_choices":null,"contested_rule_choices":1})",
       "duplicate field `contested_rule_choices` at line 1 column 157"},
      {&read_back<model::Profile>, "{" REQUIRED_KEYS R"(,"id":"p"})", "duplicate field `id` at line 1 column 107"},
      {&read_back<model::Profile>, "{" REQUIRED_KEYS R"(,"contested_rule_choices":{"z":1,"x":[{"b":1,"a":2}],"z":2},"rules":[1]})",
       R"({"id":"p","convention":"c","a":{"n":3,"d":2},"space_dmin_su":-3,"beam_contour":"b","justification":"j",)"
       R"("music_font_theme":"Bravura","contested_rule_choices":{"x":[{"a":2,"b":1}],"z":2}})"},
      {&read_back<model::Profile>, "5", "invalid type: integer `5`, expected struct Profile at line 1 column 1"},
      {&read_back<font_theme::MusicFontTheme>, R"({"Petaluma":null})", R"("Petaluma")"},
      {&read_back<font_theme::MusicFontTheme>, R"("Finale Maestro")",
       "unknown variant `Finale Maestro`, expected one of `Bravura`, `Leland`, `Petaluma`, `FinaleMaestro` at line 1 column 16"},
      {&read_back<font_theme::MusicFontTheme>, R"({"Petaluma":1})", "invalid type: integer `1`, expected unit at line 1 column 13"},
  };
  run(cases);
}

TEST(ProfilesJson, ValueTreeMessages) {
  const Case cases[] = {
      {&tree_read_back<model::Profile>, R"(["p","c",[6,4],-3,null,"b","j"])", kDefaulted},
      {&tree_read_back<model::Profile>, R"(["p","c",[6,4],-3])", "invalid length 5, expected struct Profile with 13 elements"},
      // From a value tree a null theme is a type error rather than a syntax error.
      {&tree_read_back<model::Profile>, "{" REQUIRED_KEYS R"(,"music_font_theme":null})",
       "invalid type: null, expected string or map"},
      {&tree_read_back<model::Profile>, "{" REQUIRED_KEYS R"(,"d_min":[1,-2]})", "rational denominator must be positive"},
  };
  run(cases);
}

TEST(ProfilesJson, ReaderFrontEndsAgree) {
  const Agreement cases[] = {
      {&disagreement<model::Profile>, "{" REQUIRED_KEYS R"(,"music_font_theme":"Leland","contested_rule_choices":{"b":[{"d":1,"c":2}],"a":null}})"},
      {&disagreement<model::Profile>, R"(["p","c",[6,4],-3,null,"b","j"])"},
      {&disagreement<model::Profile>, R"(["p","c",[6,4],-3])"},
      {&disagreement<model::Profile>, "{" REQUIRED_KEYS R"(,"music_font_theme":"leland"})"},
      {&disagreement<model::Profile>, "{" REQUIRED_KEYS R"(,"d_min":{"n":1,"d":0}})"},
      {&disagreement<model::Profile>, R"({"id":"p","convention":"c","a":[0,7],"space_dmin_su":9223372036854775808})"},
      {&disagreement<model::Profile>, R"({"id":"p"})"},
  };
  run(cases);
}

TEST(ProfilesJson, RoundTrip) {
  round_trip_all(model::Profile{"new-project-default", "", {}, 0, std::nullopt, "", "", {}, std::nullopt, json::Value(),
                                std::nullopt, std::nullopt, false},
                 model::Profile{"part", "standard", {-7, 3}, INT64_MIN, rational::Rational{1, 8}, "contour", "full",
                                font_theme::MusicFontTheme::Petaluma, rational::Rational{3, 16},
                                json::Value(json::Array{json::Value("x"), json::Value(2)}), "", "all", true});
}

#undef REQUIRED_KEYS

}  // namespace
