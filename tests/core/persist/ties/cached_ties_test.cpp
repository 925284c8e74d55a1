// The cached entry: the snapshot of the last passing document, the delta the
// events stage reports, the full check otherwise; and that every answer
// equals the full check's.
#include <random>
#include <thread>

#include <gtest/gtest.h>

#include "core/persist/ties/fixture.h"
#include "persist/ties.h"
#include "persist/ties_delta.h"

namespace {

using namespace ties_fixture;
using model::Document;

// v1: x y (C5) tied by t1, z w (E5) tied by t2, v (G5) untied; slurs x..w
// and y..v.
Document base() {
  Document d = score();
  add(d, {note("x", "m1", "v1", R(0), {P("C", 5)}), note("y", "m1", "v1", R(1, 4), {P("C", 5)}),
          note("z", "m1", "v1", R(1, 2), {P("E", 5)}), note("w", "m1", "v1", R(3, 4), {P("E", 5)}),
          note("v", "m2", "v1", R(0), {P("G", 5)})});
  d.ties = {{"t1", "x", "y"}, {"t2", "z", "w"}};
  d.slurs = {{"sl1", "x", "w"}, {"sl2", "y", "v"}};
  return d;
}

// base() with a grace gr tied into its principal p (B5, m2 beat 2).
Document with_sustain_tie() {
  Document d = base();
  add(d, {note("p", "m2", "v1", R(1, 4), {P("B", 5)}), grace("gr", "m2", "v1", R(1, 4), {P("B", 5)})});
  d.event_zudadava["gr"].grace.emplace().anchor_event_id = "p";
  d.sustain_ties.push_back({"s1", model::SustainTieKind::GraceToPrincipal, "gr", "p", {}});
  return d;
}

// What the events stage leaves after checking `after` next after `before`.
void report_edit(const Document& before, const Document& after, std::vector<std::string> touched) {
  persist::ties_delta_slot() = persist::TiesDelta{before.events.weak(), after.events.weak(), std::move(touched)};
}

std::string uncached_on_fresh_thread(const Document& d) {
  std::string answer;
  std::thread([&] { answer = outcome(persist::validate_ties_uncached(d)); }).join();
  return answer;
}

class CachedTies : public ::testing::Test {
 protected:
  void SetUp() override {
    persist::ties_delta_slot().reset();
    ASSERT_EQ(outcome(persist::validate_ties(a)), "");
    hits = persist::ties_delta_hits();
  }
  std::uint64_t new_hits() const { return persist::ties_delta_hits() - hits; }

