#include "persist/events_stage.h"

#include <gtest/gtest.h>

#include <fmt/format.h>

#include <functional>
#include <string>
#include <vector>

#include "fixture.h"

namespace {

using namespace events_fixture;
using Strings = std::vector<std::string>;

class EventsStageTest : public ::testing::Test {
 protected:
  void SetUp() override { forget_checked_events(); }
};

// Inserts `e` right after the event named `after`.
void insert_after(model::Document& d, const std::string& after, model::Event e) {
  ASSERT_TRUE(model::insert(d.events, position_of(d, after) + 1, std::move(e)));
}

void erase_event(model::Document& d, const std::string& id) {
  auto& entries = model::entries_mut(d.events);
  entries.erase(entries.begin() + static_cast<std::ptrdiff_t>(position_of(d, id)));
}

model::Event grace(std::string id, std::string measure, std::string voice, Rational offset) {
  model::Event e = note(std::move(id), std::move(measure), std::move(voice), offset);
  e.flags.push_back("grace");
  return e;
}

TEST_F(EventsStageTest, SameTableIsTrustedWithoutTouchingAnEvent) {
  const model::Document doc = small_score();
  const auto walks = persist::events_full_walks();
  const StageRun first = run_stage(doc);
  ASSERT_TRUE(first.answer) << message(first);
  EXPECT_TRUE(first.stage.full_path);
  EXPECT_EQ(persist::events_full_walks(), walks + 1);
  EXPECT_EQ(first.stage.event_ids->size(), 15u);
  EXPECT_FALSE(persist::ties_delta_slot().has_value());  // nothing checked before

  const model::Document copy = doc;  // shares the events table
  const StageRun again = run_stage(copy);
  ASSERT_TRUE(again.answer);
  EXPECT_FALSE(again.stage.full_path);
  EXPECT_FALSE(again.stage.window_path);
  EXPECT_TRUE(again.stage.touched.empty());
  EXPECT_EQ(again.stage.event_ids.get(), first.stage.event_ids.get());
  EXPECT_EQ(persist::events_full_walks(), walks + 1);
  EXPECT_FALSE(persist::ties_delta_slot().has_value());
}

TEST_F(EventsStageTest, PitchEditTouchesExactlyThatEvent) {
  const model::Document doc = small_score();
  const StageRun first = run_stage(doc);
  ASSERT_TRUE(first.answer);
  const auto walks = persist::events_full_walks();
  const auto hits = persist::events_window_hits();

  model::Document edited = doc;
  event_at(edited, position_of(edited, "e21")).pitches[0].step = "A";
  const StageRun run = run_stage(edited);
  ASSERT_TRUE(run.answer) << message(run);
  EXPECT_TRUE(run.stage.window_path);
  EXPECT_FALSE(run.stage.full_path);
  EXPECT_EQ(run.stage.touched, Strings{"e21"});
  EXPECT_EQ(persist::events_full_walks(), walks);
  EXPECT_EQ(persist::events_window_hits(), hits);                     // counts removals and additions only
  EXPECT_EQ(run.stage.event_ids.get(), first.stage.event_ids.get());  // shared, not copied

  const auto& delta = persist::ties_delta_slot();
  ASSERT_TRUE(delta.has_value());
  EXPECT_TRUE(doc.events.is(delta->before));
  EXPECT_TRUE(edited.events.is(delta->after));
  EXPECT_EQ(delta->touched, Strings{"e21"});
}

TEST_F(EventsStageTest, InsertAndDeleteAreServedByTheWindow) {
  const model::Document doc = small_score();
  const StageRun first = run_stage(doc);
  ASSERT_TRUE(first.answer);
  const auto walks = persist::events_full_walks();
  const auto hits = persist::events_window_hits();

  model::Document inserted = doc;
  insert_after(inserted, "l2", note("n1", "m2", "v_lh", Rational{1, 4}));
  const StageRun added = run_stage(inserted);
  ASSERT_TRUE(added.answer) << message(added);
  EXPECT_TRUE(added.stage.window_path);
  EXPECT_EQ(added.stage.touched, Strings{"n1"});
  EXPECT_TRUE(persist::contains(*added.stage.event_ids, "n1"));
  EXPECT_EQ(added.stage.event_ids->size(), 16u);
  EXPECT_FALSE(added.stage.has_tuplets);
  // The set the first run handed out was still held, so it was copied.
  EXPECT_FALSE(persist::contains(*first.stage.event_ids, "n1"));
  EXPECT_EQ(first.stage.event_ids->size(), 15u);

  model::Document deleted = inserted;
  erase_event(deleted, "e30");
  const StageRun removed = run_stage(deleted);
  ASSERT_TRUE(removed.answer) << message(removed);
  EXPECT_TRUE(removed.stage.window_path);
  EXPECT_EQ(removed.stage.touched, Strings{"e30"});
  EXPECT_FALSE(persist::contains(*removed.stage.event_ids, "e30"));

  // An event moved in time: its identity leaves and comes back.
  model::Document moved = deleted;
  erase_event(moved, "r1");
  model::Event later = note("r1", "m1", "v_lh", Rational{1, 2});
  later.kind = "rest";
  later.pitches.clear();
  insert_after(moved, "l1", later);
  const StageRun moved_run = run_stage(moved);
  ASSERT_TRUE(moved_run.answer) << message(moved_run);
  EXPECT_TRUE(moved_run.stage.window_path);
  EXPECT_EQ(moved_run.stage.touched, (Strings{"r1", "r1"}));
  EXPECT_TRUE(persist::contains(*moved_run.stage.event_ids, "r1"));

  // A tuplet member added sets the flag.
  model::Document tuplet = moved;
  model::Event member = note("t1", "m3", "v_lh", Rational{1, 4});
  member.tuplet = model::Tuplet{3, 2, Rational{1, 8}};
  insert_after(tuplet, "l3", member);
  const StageRun tuplet_run = run_stage(tuplet);
  ASSERT_TRUE(tuplet_run.answer) << message(tuplet_run);
  EXPECT_TRUE(tuplet_run.stage.has_tuplets);

  EXPECT_EQ(persist::events_full_walks(), walks);
  EXPECT_EQ(persist::events_window_hits(), hits + 4);
}

TEST_F(EventsStageTest, IdentitySetIsChangedInPlaceWhenNobodyElseHoldsIt) {
  const model::Document doc = small_score();
  ASSERT_TRUE(run_stage(doc).answer);  // its stage, and its hold on the set, are gone
  const persist::IdSet* cached = persist::events_checked_slot()->event_ids.get();
  model::Document inserted = doc;
  insert_after(inserted, "l2", note("n1", "m2", "v_lh", Rational{1, 4}));
  const StageRun run = run_stage(inserted);
  ASSERT_TRUE(run.answer) << message(run);
  EXPECT_EQ(run.stage.event_ids.get(), cached);
  EXPECT_TRUE(persist::contains(*cached, "n1"));
}

TEST_F(EventsStageTest, TouchedListsRemovedThenAddedThenChanged) {
  const model::Document doc = small_score();
  ASSERT_TRUE(run_stage(doc).answer);
  model::Document edited = doc;
  event_at(edited, position_of(edited, "e11")).pitches[0].step = "F";
  erase_event(edited, "e32");
  insert_after(edited, "l2", note("n1", "m2", "v_lh", Rational{1, 4}));
  const StageRun run = run_stage(edited);
  ASSERT_TRUE(run.answer) << message(run);
  EXPECT_EQ(run.stage.touched, (Strings{"e32", "n1", "e11"}));
  const auto& delta = persist::ties_delta_slot();
  ASSERT_TRUE(delta.has_value());
  EXPECT_EQ(delta->touched, run.stage.touched);
  EXPECT_TRUE(doc.events.is(delta->before));
  EXPECT_TRUE(edited.events.is(delta->after));
}

TEST_F(EventsStageTest, WindowLimitDecidesBetweenWindowAndFullPath) {
  const model::Document doc = small_score();
  ASSERT_TRUE(run_stage(doc).answer);

  // Sixteen graces in four groups of four: within the window.
  model::Document sixteen = doc;
  for (const char* after : {"l1", "e20", "l2", "e30"})
    for (int k = 3; k >= 0; --k)
      insert_after(sixteen, after, grace(fmt::format("g_{}_{}", after, k), "m1", "v_lh", Rational{0, 1}));
  auto walks = persist::events_full_walks();
  auto hits = persist::events_window_hits();
  const StageRun windowed = run_stage(sixteen);
  ASSERT_TRUE(windowed.answer) << message(windowed);
  EXPECT_TRUE(windowed.stage.window_path);
  EXPECT_EQ(windowed.stage.touched.size(), 16u);
  EXPECT_EQ(persist::events_window_hits(), hits + 1);
  EXPECT_EQ(persist::events_full_walks(), walks);
  EXPECT_TRUE(persist::ties_delta_slot().has_value());

  // Seventeen at once: the full path.
  ASSERT_TRUE(run_stage(doc).answer);
  model::Document seventeen = doc;
  for (int k = 16; k >= 0; --k)
    insert_after(seventeen, "l1", grace(fmt::format("g{}", k), "m1", "v_lh", Rational{0, 1}));
  walks = persist::events_full_walks();
  hits = persist::events_window_hits();
  const StageRun full = run_stage(seventeen);
  ASSERT_TRUE(full.answer) << message(full);
  EXPECT_TRUE(full.stage.full_path);
  EXPECT_EQ(persist::events_full_walks(), walks + 1);
  EXPECT_EQ(persist::events_window_hits(), hits);
  EXPECT_FALSE(persist::ties_delta_slot().has_value());
}

TEST_F(EventsStageTest, TieDeltaIsClearedWhenTooManyEventsWereTouched) {
  const model::Document doc = small_score();
  ASSERT_TRUE(run_stage(doc).answer);
  model::Document edited = doc;
  for (std::size_t i = 0; i < edited.events->size(); ++i) {
    model::Event& e = event_at(edited, i);
    if (!e.pitches.empty()) e.pitches[0].octave = 2;
  }
  edited.events.write().push_back(model::SharedEvent(note("n1", "m3", "v_lh", Rational{1, 4})));
  edited.events.write().push_back(model::SharedEvent(note("n2", "m3", "v_lh", Rational{1, 2})));
  const StageRun run = run_stage(edited);
  ASSERT_TRUE(run.answer) << message(run);
  EXPECT_TRUE(run.stage.window_path);
  EXPECT_EQ(run.stage.touched.size(), 14u);  // two added, twelve notes changed
  EXPECT_TRUE(persist::ties_delta_slot().has_value());

  model::Document again = edited;
  for (std::size_t i = 0; i < again.events->size(); ++i) {
    model::Event& e = event_at(again, i);
    if (!e.pitches.empty()) e.pitches[0].octave = 6;
  }
  // Three added (two away from their bar and voice) and fourteen changed.
  again.events.write().push_back(model::SharedEvent(note("n3", "m3", "v_lh", Rational{3, 4})));
  again.events.write().push_back(model::SharedEvent(note("n4", "m2", "v_lh", Rational{1, 4})));
  again.events.write().push_back(model::SharedEvent(note("n5", "m2", "v_lh", Rational{1, 2})));
  const StageRun over = run_stage(again);
  ASSERT_TRUE(over.answer) << message(over);
  EXPECT_TRUE(over.stage.window_path);
  EXPECT_EQ(over.stage.touched.size(), 17u);
  EXPECT_FALSE(persist::ties_delta_slot().has_value());
}

TEST_F(EventsStageTest, BarsOrVoicesChangedTakeTheFullPath) {
  const model::Document doc = small_score();
  ASSERT_TRUE(run_stage(doc).answer);
  model::Document longer = doc;
  longer.measures[1].duration = Rational{5, 4};
  auto walks = persist::events_full_walks();
  const StageRun run = run_stage(longer);
  ASSERT_TRUE(run.answer);
  EXPECT_TRUE(run.stage.full_path);
  EXPECT_EQ(persist::events_full_walks(), walks + 1);
  EXPECT_FALSE(persist::ties_delta_slot().has_value());

  model::Document voices = longer;
  std::swap(voices.voices[0], voices.voices[1]);
  walks = persist::events_full_walks();
  ASSERT_TRUE(run_stage(voices).answer);
  EXPECT_EQ(persist::events_full_walks(), walks + 1);
}

struct AddedFault {
  const char* name;
  std::function<void(model::Document&)> edit;
  std::string message;
};

TEST_F(EventsStageTest, FaultyAddedEventsSendTheStageToTheFullPath) {
  const auto add = [](model::Event e) { return [e](model::Document& d) { insert_after(d, "l2", e); }; };
  const auto with = [](model::Event e, auto change) {
    change(e);
    return e;
  };
  const std::vector<AddedFault> cases = {
      {"identity taken", add(note("e10", "m2", "v_lh", Rational{1, 4})), "empty or duplicate event identity \"e10\""},
      {"empty identity", add(note("", "m2", "v_lh", Rational{1, 4})), "empty or duplicate event identity \"\""},
      {"identity twice among the added",
       [](model::Document& d) {
         insert_after(d, "l2", note("n1", "m2", "v_lh", Rational{1, 2}));
         insert_after(d, "l2", note("n1", "m2", "v_lh", Rational{1, 4}));
       },
       "empty or duplicate event identity \"n1\""},
      {"missing bar", add(note("n1", "m9", "v_lh", Rational{1, 4})), "event n1 refers to a missing bar or voice"},
      {"missing voice", add(note("n1", "m2", "v_x", Rational{1, 4})), "event n1 refers to a missing bar or voice"},
      {"invalid tuplet record",
       add(with(note("n1", "m2", "v_lh", Rational{1, 4}),
                [](model::Event& e) {
                  e.tuplet = model::Tuplet{0, 2, {1, 8}};
                })),
       "event n1 has an invalid tuplet timing record"},
      {"tuplet unit of zero",
       add(with(note("n1", "m2", "v_lh", Rational{1, 4}),
                [](model::Event& e) {
                  e.tuplet = model::Tuplet{3, 2, {0, 1}};
                })),
       "event n1 has an invalid tuplet timing record"},
      {"past the bar end", add(note("n1", "m2", "v_lh", Rational{7, 8})), "event n1 exceeds its bar duration"},
      {"zero duration",
       add(with(note("n1", "m2", "v_lh", Rational{1, 4}),
                [](model::Event& e) {
                  e.duration = Rational{0, 1};
                })),
       "event n1 exceeds its bar duration"},
      {"overlaps its neighbour", add(note("n1", "m2", "v_lh", Rational{1, 8})),
       "events l2 and n1 overlap in one voice"},
      {"overlapped by an earlier neighbour",
       [](model::Document& d) {
         insert_after(d, "e21", note("n1", "m2", "v_rh", Rational{1, 4}));
       },
       "events e21 and n1 overlap in one voice"},
  };
  const model::Document doc = small_score();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    forget_checked_events();
    ASSERT_TRUE(run_stage(doc).answer);
    model::Document edited = doc;
    c.edit(edited);
    const auto walks = persist::events_full_walks();
    const auto hits = persist::events_window_hits();
    const StageRun run = run_stage(edited);
    EXPECT_EQ(message(run), c.message);
    EXPECT_EQ(persist::events_full_walks(), walks + 1);
    EXPECT_EQ(persist::events_window_hits(), hits);
    EXPECT_FALSE(persist::events_checked_slot().has_value());
  }
}

