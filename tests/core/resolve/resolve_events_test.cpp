// Placement, order, displayed pitches, stem overrides and reuse of the
// resolved events of a layout, and their independence of the thread count.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "model/document.h"
#include "model/measure_clock.h"
#include "resolve/resolved_events.h"
#include "score_fixture.h"

namespace {

using namespace resolve_fixture;

std::vector<std::string> ids_of(const resolve::ResolvedEvents& r) {
  std::vector<std::string> out;
  for (const auto& e : r.events) out.emplace_back(e.event_id);
  return out;
}

const model::Event& event_named(const model::Document& d, std::string_view id) { return *d.event(id); }

TEST(ResolveEvents, UnknownLayoutGivesAnEmptyResultAndDropsReuse) {
  const auto d = duo({note("e1", "m1", "v1")});
  const auto earlier = resolve::resolve_events(d, "layout_score");
  ASSERT_EQ(earlier.events.size(), 1u);
  const auto r = resolve::resolve_events_reusing(d, "no_such_layout", earlier.reuse());
  EXPECT_TRUE(r.events.empty());
  EXPECT_TRUE(r.index.empty());
  ASSERT_NE(r.entries, nullptr);
  EXPECT_TRUE(r.entries->empty());
  EXPECT_NE(r.entries, earlier.entries);
}

TEST(ResolveEvents, LeavesOutEventsItCannotPlace) {
  struct Case {
    const char* what;
    model::Event event;
  };
  const std::vector<Case> cases = {
      {"voice missing", note("e", "m1", "v_none")},
      {"staff not in the layout", note("e", "m1", "v1")},
      {"measure missing", note("e", "m_none", "v2")},
  };
  for (const auto& c : cases) {
    const auto d = duo({c.event, note("kept", "m1", "v2")});
    const auto r = resolve::resolve_events(d, "part_cl");
    EXPECT_EQ(ids_of(r), std::vector<std::string>{"kept"}) << c.what;
    EXPECT_EQ(r.entries->size(), 1u) << c.what;
  }
}

TEST(ResolveEvents, CrossStaffNoteIsDrawnOnItsTargetStaff) {
  auto d = duo({note("x", "m1", "v1")});
  d.cross_staff.push_back(model::CrossStaffNote{"x", "s2"});
  d.cross_staff.push_back(model::CrossStaffNote{"x", "s1"});  // a later record for the same note is ignored
  const auto r = resolve::resolve_events(d, "part_cl");
  ASSERT_EQ(r.events.size(), 1u);
  EXPECT_EQ(r.events[0].staff_id, "s2");
  EXPECT_EQ(r.events[0].assignment_id, "a2");
  EXPECT_EQ(r.entries->at(0).staff_position, 0u);
  EXPECT_EQ(r.entries->at(0).voice_position, 0u);
}

TEST(ResolveEvents, OrdersByBarOffsetStaffVoiceThenId) {
  const auto d = duo({
      note("late_bar", "m2", "v1"),                 // bar order 2, stored first
      note("staff2", "m1", "v2", {1, 4}),           // same time as staff1: staff order
      note("e9", "m1", "v1", {1, 2}),               // same voice and time: id bytes, "e10" < "e9"
      note("e10", "m1", "v1", {1, 2}),
      note("second_voice", "m1", "v1b", {1, 4}),    // same staff and time as staff1: voice order
      note("staff1", "m1", "v1", {1, 4}),
      note("e1", "m1", "v1", {1, 2}),               // a shorter id before a longer one with its start
      note("first", "m1", "v2", {0, 1}),
  });
  const auto r = resolve::resolve_events(d, "layout_score");
  EXPECT_EQ(ids_of(r), (std::vector<std::string>{"first", "staff1", "second_voice", "staff2", "e1", "e10", "e9",
                                                  "late_bar"}));
  for (std::size_t i = 0; i < r.events.size(); ++i) {
    const auto& entry = r.entries->at(i);
    EXPECT_EQ(r.events[i].event_id, (*d.events)[entry.event_position]->id);
    EXPECT_EQ(r.events[i].measure_order, entry.measure_order);
    EXPECT_EQ(r.index.at(resolve::identity_of(*(*d.events)[entry.event_position])), i);
  }
  EXPECT_EQ(r.events.back().measure_order, 2);
}

TEST(ResolveEvents, SharesUnchangedPitchesAndOwnsTransposedOnes) {
  auto quarter_sharp = note("fl", "m1", "v1");
  quarter_sharp.pitches = {p("C", 5, {2, 4})};  // transposing by nothing gives 1/2: the same alteration
  const auto d = duo({quarter_sharp, note("cl", "m1", "v2")});
  const auto r = resolve::resolve_events(d, "concert");
  ASSERT_EQ(ids_of(r), (std::vector<std::string>{"fl", "cl"}));

  const auto& flute = r.events[0];
  EXPECT_TRUE(flute.display_pitches.borrowed());
  EXPECT_EQ(flute.display_pitches.view().data(), event_named(d, "fl").pitches.data());

  const auto& clarinet = r.events[1];
  EXPECT_FALSE(clarinet.display_pitches.borrowed());
  ASSERT_EQ(clarinet.display_pitches.view().size(), 1u);
  EXPECT_EQ(clarinet.display_pitches.view()[0], p("B", 4, {-1, 1}));
  EXPECT_EQ(clarinet.written_pitches.data(), event_named(d, "cl").pitches.data());
  EXPECT_EQ(clarinet.duration, (Rational{1, 4}));
}

TEST(ResolveEvents, LayoutStemOverridesStandAboveTheScoreLayouts) {
  auto d = duo({note("turned", "m1", "v2"), note("score_only", "m1", "v2", {1, 4}), note("plain", "m1", "v2", {1, 2})});
  d.overrides.push_back(stem("part_cl", "turned", "down"));
  d.overrides.push_back(stem("layout_score", "turned", "up"));
  d.overrides.push_back(stem("layout_score", "score_only", "above"));
  d.overrides.push_back(stem("part_cl", "plain", "sideways"));  // not a direction: ignored
  const auto part = resolve::resolve_events(d, "part_cl");
  ASSERT_EQ(ids_of(part), (std::vector<std::string>{"turned", "score_only", "plain"}));
  EXPECT_EQ(part.events[0].stem_down, true);
  EXPECT_EQ(part.events[1].stem_down, false);
  EXPECT_EQ(part.events[2].stem_down, std::nullopt);
  EXPECT_EQ(resolve::resolve_events(d, "layout_score").events[0].stem_down, false);
}

TEST(ResolveEvents, DisplayPitchesOfEventsOutsideTheResultAreComputed) {
  const auto d = duo({note("fl", "m1", "v1"), note("cl", "m1", "v2")});
  const auto r = resolve::resolve_events(d, "part_cl");  // the flute is not in the part
  ASSERT_EQ(ids_of(r), std::vector<std::string>{"cl"});
  const auto inside = r.display_pitches_of(event_named(d, "cl"));
  EXPECT_TRUE(inside.borrowed());
  EXPECT_EQ(inside.view().data(), r.events[0].display_pitches.view().data());

  const model::Event stranger = note("stranger", "m1", "v1");
  const auto outside = r.display_pitches_of(stranger);
  EXPECT_FALSE(outside.borrowed());
  EXPECT_EQ(std::vector<pitch::Pitch>(outside.view().begin(), outside.view().end()), stranger.pitches);
}

TEST(ResolveEvents, ReuseKeepsTheOrderAndPatchesTheEditedEvent) {
  const auto before = duo({note("b", "m1", "v2", {1, 4}), note("a", "m1", "v1"), note("c", "m2", "v2")});
  const auto earlier = resolve::resolve_events(before, "layout_score");

  auto after = before;  // shares every event record until one is edited
  auto& edited = model::entries_mut(after.events)[1].write();
  edited.pitches = {p("D", 5)};
  const auto old_identity = resolve::identity_of(*(*before.events)[1]);
  const auto new_identity = resolve::identity_of(*(*after.events)[1]);
  ASSERT_NE(old_identity, new_identity);

  const auto r = resolve::resolve_events_reusing(after, "layout_score", earlier.reuse());
  EXPECT_EQ(r.entries, earlier.entries);  // taken over, not re-sorted
  EXPECT_EQ(ids_of(r), ids_of(earlier));
  EXPECT_EQ(ids_of(r), (std::vector<std::string>{"a", "b", "c"}));
  EXPECT_EQ(r.events[0].written_pitches[0], p("D", 5));
  EXPECT_EQ(r.index.size(), 3u);
  EXPECT_EQ(r.index.at(new_identity), 0u);
  EXPECT_FALSE(r.index.contains(old_identity));
  EXPECT_EQ(r.index, resolve::resolve_events(after, "layout_score").index);
}

TEST(ResolveEvents, ReuseThatNoLongerFitsFallsBackToAFullResolve) {
  const auto before = duo({note("a", "m1", "v1"), note("b", "m1", "v2")});
  const auto earlier = resolve::resolve_events(before, "layout_score");
  struct Case {
    const char* what;
    model::Document now;
    std::vector<std::string> ids;
  };
  auto one_staff = duo({note("a", "m1", "v1"), note("b", "m1", "v1")});
  one_staff.staffs.pop_back();
  const std::vector<Case> cases = {
      {"an event position past the events", duo({note("b", "m1", "v2")}), {"b"}},
      {"a staff position past the layout's staves", one_staff, {"a", "b"}},
  };
  for (const auto& c : cases) {
    const auto r = resolve::resolve_events_reusing(c.now, "layout_score", earlier.reuse());
    EXPECT_NE(r.entries, earlier.entries) << c.what;
    EXPECT_EQ(ids_of(r), c.ids) << c.what;
    EXPECT_EQ(r.index.size(), c.ids.size()) << c.what;
  }
  const auto fresh = resolve::resolve_events_reusing(before, "layout_score", resolve::ResolveReuse{});
  EXPECT_EQ(ids_of(fresh), (std::vector<std::string>{"a", "b"}));
}

TEST(ResolveEvents, OneThreadAndEightThreadsGiveTheSameResult) {
  const auto d = crowded_score();
  ASSERT_GE(d.events->size(), 16384u);
  ThreadCountSwitch threads;
  const auto clock = model::measure_clock_scope(d);
  threads.set(1);
  const auto serial = resolve::resolve_events(d, "concert");
  threads.set(8);
  const auto parallel = resolve::resolve_events(d, "concert");

  ASSERT_EQ(serial.events.size(), d.events->size());
  EXPECT_EQ(*serial.entries, *parallel.entries);
  EXPECT_EQ(serial.index, parallel.index);
  ASSERT_EQ(serial.events.size(), parallel.events.size());
  for (std::size_t i = 0; i < serial.events.size(); ++i) {
    const auto& a = serial.events[i];
    const auto& b = parallel.events[i];
    ASSERT_EQ(a.event_id, b.event_id) << i;
    EXPECT_EQ(a.staff_id, b.staff_id);
    EXPECT_EQ(a.stem_down, b.stem_down);
    EXPECT_EQ(a.display_pitches.borrowed(), b.display_pitches.borrowed());
    EXPECT_TRUE(std::ranges::equal(a.display_pitches.view(), b.display_pitches.view()));
  }
  EXPECT_TRUE(std::ranges::is_sorted(*serial.entries, [&](const auto& x, const auto& y) {
    return x.measure_order != y.measure_order ? x.measure_order < y.measure_order : x.offset < y.offset;
  }));
}

}  // namespace
