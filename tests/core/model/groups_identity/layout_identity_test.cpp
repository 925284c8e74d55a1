#include "model/layout_identity.h"

#include <gtest/gtest.h>

#include "fixture.h"
#include "model/pages_json.h"
#include "model/page_lookups.h"
#include "records/api.h"
#include "schema/canonical.h"

namespace {

using groups_fixture::duo;
using model::LayoutIdentity;

model::StyleValue style(std::string scope, std::string key, json::Value value) {
  return model::StyleValue{std::move(scope), std::move(key), std::move(value)};
}

TEST(LayoutIdentity, PinnedAndReproducible) {
  const auto identity = model::layout_identity_of(duo(), "layout_cl");
  EXPECT_EQ(identity, model::layout_identity_of(duo(), "layout_cl"));
  EXPECT_EQ(identity.engine, "0.1.0");
  // Stored identities are compared across versions: these digests must not move.
  EXPECT_EQ(identity.style_digest, "99c5e0238c449f296fece728047ef658667053ba3d36951f8cf1baaeed335c57");
  // {"font_basis":null,"music_font_theme":"Bravura"}
  EXPECT_EQ(identity.font_digest, "417bdedc77df61663980147aeafac2b78282333460aa27b08ab1d69faa0319a7");
  EXPECT_NE(identity.style_digest, model::layout_identity_of(duo(), "layout_score").style_digest);
}

TEST(LayoutIdentity, FontAndStyleChangeApart) {
  const model::Document base = duo();
  const auto before = model::layout_identity_of(base, "layout_cl");
  struct Case {
    std::string name;
    std::function<void(model::Document&)> change;
    bool style_moves, font_moves;
  };
  const Case cases[] = {
      {"music font of the profile",
       [](model::Document& d) { d.profiles[1].music_font_theme = font_theme::MusicFontTheme::Leland; }, false, true},
      {"font basis", [](model::Document& d) { d.font_basis = std::map<std::string, double>{{"stem", 0.12}}; }, false,
       true},
      {"token in the layout's scope",
       [](model::Document& d) { d.style_values.push_back(style("layout_cl", "note_gap_su", json::Value(300))); },
       true, false},
      {"token in the profile's scope",
       [](model::Document& d) { d.style_values.push_back(style("part", "chord_minor", json::Value("minus"))); }, true,
       false},
      {"token in another layout's scope",
       [](model::Document& d) { d.style_values.push_back(style("layout_score", "note_gap_su", json::Value(300))); },
       false, false},
      {"key outside the catalogue",
       [](model::Document& d) { d.style_values.push_back(style("layout_cl", "not_a_token", json::Value(1))); }, false,
       false},
      {"other profile field", [](model::Document& d) { d.profiles[1].space_dmin_su = 1024; }, true, false},
      {"layout's profile", [](model::Document& d) { d.layouts[1].profile_id = "new-project-default"; }, true, false},
      {"page of the layout",
       [](model::Document& d) {
         model::PageSpec a4 = model::default_page();
         a4.id = "a4";
         a4.width_lu = 609425;
         d.page_specs.push_back(a4);
         d.layout_page_specs["layout_cl"] = "a4";
       },
       true, false},
      {"another layout's music", [](model::Document& d) { d.layouts[0].name = "Score"; }, false, false},
  };
  for (const Case& c : cases) {
    model::Document d = base;
    c.change(d);
    const auto after = model::layout_identity_of(d, "layout_cl");
    EXPECT_EQ(after.style_digest != before.style_digest, c.style_moves) << c.name;
    EXPECT_EQ(after.font_digest != before.font_digest, c.font_moves) << c.name;
  }
}

TEST(LayoutIdentity, TokensFromTheLayoutBeforeTheProfile) {
  model::Document d = duo();
  d.style_values = {style("part", "note_gap_su", json::Value(100)), style("part", "chord_minor", json::Value("m")),
                    style("layout_cl", "note_gap_su", json::Value(200)),
                    style("layout_cl", "unknown_token", json::Value(1))};
  EXPECT_EQ(schema::canonical_json(*model::layout_style_object(d, "layout_cl").get("tokens")),
            R"({"chord_minor":"m","note_gap_su":200})");
}

TEST(LayoutIdentity, MissingRecordsGiveNulls) {
  model::Document d = duo();
  d.layout_page_specs["layout_cl"] = "gone";
  const auto dangling = model::layout_style_object(d, "layout_cl");
  EXPECT_TRUE(dangling.get("page_spec")->is_null());
  EXPECT_EQ(model::layout_identity_of(d, "layout_cl").style_digest.size(), 64u);

  d.style_values = {style("", "note_gap_su", json::Value(1))};
  const json::Value expected(json::Object{{"page_spec", records::to_value(model::default_page())},
                                          {"profile", json::Value()},
                                          {"profile_id", json::Value("")},
                                          {"tokens", json::Value(json::Object{})}});
  EXPECT_EQ(schema::canonical_json(model::layout_style_object(d, "nowhere")), schema::canonical_json(expected));
  EXPECT_EQ(schema::canonical_json(model::layout_font_object(d, "nowhere")),
            R"({"font_basis":null,"music_font_theme":null})");
  const auto unknown = model::layout_identity_of(d, "nowhere");
  EXPECT_EQ(unknown.style_digest, schema::canonical_sha256(expected));
  EXPECT_EQ(unknown.engine, "0.1.0");

  // A profile with the empty id is found even without a layout.
  d.profiles[0].id = "";
  EXPECT_FALSE(model::layout_style_object(d, "nowhere").get("profile")->is_null());
}

TEST(LayoutFingerprint, EventsOfTheLayoutInIdOrder) {
  const model::Document d = duo();
  EXPECT_EQ(model::layout_fingerprint(d, "nowhere"), "");
  const std::string part = model::layout_fingerprint(d, "layout_cl");
  // Stored fingerprints are compared across versions: the text must not move.
  EXPECT_EQ(schema::sha256_hex(part), "3005175b895e3fef087e1bb4343759da9ca27e264309f397037e32992d6bd911");
  EXPECT_EQ(part.find("\"f1\""), std::string::npos);
  const auto c1 = part.find("\"id\":\"c1\"");
  const auto c10 = part.find("\"id\":\"c10\"");
  const auto c2 = part.find("\"id\":\"c2\"");
  ASSERT_NE(c1, std::string::npos);
  EXPECT_LT(c1, c10);
  EXPECT_LT(c10, c2);
  EXPECT_EQ(part.find("timing_tracks"), std::string::npos);
  EXPECT_EQ(part.find("time_signatures"), std::string::npos);
  EXPECT_NE(model::layout_fingerprint(d, "layout_score").find("\"f1\""), std::string::npos);
}

TEST(LayoutFingerprint, WhatChangesIt) {
  const model::Document base = duo();
  const std::string before = model::layout_fingerprint(base, "layout_cl");
  struct Case {
    std::string name;
    std::function<void(model::Document&)> change;
    bool moves;
  };
  const Case cases[] = {
      {"event outside the layout", [](model::Document& d) { d.event_mut("f1")->pitches[0].step = "G"; }, false},
      {"event inside the layout", [](model::Document& d) { d.event_mut("c1")->pitches[0].step = "G"; }, true},
      {"a dynamic anywhere",
       [](model::Document& d) { d.dynamics.push_back(model::DynamicMark{"dyn1", "p", "f1"}); }, true},
      {"time signatures without timing tracks",
       [](model::Document& d) {
         model::TimeSig ts;
         ts.measure_id = "m1";
         ts.numerator = 2;
         ts.denominator = 2;
         d.time_signatures.push_back(ts);
       },
       false},
      {"concert pitch in the layout",
       [](model::Document& d) { d.concert_pitch_layouts.push_back("layout_cl"); }, true},
      {"a timing track", [](model::Document& d) { d.timing_tracks.push_back(model::TimingTrack{"tt", {"s_cl"}, {"m1"}}); },
       true},
      {"a projection onto the layout",
       [](model::Document& d) {
         model::Projection p;
         p.id = "pr";
         p.assignment_id = "a_fl";
         p.layout_id = "layout_cl";
         d.projections.push_back(p);
       },
       true},
  };
  for (const Case& c : cases) {
    model::Document d = base;
    c.change(d);
    EXPECT_EQ(model::layout_fingerprint(d, "layout_cl") != before, c.moves) << c.name;
  }
  model::Document with_projection = base;
  with_projection.projections.push_back(model::Projection{"pr", "", "", "a_fl", {}, "", "layout_cl"});
  EXPECT_NE(model::layout_fingerprint(with_projection, "layout_cl").find("\"f1\""), std::string::npos);
}

}  // namespace