  Document a = base();
  std::uint64_t hits = 0;
};

TEST_F(CachedTies, SnapshotHitComesFirstAndChangesNothing) {
  const Document copy = a;  // the same events table
  report_edit(a, copy, {"y"});
  EXPECT_EQ(outcome(persist::validate_ties(copy)), "");
  EXPECT_EQ(new_hits(), 0u);
  EXPECT_TRUE(copy == a);
  // The snapshot still names a's table: a delta from it is taken.
  Document b = a;
  b.event_mut("v")->pitches = {P("A", 5)};
  report_edit(a, b, {"v"});
  EXPECT_EQ(outcome(persist::validate_ties(b)), "");
  EXPECT_EQ(new_hits(), 1u);
}

TEST_F(CachedTies, DeltaFindsFaultsAroundTouchedEvents) {
  struct Edit {
    std::string name;
    std::function<void(Document&)> apply;
    std::string touched;
    std::string error;
  };
  const std::vector<Edit> edits = {
      {"repitched_end", [](Document& d) { d.event_mut("y")->pitches = {P("D", 5)}; }, "y",
       "tie t1 must join adjacent equal pitches on one staff without branching"},
      {"moved_end", [](Document& d) { d.event_mut("w")->offset = R(1, 2); }, "w",
       "tie t2 must join adjacent equal pitches on one staff without branching"},
      {"removed_end",
       [](Document& d) {
         auto& entries = model::entries_mut(d.events);
         std::erase_if(entries, [](const model::SharedEvent& e) { return e->id == "y"; });
       },
       "y", "tie t1 has a missing event anchor"},
      {"end_into_unknown_bar", [](Document& d) { d.event_mut("x")->measure_id = "m9"; }, "x", "invalid tie time for x"},
      {"slur_end_made_rest",
       [](Document& d) {
         d.event_mut("v")->kind = "rest";
         d.event_mut("v")->pitches.clear();
       },
       "v", "slur sl2 must join notes"},
      {"harmless", [](Document& d) { d.event_mut("v")->pitches = {P("A", 5)}; }, "v", ""},
  };
  for (const auto& edit : edits) {
    SCOPED_TRACE(edit.name);
    const std::uint64_t before = persist::ties_delta_hits();
    Document b = a;
    edit.apply(b);
    report_edit(a, b, {edit.touched});
    EXPECT_EQ(outcome(persist::validate_ties(b)), edit.error);
    EXPECT_EQ(persist::ties_delta_hits(), before + 1);
    EXPECT_EQ(uncached_on_fresh_thread(b), edit.error);
  }
}

TEST_F(CachedTies, DeltaPassMovesSnapshotToTheNewTable) {
  Document b = a;
  b.event_mut("v")->pitches = {P("A", 5)};
  report_edit(a, b, {"v"});
  ASSERT_EQ(outcome(persist::validate_ties(b)), "");
  Document c = b;
  c.event_mut("y")->pitches = {P("D", 5)};
  report_edit(b, c, {"y"});
  EXPECT_EQ(outcome(persist::validate_ties(c)), "tie t1 must join adjacent equal pitches on one staff without branching");
  EXPECT_EQ(new_hits(), 2u);
}

TEST_F(CachedTies, DeltaNotTakenWhenAnythingElseCompared) {
  struct Edit {
    std::string name;
    std::function<void(Document&)> apply;
  };
  const std::vector<Edit> edits = {
      {"tie_added",
       [](Document& d) {
         add(d, {note("u", "m2", "v1", R(1, 4), {P("G", 5)})});
         d.ties.push_back({"t3", "v", "u"});
       }},
      {"tie_pitches_changed", [](Document& d) { d.tie_pitches["t1"] = {P("D", 5)}; }},
      {"endpoint_display_changed", [](Document& d) { set_display(d, "x", "E", 4); }},
      {"slur_changed", [](Document& d) { d.slurs[1].to_event = "z"; }},
      {"measure_changed", [](Document& d) { d.measures[0].duration = R(3, 4); }},
      {"staff_changed", [](Document& d) { d.staffs[0].assignment_id = "a2"; }},
      {"alignment_changed", [](Document& d) { d.title_halign = "Center"; }},
  };
  for (const auto& edit : edits) {
    SCOPED_TRACE(edit.name);
    const std::uint64_t before = persist::ties_delta_hits();
    Document b = a;
    b.event_mut("v")->pitches = {P("A", 5)};
    edit.apply(b);
    report_edit(a, b, {"v"});
    EXPECT_EQ(outcome(persist::validate_ties(b)), uncached_on_fresh_thread(b));
    EXPECT_EQ(persist::ties_delta_hits(), before);
  }
  // A delta from a table the snapshot does not hold is not taken either.
  const Document other = base();
  Document b = a;
  b.event_mut("v")->pitches = {P("A", 5)};
  report_edit(other, b, {"v"});
  EXPECT_EQ(outcome(persist::validate_ties(b)), "");
  EXPECT_EQ(new_hits(), 0u);
}

TEST_F(CachedTies, FailureLeavesTheSnapshot) {
  Document broken = a;
  broken.event_mut("y")->pitches = {P("D", 5)};
  report_edit(a, broken, {"y"});
  ASSERT_FALSE(persist::validate_ties(broken).has_value());
  Document unrelated = base();
  unrelated.ties.push_back({"t9", "x", "nowhere"});
  persist::ties_delta_slot().reset();
  ASSERT_FALSE(persist::validate_ties(unrelated).has_value());

  Document b = a;
  b.event_mut("v")->pitches = {P("A", 5)};
  report_edit(a, b, {"v"});
  EXPECT_EQ(outcome(persist::validate_ties(b)), "");
  EXPECT_EQ(new_hits(), 2u);  // the failed delta run, then this one from a's table
}

TEST_F(CachedTies, SustainTiesMakeTheDeltaRunTheFullCheck) {
  const Document s = with_sustain_tie();
  ASSERT_EQ(outcome(persist::validate_ties(s)), "");
  Document b = s;
  b.event_mut("p")->pitches = {P("A", 5)};  // breaks s1, reported as touching v only
  report_edit(s, b, {"v"});
  EXPECT_EQ(outcome(persist::validate_ties(b)), "sustain tie s1 (held pitches do not match endpoints)");
  EXPECT_EQ(new_hits(), 1u);
}

TEST_F(CachedTies, SnapshotDoesNotHideChangedGraceRecordsOrAlignments) {
  const Document g = with_sustain_tie();
  ASSERT_EQ(outcome(persist::validate_ties(g)), "");
  Document after = g;  // same events table
  after.event_zudadava["gr"].grace->after = true;
  EXPECT_EQ(outcome(persist::validate_ties(after)), "sustain tie s1 (after-grace cannot form grace_to_principal)");
  Document aligned = g;
  aligned.composer_halign = "Left";
  EXPECT_EQ(outcome(persist::validate_ties(aligned)), "composer_halign has invalid alignment \"Left\"");
}

TEST_F(CachedTies, SnapshotKeepsNoDocumentAlive) {
  model::WeakRef<std::vector<model::SharedEvent>> table;
  {
    Document d = base();
    ASSERT_EQ(outcome(persist::validate_ties(d)), "");
    table = d.events.weak();
    EXPECT_TRUE(table.live());
  }
  EXPECT_FALSE(table.live());
}

// Random small edits as commands make them: each candidate derives from the
// last one that passed, the events stage reports the events it touched, and
// the cached answer must equal the full check's.
TEST(CachedTiesDifferential, AgreesWithTheFullCheck) {
  const std::vector<pitch::Pitch> palette = {P("C", 5), P("E", 5), P("D", 5, 1), P("E", 5, -1), P("G", 5)};
  std::uint64_t delta_runs = 0;
  for (unsigned seed = 1; seed <= 6; ++seed) {
    SCOPED_TRACE(seed);
    std::mt19937 rng(seed);
    const auto pick = [&](std::size_t n) { return std::uniform_int_distribution<std::size_t>(0, n - 1)(rng); };
    persist::ties_delta_slot().reset();
    Document good = seed % 2 == 0 ? with_sustain_tie() : base();
    ASSERT_EQ(outcome(persist::validate_ties(good)), "");
    Document checked = good;
    const std::uint64_t start = persist::ties_delta_hits();
    for (int step = 0; step < 40; ++step) {
      Document cand = good;
      std::vector<std::string> touched;
      const auto& events = *cand.events;
      const std::string id = events.empty() ? "x" : events[pick(events.size())]->id;
      switch (pick(10)) {
        case 0: cand.event_mut(id)->pitches = {palette[pick(palette.size())]}; break;
        case 1: cand.event_mut(id)->offset = R(static_cast<int>(pick(4)), 4); break;
        case 2: {
          auto* e = cand.event_mut(id);
          e->kind = e->kind == "note" ? "rest" : "note";
          break;
        }
        case 3:
          std::erase_if(model::entries_mut(cand.events), [&](const model::SharedEvent& e) { return e->id == id; });
          break;
        case 4: {
          const std::string fresh = pick(3) == 0 ? id : "n" + std::to_string(step);
          const bool first = pick(2) == 0;
          (void)model::insert(cand.events, first ? 0 : cand.events->size(),
                              note(fresh, "m" + std::to_string(1 + pick(2)), "v1", R(static_cast<int>(pick(4)), 4),
                                   {palette[pick(palette.size())]}));
          touched.push_back(fresh);
          break;
        }
        case 5: cand.event_mut(id)->voice_id = pick(2) ? "v3" : "v4"; break;
        case 6: cand.ties.push_back({"t" + std::to_string(step), id, events[pick(events.size())]->id}); break;
        case 7:
          if (!cand.ties.empty()) cand.ties.erase(cand.ties.begin() + static_cast<std::ptrdiff_t>(pick(cand.ties.size())));
          break;
        case 8:
          if (!cand.ties.empty()) cand.tie_pitches[cand.ties[pick(cand.ties.size())].id] = {palette[pick(palette.size())]};
          break;
        case 9: set_display(cand, id, "E", 4); break;
      }
      touched.push_back(id);
      report_edit(checked, cand, touched);
      const std::string cached = outcome(persist::validate_ties(cand));
      EXPECT_EQ(cached, uncached_on_fresh_thread(cand)) << "step " << step;
      checked = cand;
      if (cached.empty()) good = cand;
    }
    delta_runs += persist::ties_delta_hits() - start;
  }
  EXPECT_GT(delta_runs, 10u);  // the delta path was exercised, not just the full check
}

}  // namespace