TEST_F(EventsStageTest, NeighboursElsewhereInTheTableAreFound) {
  // An event of bar m1, voice v_lh far from the others of that bar and voice.
  model::Document doc = small_score();
  doc.events.write().push_back(model::SharedEvent(note("late", "m1", "v_lh", Rational{1, 2})));
  ASSERT_TRUE(run_stage(doc).answer);
  model::Document edited = doc;
  insert_after(edited, "l1", note("n1", "m1", "v_lh", Rational{1, 2}));
  const StageRun run = run_stage(edited);
  EXPECT_EQ(message(run), "events n1 and late overlap in one voice");

  ASSERT_TRUE(run_stage(doc).answer);
  model::Document fits = doc;
  insert_after(fits, "l1", note("n1", "m1", "v_lh", Rational{3, 4}));
  const StageRun ok = run_stage(fits);
  ASSERT_TRUE(ok.answer) << message(ok);
  EXPECT_TRUE(ok.stage.window_path);
}

TEST_F(EventsStageTest, FailureAnywhereLeavesTheCacheEmpty) {
  const model::Document doc = small_score();
  ASSERT_TRUE(run_stage(doc).answer);
  ASSERT_TRUE(persist::events_checked_slot().has_value());

  // A later step fails: the stage began but never finished.
  model::Document edited = doc;
  event_at(edited, 0).pitches[0].step = "B";
  ASSERT_TRUE(persist::events_stage_begin(edited).has_value());
  EXPECT_FALSE(persist::events_checked_slot().has_value());
  auto walks = persist::events_full_walks();
  ASSERT_TRUE(run_stage(edited).answer);
  EXPECT_EQ(persist::events_full_walks(), walks + 1);

  // The overlap step of the full path fails.
  model::Document overlapping = edited;
  event_at(overlapping, position_of(overlapping, "l3")).duration = Rational{1, 1};
  overlapping.events.write().push_back(model::SharedEvent(note("n1", "m3", "v_lh", Rational{1, 2})));
  forget_checked_events();
  EXPECT_EQ(message(run_stage(overlapping)), "events l3 and n1 overlap in one voice");
  EXPECT_FALSE(persist::events_checked_slot().has_value());
}

