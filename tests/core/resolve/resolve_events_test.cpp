// Placement, order, displayed pitches, stem overrides and reuse of the
// resolved events of a layout, and their independence of the thread count.

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "engraving/engrave_threads.h"
#include "model/document.h"
#include "model/measure_clock.h"
#include "model/style_store.h"
#include "resolve/resolved_events.h"

namespace {

using rational::Rational;

pitch::Pitch p(std::string step, int octave, int alter = 0) {
  return pitch::Pitch{std::move(step), octave, Rational{alter, 1}};
}

model::Event note(std::string id, std::string measure, std::string voice, Rational offset = {0, 1}) {
  model::Event e;
  e.id = std::move(id);
  e.measure_id = std::move(measure);
  e.voice_id = std::move(voice);
  e.offset = offset;
  e.duration = Rational{1, 4};
  e.kind = "note";
  e.pitches = {p("C", 5)};
  e.provenance = model::Provenance::user();
  return e;
}

model::LayoutOverride stem(std::string layout, std::string object, std::string direction) {
  return model::LayoutOverride{"o_" + layout + object, std::move(layout), std::move(object), "stem_direction",
                               json::Value(std::move(direction))};
}

// A flute (staff s1, voices v1 and v1b) and a clarinet in B-flat (staff s2,
// voice v2); bar m2 is stored before bar m1 but sorts after it. Layouts: the
// full score, the clarinet part and a concert-pitch view.
model::Document duo(std::vector<model::Event> events) {
  style_store::set_store_dir_for_test(std::filesystem::temp_directory_path() / "qm-resolve-no-store");
  model::Document d = model::Document::make("duo");
  d.assignments.push_back(model::Assignment{"a1", model::Instrument{"fl", "Flute", "Fl.", {0, 0}}, "p1"});
  d.assignments.push_back(model::Assignment{"a2", model::Instrument{"cl", "Clarinet", "Cl.", {-1, -2}}, "p2"});
  d.staffs.push_back(model::Staff{"s1", "a1", "treble"});
  d.staffs.push_back(model::Staff{"s2", "a2", "treble"});
  d.voices.push_back(model::Voice{"v1", "s1"});
  d.voices.push_back(model::Voice{"v1b", "s1"});
  d.voices.push_back(model::Voice{"v2", "s2"});
  d.measures.push_back(model::Measure{"m2", 2, {1, 1}});
  d.measures.push_back(model::Measure{"m1", 1, {1, 1}});
  model::Layout part;
  part.id = "part_cl";
  part.kind = "part";
  part.assignment_ids = {"a2"};
  d.layouts.push_back(part);
  model::Layout concert;
  concert.id = "concert";
  concert.kind = "score";
  d.layouts.push_back(concert);
  d.concert_pitch_layouts.push_back("concert");
  d.events = model::collect_events(std::move(events));
  return d;
}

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
  const auto d = duo({note("fl", "m1", "v1"), note("cl", "m1", "v2")});
  const auto r = resolve::resolve_events(d, "concert");
  ASSERT_EQ(ids_of(r), (std::vector<std::string>{"fl", "cl"}));

  const auto& flute = r.events[0];
  EXPECT_TRUE(flute.display_pitches.borrowed());
  EXPECT_EQ(flute.display_pitches.view().data(), event_named(d, "fl").pitches.data());

  const auto& clarinet = r.events[1];
  EXPECT_FALSE(clarinet.display_pitches.borrowed());
  ASSERT_EQ(clarinet.display_pitches.view().size(), 1u);
  EXPECT_EQ(clarinet.display_pitches.view()[0], p("B", 4, -1));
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
  const auto shrunk = duo({note("b", "m1", "v2")});
  const auto r = resolve::resolve_events_reusing(shrunk, "layout_score", earlier.reuse());
  EXPECT_NE(r.entries, earlier.entries);
  EXPECT_EQ(ids_of(r), std::vector<std::string>{"b"});
  EXPECT_EQ(r.index.size(), 1u);
}

// Restores the thread-count switch when a test ends.
class ThreadCountSwitch {
 public:
  ThreadCountSwitch() {
    if (const char* v = std::getenv(engraving::kEngraveThreadsVar)) saved_ = v;
  }
  ~ThreadCountSwitch() {
    if (saved_) setenv(engraving::kEngraveThreadsVar, saved_->c_str(), 1);
    else unsetenv(engraving::kEngraveThreadsVar);
  }
  void set(int threads) { setenv(engraving::kEngraveThreadsVar, std::to_string(threads).c_str(), 1); }

 private:
  std::optional<std::string> saved_;
};

// Enough events for every fan-out to use eight workers and for the sort to
// go through its chunks; stored in an order far from the layout's.
model::Document crowded_score() {
  std::vector<model::Event> events;
  for (int bar = 59; bar >= 0; --bar)
    for (int voice = 0; voice < 3; ++voice)
      for (int i = 0; i < 120; ++i) {
        const char* voices[] = {"v2", "v1b", "v1"};
        auto e = note(fmt::format("e{}_{}_{}", bar, voice, i), "b" + std::to_string(bar), voices[voice],
                      Rational{i % 40, 40});
        e.pitches = {p("C", 4 + i % 3, i % 2)};
        events.push_back(std::move(e));
      }
  auto d = duo(std::move(events));
  d.measures.clear();
  for (int bar = 0; bar < 60; ++bar) d.measures.push_back(model::Measure{"b" + std::to_string(bar), 60 - bar, {1, 1}});
  d.overrides.push_back(stem("concert", "e3_1_7", "down"));
  return d;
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