namespace {

// Chains of tied equal notes in v1 (C5) and v4 (E5) over the three bars, a
// slur per bar in v1, and one unpitched display off the ties so the notation
// table is not empty.
Document chained() {
  Document d = score();
  for (int bar = 1; bar <= 3; ++bar)
    for (int beat = 0; beat < 4; ++beat) {
      const std::string at = std::to_string(bar) + std::to_string(beat);
      add(d, {note("c" + at, "m" + std::to_string(bar), "v1", R(beat, 4), {P("C", 5)}),
              note("e" + at, "m" + std::to_string(bar), "v4", R(beat, 4), {P("E", 5)})});
    }
  for (const char* voice : {"c", "e"})
    for (int i = 0; i + 1 < 12; ++i) {
      const auto id = [&](int k) { return voice + std::to_string(1 + k / 4) + std::to_string(k % 4); };
      d.ties.push_back({"t" + id(i), id(i), id(i + 1)});
    }
  for (int bar = 1; bar <= 3; ++bar)
    d.slurs.push_back({"s" + std::to_string(bar), "c" + std::to_string(bar) + "0", "c" + std::to_string(bar) + "3"});
  add(d, {rest("r", "m1", "v2", R(0))});
  set_display(d, "r", "F", 4);
  return d;
}

std::size_t position_of(const Document& d, const std::string& id) {
  const auto& events = *d.events;
  for (std::size_t i = 0; i < events.size(); ++i)
    if (events[i]->id == id) return i;
  return events.size();
}

// Edits that move events within the table: moves, inserts that shift every
// later event, removals and re-additions of one identity, second events of
// one name. The events stage reports a removed and re-added identity twice.
TEST(CachedTiesDifferential, AgreesWhenEditsMoveEvents) {
  std::uint64_t delta_runs = 0;
  for (unsigned seed = 1; seed <= 4; ++seed) {
    SCOPED_TRACE(seed);
    std::mt19937 rng(seed);
    const auto pick = [&](std::size_t n) { return std::uniform_int_distribution<std::size_t>(0, n - 1)(rng); };
    persist::ties_delta_slot().reset();
    Document good = chained();
    ASSERT_EQ(outcome(persist::validate_ties(good)), "");
    Document checked = good;
    const std::uint64_t start = persist::ties_delta_hits();
    for (int step = 0; step < 150; ++step) {
      Document cand = good;
      const auto& events = *cand.events;
      const std::string id = events[pick(events.size())]->id;
      const std::size_t at = position_of(cand, id);
      auto& entries = model::entries_mut(cand.events);
      std::vector<std::string> touched;
      switch (pick(7)) {
        case 0: {  // the same event elsewhere in the table
          model::SharedEvent moved = entries[at];
          entries.erase(entries.begin() + static_cast<std::ptrdiff_t>(at));
          entries.insert(entries.begin() + static_cast<std::ptrdiff_t>(pick(entries.size() + 1)), std::move(moved));
          touched = {id, id};
          break;
        }
        case 1: {  // an untied event in front shifts every other
          const std::string fresh = "f" + std::to_string(step);
          entries.insert(entries.begin(), model::SharedEvent(rest(fresh, "m3", "v2", R(pick(4), 4))));
          touched = {fresh};
          break;
        }
        case 2:  // removed, then added again where it was with another offset
          entries[at] = model::SharedEvent([&] {
            model::Event e = *entries[at];
            e.offset = R(static_cast<int>(pick(4)), 4);
            return e;
          }());
          touched = {id, id};
          break;
        case 3:  // a second event of the same name
          entries.insert(entries.begin() + static_cast<std::ptrdiff_t>(pick(entries.size() + 1)),
                         model::SharedEvent(note(id, "m2", "v1", R(1, 4), {P("C", 5)})));
          touched = {id, id};
          break;
        case 4:
          entries.erase(entries.begin() + static_cast<std::ptrdiff_t>(at));
          touched = {id};
          break;
        case 5:
          cand.event_mut(id)->pitches = {pick(2) ? P("C", 5) : P("B", 4, 1)};
          touched = {id};
          break;
        case 6:  // an edit elsewhere, then this one reported too
          cand.event_mut(id)->duration = pick(2) ? R(1, 4) : R(1, 8);
          touched = {"r", id};
          break;
      }
      report_edit(checked, cand, touched);
      const std::string cached = outcome(persist::validate_ties(cand));
      EXPECT_EQ(cached, uncached_on_fresh_thread(cand)) << "step " << step;
      checked = cand;
      if (cached.empty()) good = cand;
    }
    delta_runs += persist::ties_delta_hits() - start;
  }
  EXPECT_GT(delta_runs, 200u);
}

// A display appearing on, changing on or leaving a tie end is a change of
// the tie end displays; one on an event no tie ends on is not.
TEST(CachedTiesDisplays, OnlyTieEndDisplaysCount) {
  struct Edit {
    std::string name;
    std::function<void(Document&)> apply;
    bool delta_taken;
  };
  const std::vector<Edit> edits = {
      {"display_on_rest_changed", [](Document& d) { set_display(d, "r", "G", 4); }, true},
      {"display_added_at_tie_start", [](Document& d) { set_display(d, "c10", "E", 4); }, false},
      {"display_added_at_tie_end", [](Document& d) { set_display(d, "e33", "E", 4); }, false},
      {"display_at_tie_end_changed", [](Document& d) { set_display(d, "r", "G", 4), set_display(d, "c13", "F", 4); },
       false},
  };
  for (const auto& edit : edits) {
    SCOPED_TRACE(edit.name);
    persist::ties_delta_slot().reset();
    Document d = chained();
    ASSERT_EQ(outcome(persist::validate_ties(d)), "");
    Document b = d;
    edit.apply(b);
    b.event_mut("c11")->pitches = {P("D", 5)};
    report_edit(d, b, {"c11"});
    const std::uint64_t before = persist::ties_delta_hits();
    EXPECT_EQ(outcome(persist::validate_ties(b)), uncached_on_fresh_thread(b));
    EXPECT_EQ(persist::ties_delta_hits() - before, edit.delta_taken ? 1u : 0u);
  }
  // A display on both ends set and cleared again returns to the snapshot.
  persist::ties_delta_slot().reset();
  Document d = chained();
  ASSERT_EQ(outcome(persist::validate_ties(d)), "");
  Document again = d;
  set_display(again, "c20", "E", 4);
  again.event_zudadava.erase("c20");
  EXPECT_EQ(outcome(persist::validate_ties(again)), "");
}

}  // namespace

namespace {

// The full check reads the first event of a name; so must the delta path,
// also when an edit moves a later namesake next to where the first one was.
TEST(CachedTiesRepeatedNames, FirstEventOfANameIsRead) {
  persist::ties_delta_slot().reset();
  Document d = score();
  add(d, {rest("a", "m2", "v2", R(0)), note("x", "m1", "v1", R(0), {P("C", 5)}),
          note("x", "m3", "v4", R(0), {P("D", 5)}), note("y", "m1", "v1", R(1, 4), {P("C", 5)})});
  d.ties = {{"t1", "x", "y"}};
  ASSERT_EQ(outcome(persist::validate_ties(d)), "");
  Document b = d;
  b.event_mut("a")->duration = R(1, 8);
  report_edit(d, b, {"a"});
  ASSERT_EQ(outcome(persist::validate_ties(b)), "");
  Document c = b;
  auto& entries = model::entries_mut(c.events);
  entries.erase(entries.begin());
  report_edit(b, c, {"a", "y"});
  const std::uint64_t before = persist::ties_delta_hits();
  EXPECT_EQ(outcome(persist::validate_ties(c)), "");
  EXPECT_EQ(persist::ties_delta_hits(), before + 1);
}

}  // namespace
