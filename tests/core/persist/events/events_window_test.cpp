#include "persist/events_window.h"

#include <gtest/gtest.h>

#include <fmt/format.h>

#include <optional>
#include <string>
#include <vector>

#include "fixture.h"

namespace {

using events_fixture::note;
using model::SharedEvent;
using persist::EventsWindow;
using rational::Rational;
using Positions = std::vector<std::size_t>;

// n quarter notes of one voice, a0 .. a<n-1>, four to a bar.
std::vector<SharedEvent> table_of(int n) {
  std::vector<SharedEvent> out;
  for (int i = 0; i < n; ++i)
    out.emplace_back(note(fmt::format("a{}", i), fmt::format("m{}", i / 4), "v", *Rational::make(i % 4, 4)));
  return out;
}

SharedEvent fresh(const std::string& id) { return SharedEvent(note(id, "mx", "v", Rational{0, 1})); }

std::vector<SharedEvent> inserted(std::vector<SharedEvent> t, std::size_t at, int count) {
  for (int k = count - 1; k >= 0; --k)
    t.insert(t.begin() + static_cast<std::ptrdiff_t>(at), fresh(fmt::format("x{}", k)));
  return t;
}

std::vector<SharedEvent> erased(std::vector<SharedEvent> t, std::size_t at, std::size_t count) {
  t.erase(t.begin() + static_cast<std::ptrdiff_t>(at), t.begin() + static_cast<std::ptrdiff_t>(at + count));
  return t;
}

// A new object for the event at `at`, changed by `edit`.
template <class Edit>
std::vector<SharedEvent> replaced(std::vector<SharedEvent> t, std::size_t at, Edit edit) {
  model::Event e = *t[at];
  edit(e);
  t[at] = SharedEvent(std::move(e));
  return t;
}

Positions range(std::size_t from, std::size_t to) {
  Positions p;
  for (std::size_t i = from; i < to; ++i) p.push_back(i);
  return p;
}

struct WindowCase {
  const char* name;
  std::vector<SharedEvent> old_events;
  std::vector<SharedEvent> new_events;
  std::optional<EventsWindow> expected;
};

EventsWindow window(Positions removed, Positions added, Positions changed = {}) {
  return EventsWindow{std::move(removed), std::move(added), std::move(changed)};
}

TEST(EventsWindow, ComparesTablesByObjectThenBySlot) {
  const auto base = table_of(40);
  const auto short_base = table_of(2);
  const std::vector<WindowCase> cases = {
      {"same objects", base, base, window({}, {})},
      {"pitch changed in place", base,
       replaced(base, 7, [](model::Event& e) { e.pitches[0].step = "G"; }), window({}, {}, {7})},
      {"kind changed in place", base, replaced(base, 3, [](model::Event& e) { e.kind = "rest"; }),
       window({}, {}, {3})},
      {"copy with the offset in another form", base,
       replaced(base, 5, [](model::Event& e) { e.offset = Rational{2, 8}; }), window({}, {})},
      {"provenance only", base, replaced(base, 5, [](model::Event& e) { e.provenance.origin = "import"; }),
       window({}, {})},
      {"flags changed leave the slot", base,
       replaced(base, 5, [](model::Event& e) { e.flags.push_back("cue_size"); }), window({5}, {5})},
      {"tuplet record added leaves the slot", base,
       replaced(base, 5, [](model::Event& e) { e.tuplet = model::Tuplet{3, 2, Rational{1, 8}}; }),
       window({5}, {5})},
      {"one inserted", base, inserted(base, 10, 1), window({}, {10})},
      {"four inserted: look-ahead 4 in the new table", base, inserted(base, 10, 4), window({}, range(10, 14))},
      {"one deleted", base, erased(base, 10, 1), window({10}, {})},
      {"four deleted: look-ahead 4 in the old table", base, erased(base, 10, 4), window(range(10, 14), {})},
      {"five inserted on a short table: removed and added", short_base, inserted(short_base, 1, 5),
       window({1}, range(1, 7))},
      {"five inserted on a long table never resync", base, inserted(base, 10, 5), std::nullopt},
      {"five deleted on a long table never resync", base, erased(base, 10, 5), std::nullopt},
      {"tail appended", base, inserted(base, 40, 3), window({}, range(40, 43))},
      {"tail cut", base, erased(base, 36, 4), window(range(36, 40), {})},
      {"sixteen cut from the tail", base, erased(base, 24, 16), window(range(24, 40), {})},
      {"seventeen cut from the tail", base, erased(base, 23, 17), std::nullopt},
      {"seventeen appended", base, inserted(base, 40, 17), std::nullopt},
      {"equal copies of every event", base, table_of(40), window({}, {})},
      {"empty old table, eight added", {}, table_of(8), window({}, range(0, 8))},
      {"both empty", {}, {}, window({}, {})},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const auto got = persist::events_window(c.old_events, c.new_events);
    ASSERT_EQ(got.has_value(), c.expected.has_value());
    if (!got) continue;
    EXPECT_EQ(got->removed, c.expected->removed);
    EXPECT_EQ(got->added, c.expected->added);
    EXPECT_EQ(got->changed, c.expected->changed);
  }
}

TEST(EventsWindow, InsertAndDeleteAtSeveralPlacesCountTogether) {
  const auto base = table_of(60);
  // Four removed at three places (12 in all) plus four added: 16 passes.
  auto edited = erased(erased(erased(base, 40, 4), 20, 4), 5, 4);
  edited = inserted(edited, 30, 4);
  const auto ok = persist::events_window(base, edited);
  ASSERT_TRUE(ok.has_value());
  EXPECT_EQ(ok->removed.size() + ok->added.size(), 16u);
  // One more removed elsewhere goes over the limit.
  EXPECT_FALSE(persist::events_window(base, erased(edited, 50, 1)).has_value());
}

TEST(EventsWindow, ChangedEventsAreNotLimited) {
  auto base = table_of(40);
  auto edited = base;
  for (std::size_t i = 0; i < 30; ++i)
    edited = replaced(edited, i, [](model::Event& e) { e.pitches[0].octave = 2; });
  const auto w = persist::events_window(base, edited);
  ASSERT_TRUE(w.has_value());
  EXPECT_EQ(w->changed, range(0, 30));
  EXPECT_TRUE(w->removed.empty() && w->added.empty());
}

TEST(EventsWindow, HostileTailGivesUpEarly) {
  // A million events sharing one id all added: the answer comes once the
  // limit is passed, not after the whole tail.
  std::vector<SharedEvent> crowd(1'000'000, fresh("same"));
  EXPECT_FALSE(persist::events_window(std::span<const SharedEvent>(), crowd).has_value());
  EXPECT_FALSE(persist::events_window(crowd, std::span<const SharedEvent>()).has_value());
  // The same object throughout: nothing differs.
  const auto same = persist::events_window(crowd, crowd);
  ASSERT_TRUE(same.has_value());
  EXPECT_TRUE(same->removed.empty() && same->added.empty() && same->changed.empty());
}

}  // namespace
