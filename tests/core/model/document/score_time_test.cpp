// Score time with and without timing tracks, and the measure clock that
// caches it: every answer with a clock equals the answer without one.

#include <gtest/gtest.h>

#include <thread>

#include "fixture.h"
#include "model/measure_clock.h"
#include "model/score_time.h"

namespace {

using document_fixture::note;
using document_fixture::small_score;
using model::Document;
using rational::Rational;

std::optional<Rational> R(int n, int d) { return Rational::make(n, d); }

model::Measure bar(std::string id, std::int64_t order, Rational duration) {
  model::Measure m;
  m.id = std::move(id);
  m.order = order;
  m.duration = duration;
  return m;
}

// Measures out of table order, two sharing an order value, a 3/4 bar.
Document shuffled_bars() {
  Document d = small_score();
  d.measures = {bar("m3", 30, {1, 1}), bar("m1", 10, {3, 4}), bar("m2a", 20, {1, 1}), bar("m2b", 20, {1, 2})};
  return d;
}

// Each question asked with and without an installed clock.
template <class F>
void both_ways(const Document& d, F&& check) {
  check("no clock");
  auto scope = model::measure_clock_scope(d);
  check("clock");
}

TEST(ScoreTime, MeasureStartsFollowOrderNotTablePosition) {
  const Document d = shuffled_bars();
  both_ways(d, [&](const char* how) {
    EXPECT_EQ(model::time_at(d, "m1", {0, 1}), R(0, 1)) << how;
    EXPECT_EQ(model::time_at(d, "m2a", {0, 1}), R(3, 4)) << how;
    EXPECT_EQ(model::time_at(d, "m2b", {1, 4}), R(1, 1)) << how;  // shares m2a's start
    EXPECT_EQ(model::time_at(d, "m3", {0, 1}), R(9, 4)) << how;
    EXPECT_EQ(model::time_at(d, "m3", {5, 1}), R(29, 4)) << how;  // beyond the bar: added as is
    EXPECT_EQ(model::time_at(d, "nope", {0, 1}), std::nullopt) << how;
    EXPECT_EQ(model::display_bar_number(d, "m1"), 1u) << how;
    EXPECT_EQ(model::display_bar_number(d, "m2b"), 3u) << how;
    EXPECT_EQ(model::display_bar_number(d, "m3"), 4u) << how;
    EXPECT_EQ(model::score_duration(d), R(13, 4)) << how;
  });
  EXPECT_EQ(model::next_measure(d, "m1")->id, "m2a");
  EXPECT_EQ(model::next_measure(d, "m3"), nullptr);
}

TEST(ScoreTime, AnchorsAtEventEdges) {
  Document d = small_score();
  model::Event grace = note("g", "m2", "v_rh", {1, 4});
  grace.duration = {0, 1};
  model::push(d.events, grace);
  both_ways(d, [&](const char* how) {
    EXPECT_EQ(model::anchor_time(d, {"e21", "start"}), R(5, 4)) << how;
    EXPECT_EQ(model::anchor_time(d, {"e21", "before"}), R(5, 4)) << how;
    EXPECT_EQ(model::anchor_time(d, {"e21", "end"}), R(3, 2)) << how;
    EXPECT_EQ(model::anchor_time(d, {"e21", "after"}), R(3, 2)) << how;
    EXPECT_EQ(model::anchor_time(d, {"g", "end"}), model::anchor_time(d, {"g", "start"})) << how;
    EXPECT_EQ(model::anchor_time(d, {"e21", "middle"}), std::nullopt) << how;
    EXPECT_EQ(model::anchor_time(d, {"missing", "start"}), std::nullopt) << how;
  });
}

TEST(ScoreTime, TimingTracksGiveEachTheirOwnSequence) {
  Document d = small_score();
  d.measures.push_back(bar("x1", 1, {3, 8}));
  d.measures.push_back(bar("x2", 2, {3, 8}));
  d.measures.push_back(bar("lonely", 9, {1, 1}));
  d.timing_tracks = {{"tA", {"s_rh"}, {"m1", "m2", "m3"}}, {"tB", {"s_lh"}, {"x1", "x2", "ghost"}}};
  both_ways(d, [&](const char* how) {
    EXPECT_EQ(model::time_at(d, "x2", {1, 8}), R(1, 2)) << how;
    EXPECT_EQ(model::time_at(d, "m3", {0, 1}), R(2, 1)) << how;
    EXPECT_EQ(model::time_at(d, "lonely", {0, 1}), std::nullopt) << how;  // on no track
    EXPECT_EQ(model::display_bar_number(d, "ghost"), 3u) << how;          // listed, not a measure
    EXPECT_FALSE(model::same_timing_track(d, "m1", "x1")) << how;
    EXPECT_TRUE(model::same_timing_track(d, "x1", "x2")) << how;
  });
  EXPECT_EQ(model::next_measure(d, "x1")->id, "x2");
  EXPECT_EQ(model::score_duration(d), std::nullopt);  // "ghost" is no measure
  d.timing_tracks[1].measure_ids.pop_back();
  EXPECT_EQ(model::score_duration(d), R(3, 1));
  EXPECT_EQ(model::measures_for_staff(d, "s_lh").size(), 2u);
  d.timing_tracks[1].measure_ids.clear();
  EXPECT_EQ(model::score_duration(d), std::nullopt);
}

TEST(ScoreTime, OverflowingStartFallsBackToTheScan) {
  Document d = small_score();
  d.measures = {bar("big", 1, {INT32_MAX, 1}), bar("next", 2, {1, 1}), bar("last", 3, {1, 1})};
  const auto without = model::time_at(d, "next", {-1, 1});
  auto scope = model::measure_clock_scope(d);
  EXPECT_EQ(model::time_at(d, "next", {-1, 1}), without);
  EXPECT_EQ(without, R(INT32_MAX - 1, 1));
  EXPECT_EQ(model::time_at(d, "last", {0, 1}), std::nullopt);
}

TEST(ScoreTime, TimeSignatureInForce) {
  Document d = small_score();
  d.time_signatures = {};
  model::TimeSig three;
  three.measure_id = "m2";
  three.numerator = 3;
  three.denominator = 4;
  d.time_signatures.push_back(three);
  EXPECT_EQ(model::time_sig_at(d, "m1"), std::nullopt);
  EXPECT_EQ(model::time_sig_at(d, "m3")->numerator, 3);
  model::TimeSig five = three;
  five.numerator = 5;
  d.time_signatures.push_back(five);
  EXPECT_EQ(model::time_sig_at(d, "m2")->numerator, 5);  // the later record wins
}

TEST(ScoreTime, SmallLookups) {
  Document d = small_score();
  d.movements = {{"mv_b", 2, "B", "g", {}}, {"mv_a", 2, "A", "g", {}}, {"mv_0", 1, "Z", "g", {}}};
  EXPECT_EQ(model::movement_ids(d), (std::vector<std::string>{"mv_0", "mv_a", "mv_b"}));
  model::Event g = note("g", "m1", "v_rh", {0, 1});
  g.flags = {"grace"};
  EXPECT_EQ(model::Event::score_duration(g), (Rational{0, 1}));
  d.authored_exceptions.push_back({"x", "tuplet", {"e10", "e11", "e12"}, 3, 2, true});
  EXPECT_TRUE(model::is_authored_tuplet(d, {{"e10", "e11", "e12"}, 3, 2}));
  EXPECT_FALSE(model::is_authored_tuplet(d, {{"e10", "e11"}, 3, 2}));
  d.irregular_measure_ids = {"m2"};
  EXPECT_TRUE(model::is_irregular_measure(d, "m2"));
  EXPECT_FALSE(model::is_deliberately_irregular(d, "m2"));
}

TEST(MeasureClock, ClocksMatchTheirOwnDocumentAndNest) {
  Document a = small_score();
  Document b = a;
  b.measures[0].duration = {1, 2};
  auto outer = model::measure_clock_scope(a);
  EXPECT_FALSE(model::shared_measure_clock(b).has_value());  // a copy never uses its original's clock
  {
    auto inner = model::measure_clock_scope(b);
    EXPECT_EQ(model::time_at(a, "m2", {0, 1}), R(1, 1));
    EXPECT_EQ(model::time_at(b, "m2", {0, 1}), R(1, 2));
  }
  EXPECT_TRUE(model::shared_measure_clock(a).has_value());
  EXPECT_FALSE(model::shared_measure_clock(b).has_value());
  // A clock is never refreshed.
  a.measures[0].duration = {1, 8};
  EXPECT_EQ(model::time_at(a, "m2", {0, 1}), R(1, 1));
}

TEST(MeasureClock, WorkersAdoptTheCallersClock) {
  Document d = small_score();
  auto scope = model::measure_clock_scope(d);
  auto clock = model::shared_measure_clock(d);
  ASSERT_TRUE(clock);
  d.measures[0].duration = {1, 2};  // the clock keeps the old answer
  std::optional<Rational> on_worker;
  std::thread worker([&] {
    auto adopted = model::adopt_measure_clock(d, clock);
    on_worker = model::time_at(d, "m3", {0, 1});
  });
  worker.join();
  EXPECT_EQ(on_worker, R(2, 1));
  EXPECT_EQ(model::time_at(d, "m3", {0, 1}), R(2, 1));
}

}  // namespace
