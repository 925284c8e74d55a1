// Time lines with and without timing tracks, event positions on them and
// the faults' text form.

#include <climits>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "paste/timeline.h"

namespace {

using paste::PasteFault;
using rational::Rational;

model::Measure measure(std::string id, std::int64_t order, Rational duration = {1, 1}) {
  return model::Measure{std::move(id), order, duration};
}

model::Event event(std::string id, std::string measure_id, Rational offset, Rational duration) {
  model::Event e;
  e.id = std::move(id);
  e.measure_id = std::move(measure_id);
  e.voice_id = "v1";
  e.offset = offset;
  e.duration = duration;
  e.kind = "note";
  return e;
}

std::vector<std::string> ids(const paste::Timeline& line) {
  std::vector<std::string> out;
  for (const auto& entry : line) out.push_back(entry.measure_id);
  return out;
}

TEST(PasteFaultText, UnitPayloadAndNamedFieldForms) {
  EXPECT_EQ(paste::debug_text({PasteFault::Kind::EmptySelection, {}}), "EmptySelection");
  EXPECT_EQ(paste::debug_text(paste::arithmetic()), "Arithmetic");
  EXPECT_EQ(paste::debug_text(paste::missing_target("measure m12")), "MissingTarget(\"measure m12\")");
  EXPECT_EQ(paste::debug_text({PasteFault::Kind::FragmentDoesNotFit, "e40"}), "FragmentDoesNotFit { existing: \"e40\" }");
  EXPECT_EQ(paste::debug_text({PasteFault::Kind::IndependentTimingTrack, {}}), "IndependentTimingTrack");
  EXPECT_EQ(paste::debug_text(paste::invalid("say \"hi\"\\ it's\n\t")),
            "InvalidFragment(\"say \\\"hi\\\"\\\\ it's\\n\\t\")");
  EXPECT_EQ(paste::debug_text(paste::invalid(std::string("a\0b\x1b", 4))), "InvalidFragment(\"a\\0b\\u{1b}\")");
}

TEST(TimelineForMeasure, WithoutTimingTracksAllMeasuresByOrderTiesInTableOrder) {
  model::Document doc;
  doc.measures = {measure("c", 3), measure("a", 1, {3, 4}), measure("b2", 2), measure("b1", 2, {1, 2})};
  auto line = paste::timeline_for_measure(doc, "a");
  ASSERT_TRUE(line) << line.error();
  EXPECT_EQ(ids(*line), (std::vector<std::string>{"a", "b2", "b1", "c"}));
  EXPECT_EQ(line->at(0).start, (Rational{0, 1}));
  EXPECT_EQ(line->at(1).start, (Rational{3, 4}));
  EXPECT_EQ(line->at(2).start, (Rational{7, 4}));
  EXPECT_EQ(line->at(3).start, (Rational{9, 4}));
  EXPECT_EQ(line->at(2).duration, (Rational{1, 2}));
  // The measure id is not consulted: even an unknown one gives the same line.
  auto other = paste::timeline_for_measure(doc, "nowhere");
  ASSERT_TRUE(other);
  EXPECT_EQ(*other, *line);
}

TEST(TimelineForMeasure, WithTimingTracksTheTrackOfTheMeasureInItsOrder) {
  model::Document doc;
  doc.measures = {measure("m1", 1), measure("m2", 2), measure("x1", 1, {3, 8}), measure("x2", 2, {3, 8})};
  doc.timing_tracks = {model::TimingTrack{"t1", {"s1"}, {"m1", "m2"}},
                       model::TimingTrack{"t2", {"s2"}, {"x2", "x1"}}};
  auto line = paste::timeline_for_measure(doc, "x1");
  ASSERT_TRUE(line) << line.error();
  EXPECT_EQ(ids(*line), (std::vector<std::string>{"x2", "x1"}));
  EXPECT_EQ(line->at(1).start, (Rational{3, 8}));

  auto missing = paste::timeline_for_measure(doc, "m9");
  ASSERT_FALSE(missing);
  EXPECT_EQ(paste::debug_text(missing.error()), "MissingTarget(\"measure m9\")");

  doc.timing_tracks[1].measure_ids.push_back("ghost");
  auto unknown = paste::timeline_for_measure(doc, "x1");
  ASSERT_FALSE(unknown);
  EXPECT_EQ(paste::debug_text(unknown.error()), "MissingTarget(\"measure ghost\")");
}

TEST(TimelineForMeasure, EveryBarMustHaveAPositiveDurationAndTheTotalMustFit) {
  struct Case {
    const char* name;
    Rational second;
    Rational third;
    const char* fault;
  };
  const Case cases[] = {
      {"zero bar", {0, 1}, {1, 1}, "InvalidFragment(\"invalid measure duration m2\")"},
      {"negative bar", {-1, 4}, {1, 1}, "InvalidFragment(\"invalid measure duration m2\")"},
      {"zero denominator", {1, 0}, {1, 1}, "InvalidFragment(\"invalid measure duration m2\")"},
      {"later bar is bad too", {1, 1}, {0, 1}, "InvalidFragment(\"invalid measure duration m3\")"},
      // The last bar's start fits; the end of the line does not.
      {"total overflows", {1, 1}, {INT32_MAX - 1, 1}, "Arithmetic"},
  };
  for (const auto& c : cases) {
    model::Document doc;
    doc.measures = {measure("m1", 1), measure("m2", 2, c.second), measure("m3", 3, c.third)};
    auto line = paste::timeline_for_measure(doc, "m1");
    ASSERT_FALSE(line) << c.name;
    EXPECT_EQ(paste::debug_text(line.error()), c.fault) << c.name;
  }
}

TEST(Absolute, PositionsAndFaultsAgreeThroughTheLookup) {
  const paste::Timeline line = {
      {"m1", {0, 1}, {1, 1}},
      {"m2", {1, 1}, {1, 1}},
      {"far", {INT32_MAX, 1}, {1, 1}},
  };
  const auto lookup = paste::grid_lookup(line);
  struct Case {
    const char* name;
    model::Event event;
    bool grace;
    const char* answer;  // a time "n/d" or the fault's text
  };
  const Case cases[] = {
      {"start of score", event("e", "m1", {0, 1}, {1, 4}), false, "0/1"},
      {"second bar", event("e", "m2", {1, 4}, {1, 4}), false, "5/4"},
      {"ends on the barline", event("e", "m1", {3, 4}, {1, 4}), false, "3/4"},
      {"runs past the barline", event("e", "m1", {3, 4}, {1, 2}), false, "InvalidFragment(\"event e exceeds its measure\")"},
      {"grace at the very end", event("g", "m2", {1, 1}, {1, 8}), true, "2/1"},
      {"grace past the end", event("g", "m2", {5, 4}, {1, 8}), true, "InvalidFragment(\"event g exceeds its measure\")"},
      {"negative offset", event("e", "m1", {-1, 4}, {1, 4}), false, "InvalidFragment(\"invalid event timing e\")"},
      {"offset denominator 0", event("e", "m1", {1, 0}, {1, 4}), false, "InvalidFragment(\"invalid event timing e\")"},
      {"zero duration", event("e", "m1", {0, 1}, {0, 1}), false, "InvalidFragment(\"invalid event timing e\")"},
      {"duration denominator 0", event("e", "m1", {0, 1}, {1, 0}), false, "InvalidFragment(\"invalid event timing e\")"},
      {"grace of zero duration", event("g", "m1", {0, 1}, {0, 1}), true, "InvalidFragment(\"invalid event timing g\")"},
      {"measure off the line", event("e", "m7", {0, 1}, {1, 4}), false, "MissingTarget(\"measure m7\")"},
      {"start overflows", event("e", "far", {1, 2}, {1, 2}), false, "Arithmetic"},
      {"end overflows", event("e", "m1", {1, INT32_MAX}, {1, INT32_MAX - 1}), false, "Arithmetic"},
  };
  for (auto c : cases) {
    if (c.grace) c.event.flags.push_back("grace");
    auto text = [](const paste::Result<Rational>& r) {
      return r ? std::to_string(r->n) + "/" + std::to_string(r->d) : paste::debug_text(r.error());
    };
    EXPECT_EQ(text(paste::absolute(line, c.event)), c.answer) << c.name;
    EXPECT_EQ(text(paste::absolute_indexed(lookup, c.event)), c.answer) << c.name;
  }
}

TEST(Absolute, FirstEntryOfARepeatedMeasureWins) {
  const paste::Timeline line = {{"m1", {0, 1}, {1, 1}}, {"m1", {1, 1}, {1, 2}}};
  const auto e = event("e", "m1", {3, 4}, {1, 4});
  EXPECT_EQ(paste::absolute(line, e), (Rational{3, 4}));
  EXPECT_EQ(paste::absolute_indexed(paste::grid_lookup(line), e), (Rational{3, 4}));
}

}  // namespace
