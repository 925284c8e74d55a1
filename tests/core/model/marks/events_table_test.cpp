// The events table: two document versions share a table and its events until
// one of them changes; changes copy the list of pointers and the one event
// changed; extending takes entries over only from a table nobody else holds.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "model/events_json.h"
#include "model/events_table.h"
#include "model/shared_json.h"
#include "records/api.h"

namespace {

using model::Event;
using model::EventsTable;
using model::SharedEvent;

Event ev(std::string id) {
  return Event{{}, std::move(id), "m1", "v1", {0, 1}, {1, 4}, "rest", {}, model::Provenance::user(), std::nullopt};
}

std::vector<std::string> ids(const EventsTable& t) {
  std::vector<std::string> out;
  for (const auto& e : *t) out.push_back(e->id);
  return out;
}

TEST(EventsTable, PushOnOneCopyLeavesTheOther) {
  EventsTable mine = model::collect_events(std::vector<Event>{ev("a"), ev("b")});
  EventsTable theirs = mine;  // a document copy
  auto watch = theirs.weak();
  model::push(mine, ev("c"));
  EXPECT_EQ(ids(mine), (std::vector<std::string>{"a", "b", "c"}));
  EXPECT_EQ(ids(theirs), (std::vector<std::string>{"a", "b"}));
  EXPECT_TRUE(theirs.is(watch));
  // Only the list was copied: the events are still shared.
  EXPECT_TRUE(same_storage((*mine)[0], (*theirs)[0]));
  EXPECT_TRUE(same_storage((*mine)[1], (*theirs)[1]));
}

TEST(EventsTable, ChangingOneEventCopiesOnlyThatEvent) {
  EventsTable mine = model::collect_events(std::vector<Event>{ev("a"), ev("b"), ev("c")});
  EventsTable theirs = mine;
  model::entries_mut(mine)[1].write().kind = "note";
  EXPECT_EQ((*theirs)[1]->kind, "rest");
  EXPECT_EQ((*mine)[1]->kind, "note");
  EXPECT_TRUE(same_storage((*mine)[0], (*theirs)[0]));
  EXPECT_FALSE(same_storage((*mine)[1], (*theirs)[1]));
  EXPECT_TRUE(same_storage((*mine)[2], (*theirs)[2]));
  EXPECT_FALSE(mine == theirs);
}

TEST(EventsTable, MutableAccessGivesPrivateStorageEvenWithoutChange) {
  EventsTable t = model::collect_events(std::vector<Event>{ev("a")});
  auto watch = t.weak();
  (void)model::entries_mut(t);
  EXPECT_FALSE(t.is(watch));
}

TEST(EventsTable, InsertAtEitherEndAndRefusesBeyond) {
  EventsTable t = model::collect_events(std::vector<Event>{ev("b")});
  EXPECT_TRUE(model::insert(t, 1, ev("c")));  // at the length: appends
  EXPECT_TRUE(model::insert(t, 0, ev("a")));  // at 0: prepends
  EXPECT_EQ(ids(t), (std::vector<std::string>{"a", "b", "c"}));
  auto watch = t.weak();
  EXPECT_FALSE(model::insert(t, 4, ev("z")));
  EXPECT_EQ(ids(t), (std::vector<std::string>{"a", "b", "c"}));
  EXPECT_TRUE(t.is(watch));  // untouched, storage included
}

TEST(EventsTable, ExtendTakesOverOrCopies) {
  EventsTable t = model::collect_events(std::vector<Event>{ev("a")});
  // Nobody else holds the other table: its entries are taken over.
  EventsTable sole = model::collect_events(std::vector<Event>{ev("b")});
  const SharedEvent b = (*sole)[0];
  model::extend(t, std::move(sole));
  EXPECT_TRUE(same_storage((*t)[1], b));
  // Another document still holds it: copied, the other left untouched.
  EventsTable held = model::collect_events(std::vector<Event>{ev("c"), ev("d")});
  EventsTable other_document = held;
  model::extend(t, std::move(held));
  EXPECT_EQ(ids(t), (std::vector<std::string>{"a", "b", "c", "d"}));
  EXPECT_EQ(ids(other_document), (std::vector<std::string>{"c", "d"}));
  EXPECT_TRUE(same_storage((*t)[2], (*other_document)[0]));
  // From shared events, borrowed events and owned events.
  model::extend(t, std::vector<SharedEvent>{SharedEvent(ev("e"))});
  const std::vector<Event> borrowed{ev("f")};
  model::extend(t, borrowed);
  model::extend(t, std::vector<Event>{ev("g"), ev("h")});
  model::push(t, (*t)[0]);
  EXPECT_EQ(ids(t), (std::vector<std::string>{"a", "b", "c", "d", "e", "f", "g", "h", "a"}));
  EXPECT_TRUE(same_storage((*t)[0], (*t)[8]));
  EXPECT_EQ(borrowed[0].id, "f");
}

TEST(EventsTable, Equality) {
  EventsTable a = model::collect_events(std::vector<Event>{ev("a"), ev("b")});
  EventsTable b = model::collect_events(std::vector<Event>{ev("a"), ev("b")});
  EXPECT_TRUE(a == b);  // different storage, equal events
  EXPECT_TRUE(model::equals_events(a, {ev("a"), ev("b")}));
  EXPECT_FALSE(model::equals_events(a, {ev("a")}));
  EXPECT_FALSE(model::equals_events(a, {ev("a"), ev("c")}));
}

TEST(EventsTable, Json) {
  EventsTable empty = model::collect_events(std::vector<Event>{});
  EXPECT_EQ(records::to_json(empty), "[]");
  auto back = records::from_json<EventsTable>("[]");
  ASSERT_TRUE(back);
  EXPECT_TRUE((*back)->empty());
  EXPECT_FALSE(same_storage(*back, empty));

  EventsTable t = model::collect_events(std::vector<Event>{ev("a"), ev("b")});
  const std::string text = records::to_json(t);
  EXPECT_EQ(text, "[" + records::to_json(ev("a")) + "," + records::to_json(ev("b")) + "]");
  auto read = records::from_json<EventsTable>(text);
  ASSERT_TRUE(read) << read.error().to_string();
  EXPECT_TRUE(*read == t);
  EXPECT_EQ((**read)[0].strong_count(), 1u);  // each event in storage of its own
  auto bad = records::from_json<EventsTable>("[{}]");
  ASSERT_FALSE(bad);
  EXPECT_EQ(bad.error().to_string(), "missing field `id` at line 1 column 3");
}

}  // namespace