struct TimeCase {
  const char* name;
  std::function<void(model::Document&)> edit;
  std::string message;  // empty: passes
};

TEST_F(EventsStageTest, BarFitAndOverlapOnTheFullPath) {
  const auto append = [](model::Event e) {
    return [e](model::Document& d) { d.events.write().push_back(model::SharedEvent(e)); };
  };
  const auto change = [](std::string id, std::function<void(model::Event&)> f) {
    return [id, f](model::Document& d) { f(event_at(d, position_of(d, id))); };
  };
  const std::vector<TimeCase> cases = {
      {"unchanged: neighbours meet exactly and the rest ends at the bar end", [](model::Document&) {}, ""},
      {"grace at the bar end", append(grace("g1", "m1", "v_rh", Rational{1, 1})), ""},
      {"grace just past the bar end", append(grace("g1", "m1", "v_rh", Rational{9, 8})),
       "event g1 exceeds its bar duration"},
      {"rest one past the bar end",
       change("r1",
              [](model::Event& e) {
                e.duration = Rational{3, 8};
              }),
       "event r1 exceeds its bar duration"},
      {"negative offset",
       change("l2",
              [](model::Event& e) {
                e.offset = Rational{-1, 4};
              }),
       "event l2 exceeds its bar duration"},
      {"zero duration",
       change("l2",
              [](model::Event& e) {
                e.duration = Rational{0, 1};
              }),
       "event l2 exceeds its bar duration"},
      {"bar of zero duration",
       [](model::Document& d) {
         d.measures[2].duration = Rational{0, 1};
       },
       "event e30 exceeds its bar duration"},
      {"offset plus duration overflows",
       change("l2",
              [](model::Event& e) {
                e.offset = Rational{2147483647, 2};
                e.duration = Rational{1, 3};
              }),
       "event l2 time overflows"},
      {"graces never overlap",
       [](model::Document& d) {
         for (const char* id : {"g1", "g2", "g3"})
           d.events.write().push_back(model::SharedEvent(grace(id, "m1", "v_rh", Rational{1, 4})));
       },
       ""},
      {"second starts before the first ends",
       change("e11",
              [](model::Event& e) {
                e.offset = Rational{1, 8};
              }),
       "events e10 and e11 overlap in one voice"},
      {"same offset in one voice", append(note("n1", "m2", "v_rh", Rational{1, 2})),
       "events e22 and n1 overlap in one voice"},
      {"same offset in another voice", append(note("n1", "m2", "v_lh", Rational{1, 2})), ""},
      {"overlaps reported in bar order, not table order",
       [](model::Document& d) {
         d.events.write().push_back(model::SharedEvent(note("n3", "m3", "v_lh", Rational{0, 1})));
         d.events.write().push_back(model::SharedEvent(note("n1", "m1", "v_lh", Rational{0, 1})));
       },
       "events l1 and n1 overlap in one voice"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    forget_checked_events();
    model::Document d = small_score();
    c.edit(d);
    const StageRun run = run_stage(d);
    EXPECT_EQ(message(run), c.message);
    EXPECT_EQ(persist::events_checked_slot().has_value(), c.message.empty());
  }
}

TEST_F(EventsStageTest, AMillionEventsSharingOneIdentityGiveTheFirstMessage) {
  model::Document d = small_score();
  const model::SharedEvent same(note("dup", "m1", "v_lh", Rational{0, 1}));
  auto& entries = d.events.write();
  entries.assign(1'000'000, same);
  EXPECT_EQ(message(run_stage(d)), "empty or duplicate event identity \"dup\"");
}

}  // namespace
