// Instrument changes: identities first, then each change's anchor, player,
// time and boundary.

#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "persist/instrument_changes.h"

namespace {

using rational::Rational;

model::Event event(std::string id, std::string measure, std::string voice, Rational offset, Rational duration) {
  model::Event e;
  e.id = std::move(id);
  e.measure_id = std::move(measure);
  e.voice_id = std::move(voice);
  e.offset = offset;
  e.duration = duration;
  e.kind = "note";
  return e;
}

model::TimeScopedAssignment change(std::string id, std::string assignment, std::string anchor_event,
                                   std::string edge = "start") {
  model::TimeScopedAssignment c;
  c.id = std::move(id);
  c.assignment_id = std::move(assignment);
  c.instrument.definition_id = "instrument_clarinet_a";
  c.anchor = model::Anchor{std::move(anchor_event), std::move(edge)};
  return c;
}

// Two players (a_cl, a_fl) over two 4/4 bars: halves e1 e2 | e3 on the
// clarinet, a whole note f1 on the flute, and "stray" in a voice of no staff.
model::Document duo() {
  model::Document doc;
  doc.measures = {model::Measure{"m1", 1, {1, 1}}, model::Measure{"m2", 2, {1, 1}}};
  doc.assignments = {model::Assignment{"a_cl", {}, "p1"}, model::Assignment{"a_fl", {}, "p2"}};
  doc.staffs = {model::Staff{"s_cl", "a_cl", "treble"}, model::Staff{"s_fl", "a_fl", "treble"}};
  doc.voices = {model::Voice{"v_cl", "s_cl"}, model::Voice{"v_fl", "s_fl"}, model::Voice{"v_lost", "s_gone"}};
  model::push(doc.events, event("e1", "m1", "v_cl", {0, 1}, {1, 2}));
  model::push(doc.events, event("e2", "m1", "v_cl", {1, 2}, {1, 2}));
  model::push(doc.events, event("e3", "m2", "v_cl", {0, 1}, {1, 2}));
  model::push(doc.events, event("f1", "m1", "v_fl", {0, 1}, {1, 1}));
  model::push(doc.events, event("stray", "m1", "v_lost", {0, 1}, {1, 1}));
  model::push(doc.events, event("nowhere", "m9", "v_cl", {0, 1}, {1, 1}));
  return doc;
}

TEST(ValidateInstrumentChanges, Table) {
  struct Case {
    const char* name;
    std::vector<model::TimeScopedAssignment> changes;
    const char* expected;
  };
  const Case cases[] = {
      {"no changes", {}, "ok"},
      {"one change at each edge word", {change("c1", "a_cl", "e2", "before"), change("c2", "a_cl", "e3", "after")}, "ok"},
      {"duplicate id before any anchor",
       {change("c1", "a_cl", "missing"), change("c1", "a_cl", "e2")},
       "empty or duplicate instrument change identity \"c1\""},
      {"empty id", {change("c1", "a_cl", "e1"), change("", "a_cl", "e2")},
       "empty or duplicate instrument change identity \"\""},
      {"id quoted with escapes", {change("c\"1\\", "a_cl", "e1"), change("c\"1\\", "a_cl", "e2")},
       "empty or duplicate instrument change identity \"c\\\"1\\\\\""},
      {"missing anchor event", {change("c1", "a_cl", "e1"), change("c2", "a_cl", "gone")},
       "instrument change c2 has a missing event anchor"},
      {"anchor on another player", {change("c1", "a_cl", "f1")},
       "instrument change c1 anchor belongs to a different player"},
      {"anchor without assignment", {change("c1", "a_cl", "stray")},
       "instrument change c1 anchor belongs to a different player"},
      {"unknown edge", {change("c1", "a_cl", "e1", "middle")}, "instrument change c1 has an invalid time or edge"},
      {"anchor in a missing measure", {change("c1", "a_cl", "nowhere")},
       "instrument change c1 has an invalid time or edge"},
      {"end of one event is the start of the next",
       {change("c1", "a_cl", "e1", "end"), change("c2", "a_cl", "e2", "start")},
       "instrument change c2 duplicates a player time boundary"},
      {"same time for two players", {change("c1", "a_cl", "e1"), change("c2", "a_fl", "f1")}, "ok"},
      {"first fault in table order",
       {change("c1", "a_cl", "e1", "middle"), change("c2", "a_cl", "gone")},
       "instrument change c1 has an invalid time or edge"},
  };
  for (const auto& c : cases) {
    model::Document doc = duo();
    doc.time_scoped_assignments = c.changes;
    const auto answer = persist::validate_instrument_changes(doc);
    EXPECT_EQ(answer ? "ok" : answer.error(), c.expected) << c.name;
  }
}

// Past a few changes the lookups are answered from indexed tables; the
// answers must be those of the plain path.
TEST(ValidateInstrumentChanges, ManyChangesGiveTheSameAnswers) {
  model::Document doc = duo();
  for (int i = 0; i < 8; ++i) {
    const std::string id = "x" + std::to_string(i);
    model::push(doc.events, event(id, "m2", "v_cl", *Rational::make(i, 16), {1, 16}));
    doc.time_scoped_assignments.push_back(change("c" + std::to_string(i), "a_cl", id));
  }
  EXPECT_TRUE(persist::validate_instrument_changes(doc));

  doc.time_scoped_assignments.push_back(change("late", "a_cl", "x2", "after"));
  EXPECT_EQ(persist::validate_instrument_changes(doc).error(), "instrument change late duplicates a player time boundary");

  doc.time_scoped_assignments.back() = change("late", "a_fl", "x2");
  EXPECT_EQ(persist::validate_instrument_changes(doc).error(), "instrument change late anchor belongs to a different player");
}

}  // namespace
