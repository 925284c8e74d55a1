#include "model/pass_override_lookups.h"

#include <gtest/gtest.h>

#include "fixture.h"

namespace {

using namespace lookups_fixture;
using model::Document;
using model::PassOverride;
namespace effect = model::pass_effect;

// The duo with bars m5..m8 added: m4..m7 are bars 5 to 8 (the pickup is bar 1),
// and a passage alternative over m5 and m6.
Document repeated_duo() {
  Document d = wind_duo();
  for (int bar = 5; bar <= 8; ++bar) d.measures.push_back(model::Measure{"m" + std::to_string(bar), bar, r(1)});
  d.passage_alternatives.push_back(json::Object{
      {"id", "alt1"}, {"name", "Ossia"}, {"measure_ids", json::Array{json::Value("m5"), json::Value("m6")}}});
  d.passage_alternatives.push_back(json::Object{{"id", "alt_nameless"}, {"measure_ids", json::Array{}}});
  return d;
}

PassOverride over(std::string id, std::string part, std::string from, std::string to, std::vector<std::uint32_t> passes,
                  model::PassEffect e = effect::Tacet{}) {
  return PassOverride{std::move(id), std::move(part), std::move(from), std::move(to), std::move(passes), std::move(e)};
}

TEST(PassOverrides, ValidationReportsTheFirstBrokenRule) {
  struct Case {
    std::vector<PassOverride> overrides;
    const char* message;  // empty: valid
  };
  const Case cases[] = {
      {{over("o1", "a_cl", "m2", "m2", {1})}, ""},
      {{over("o1", "a_cl", "m1", "m3", {2, 1}, effect::Dynamic{"mf"}), over("o2", "a_fl", "m1", "m1", {3}, effect::Dynamic{" sfpp "})}, ""},
      {{over("o1", "a_cl", "m5", "m6", {1}, effect::Variant{"alt1"})}, ""},
      {{over("o1", "a_cl", "m1", "m2", {1}), over("o1", "a_cl", "m1", "m2", {2})}, "invalid or duplicate pass override o1"},
      {{over("", "a_cl", "m1", "m2", {1})}, "invalid or duplicate pass override "},
      {{over("o1", "a_x", "m1", "m2", {1})}, "pass override o1 names missing part a_x"},
      {{over("o1", "a_cl", "m3", "m1", {1})}, "pass override o1 names bars m3..m1 out of order or missing"},
      {{over("o1", "a_cl", "m1", "m_x", {1})}, "pass override o1 names bars m1..m_x out of order or missing"},
      {{over("o1", "a_cl", "m1", "m2", {})}, "pass override o1 needs distinct passes from 1"},
      {{over("o1", "a_cl", "m1", "m2", {0})}, "pass override o1 needs distinct passes from 1"},
      {{over("o1", "a_cl", "m1", "m2", {2, 3, 2})}, "pass override o1 needs distinct passes from 1"},
      {{over("o1", "a_cl", "m1", "m2", {1}, effect::Dynamic{"loud"})}, "pass override o1 names unknown dynamic loud"},
      {{over("o1", "a_cl", "m1", "m2", {1}, effect::Dynamic{"sfz"})}, "pass override o1 names unknown dynamic sfz"},
      {{over("o1", "a_cl", "m1", "m2", {1}, effect::Variant{"alt9"})}, "pass override o1 names missing alternative alt9"},
  };
  for (const auto& c : cases) {
    Document d = repeated_duo();
    d.pass_overrides = c.overrides;
    const auto result = model::validate_pass_overrides(d);
    if (std::string_view(c.message).empty()) {
      EXPECT_TRUE(result.has_value()) << result.error();
    } else {
      ASSERT_FALSE(result.has_value()) << c.message;
      EXPECT_EQ(result.error(), c.message);
    }
  }
}

TEST(PassOverrides, EffectInForceIsTheLatestCoveringOverride) {
  Document d = repeated_duo();
  d.pass_overrides = {
      over("tacet", "a_cl", "m1", "m6", {1, 2}),
      over("loud", "a_cl", "m2", "m3", {2}, effect::Dynamic{"ff"}),
      over("ossia", "a_cl", "m4", "m6", {2}, effect::Variant{"alt1"}),
  };
  const auto found = [&](const char* measure, std::uint32_t pass) -> std::string {
    const PassOverride* o = model::pass_effect_at(d, "a_cl", measure, pass);
    return o ? o->id : "<none>";
  };
  with_and_without_clock(d, [&] {
    EXPECT_EQ(found("m1", 2), "tacet");
    EXPECT_EQ(found("m2", 2), "loud");
    EXPECT_EQ(found("m2", 1), "tacet");
    EXPECT_EQ(found("m5", 2), "ossia");
    EXPECT_EQ(found("m4", 2), "<none>");  // the alternative does not cover m4: the tacet is not consulted
    EXPECT_EQ(found("m7", 1), "<none>");
    EXPECT_EQ(found("m1", 3), "<none>");
    EXPECT_EQ(found("m_x", 1), "<none>");
    EXPECT_EQ(model::pass_effect_at(d, "a_fl", "m1", 1), nullptr);
  });
}

TEST(PassOverrides, SummariesNameEffectPassesAndBars) {
  Document d = repeated_duo();
  const std::pair<PassOverride, const char*> cases[] = {
      {over("o", "a_cl", "m4", "m7", {2}), "Silent on pass 2, bars 5-8"},
      {over("o", "a_cl", "m4", "m4", {2}), "Silent on pass 2, bar 5"},
      {over("o", "a_cl", "m4", "gone", {2}), "Silent on pass 2, bars 5-gone"},
      {over("o", "a_cl", "gone", "gone", {1}), "Silent on pass 1, bar gone"},
      {over("o", "a_cl", "m4", "m4", {1, 3}, effect::Dynamic{"mf"}), "Plays mf on passes 1, 3, bar 5"},
      {over("o", "a_cl", "m5", "m6", {2}, effect::Variant{"alt1"}), "Plays Ossia on pass 2, bars 6-7"},
      {over("o", "a_cl", "m5", "m6", {2}, effect::Variant{"alt9"}), "Plays alt9 on pass 2, bars 6-7"},
      {over("o", "a_cl", "m5", "m6", {}, effect::Variant{"alt_nameless"}), "Plays alt_nameless on passes , bars 6-7"},
  };
  with_and_without_clock(d, [&] {
    for (const auto& [o, text] : cases) EXPECT_EQ(model::summary(o, d), text);
  });
}

TEST(PassOverrides, RowsCarryThePartNameAndSummary) {
  const Document d = repeated_duo();
  const json::Value expected = json::Object{
      {"assignment_id", "a_cl"},
      {"effect", json::Object{{"kind", "dynamic"}, {"level", "p"}}},
      {"end_measure_id", "m7"},
      {"id", "o1"},
      {"part", "Clarinet in B-flat"},
      {"passes", json::Array{json::Value(1), json::Value(2)}},
      {"playback_only", true},
      {"start_measure_id", "m4"},
      {"summary", "Plays p on passes 1, 2, bars 5-8"},
  };
  EXPECT_EQ(model::row(over("o1", "a_cl", "m4", "m7", {1, 2}, effect::Dynamic{"p"}), d), expected);
  const json::Value orphan = model::row(over("o2", "a_x", "m4", "m4", {1}), d);
  EXPECT_EQ(*orphan.get("part"), json::Value(""));
  EXPECT_EQ(*orphan.get("effect"), json::Value(json::Object{{"kind", "tacet"}}));
}

TEST(PassOverrides, SelectionSummariesAreDistinctInFirstOrder) {
  Document d = repeated_duo();
  EXPECT_TRUE(model::playback_only_summaries(d, std::vector<std::string>{"cl_1_0"}).empty());
  d.pass_overrides = {
      over("late", "a_cl", "m2", "m4", {3}),
      over("early", "a_cl", "m1", "m2", {1}, effect::Dynamic{"pp"}),
      over("flute", "a_fl", "m1", "m4", {1}),
      over("twin", "a_cl", "m1", "m2", {1}, effect::Dynamic{"pp"}),  // same text as "early"
  };
  const std::vector<std::string> selection = {"cl_2_0", "cl_2_1", "unknown", "cl_1_0", "cl_4_0"};
  const std::vector<std::string> expected = {"Silent on pass 3, bars 3-5", "Plays pp on pass 1, bars 2-3"};
  with_and_without_clock(d, [&] { EXPECT_EQ(model::playback_only_summaries(d, selection), expected); });
}

}  // namespace
