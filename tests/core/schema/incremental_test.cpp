// Validation against the last value that passed the same validator.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "json/reader.h"
#include "schema/contract.h"
#include "schema/events_incremental.h"
#include "schema/incremental.h"

namespace {

json::Value J(std::string_view text) {
  auto v = json::parse(text);
  EXPECT_TRUE(v.has_value()) << text;
  return v ? std::move(*v) : json::Value();
}

constexpr std::string_view kSchema = R"({"$defs":{"score_slice":{"type":"object","properties":{
  "measures":{"type":"array","items":{"type":"object","required":["id"],"properties":{"order":{"type":"integer"}}}},
  "events":{"type":"array","items":{"type":"object","required":["id"],"properties":{"pitch":{"type":"integer"}}}}}}}})";

json::Value slice_with(int changed_order) {
  json::Array measures;
  for (int i = 0; i < 10; ++i) {
    json::Object m;
    m["id"] = json::Value("m" + std::to_string(i));
    m["order"] = json::Value(i == 4 ? changed_order : i);
    measures.emplace_back(std::move(m));
  }
  json::Object slice;
  slice["measures"] = json::Value(std::move(measures));
  slice["events"] = json::Value(json::Array{});
  return json::Value(std::move(slice));
}

TEST(IncrementalSlice, SkipsUnchangedItemsAgainstTheLastCleanSlice) {
  schema::IncrementalValidator v;
  auto walked = [&] { return v.stats().items_walked; };
  schema::ContractSchema s(J(kSchema));
  std::uint64_t start = walked();
  ASSERT_TRUE(v.score_slice(s, slice_with(4)));
  EXPECT_EQ(walked() - start, 10u);

  start = walked();
  ASSERT_TRUE(v.score_slice(s, slice_with(40)));
  EXPECT_EQ(walked() - start, 1u);

  // A failure keeps the last clean slice: the next check still skips against it.
  json::Value bad = slice_with(40);
  bad.as_object()["measures"].as_array()[7].as_object()["order"] = json::Value("x");
  auto r = v.score_slice(s, bad);
  ASSERT_FALSE(r);
  EXPECT_EQ(r.error().pointer, "/measures/7/order");
  start = walked();
  ASSERT_TRUE(v.score_slice(s, slice_with(41)));
  EXPECT_EQ(walked() - start, 1u);

  // An equal schema from another load is the same schema.
  schema::ContractSchema twin(J(kSchema));
  start = walked();
  ASSERT_TRUE(v.score_slice(twin, slice_with(41)));
  EXPECT_EQ(walked() - start, 0u);

  // A schema whose JSON differs makes the check a full one.
  json::Value other = J(kSchema);
  other.as_object()["title"] = json::Value("other");
  schema::ContractSchema changed(std::move(other));
  start = walked();
  ASSERT_TRUE(v.score_slice(changed, slice_with(41)));
  EXPECT_EQ(walked() - start, 10u);

  v.forget();
  start = walked();
  ASSERT_TRUE(v.score_slice(changed, slice_with(41)));
  EXPECT_EQ(walked() - start, 10u);
}

// Two documents validated on one thread keep apart what each last passed.
TEST(IncrementalSlice, EachValidatorKeepsItsOwnMemo) {
  schema::ContractSchema s(J(kSchema));
  schema::IncrementalValidator first, second;
  ASSERT_TRUE(first.score_slice(s, slice_with(4)));
  ASSERT_TRUE(second.score_slice(s, slice_with(5)));
  const std::uint64_t before = first.stats().items_walked;
  ASSERT_TRUE(first.score_slice(s, slice_with(4)));
  EXPECT_EQ(first.stats().items_walked - before, 0u);
  std::uint64_t other_thread = 0;
  std::thread([&] {
    const std::uint64_t start = second.stats().items_walked;
    ASSERT_TRUE(second.score_slice(s, slice_with(5)));
    other_thread = second.stats().items_walked - start;
  }).join();
  EXPECT_EQ(other_thread, 0u);  // the memo went with its owner, not the thread
}

// A stand-in for the document's shared, copy-on-write events table.
struct FakeEvent {
  std::string id;
  json::Value pitch;
  friend bool operator==(const FakeEvent&, const FakeEvent&) = default;
};
using EventPtr = std::shared_ptr<const FakeEvent>;
using EventTable = std::shared_ptr<const std::vector<EventPtr>>;

int written = 0;

struct FakeTraits {
  using Table = EventTable;
  static const void* identity(const Table& t) { return t.get(); }
  static std::size_t size(const Table& t) { return t->size(); }
  static const void* record(const Table& t, std::size_t i) { return (*t)[i].get(); }
  static std::string_view id(const Table& t, std::size_t i) { return (*t)[i]->id; }
  static bool equal(const Table& a, std::size_t i, const Table& b, std::size_t j) { return *(*a)[i] == *(*b)[j]; }
  static std::expected<json::Value, std::string> to_json(const Table& t, std::size_t i) {
    ++written;
    if ((*t)[i]->id == "unwritable") return std::unexpected(std::string("cannot write event"));
    json::Object o;
    o["id"] = json::Value((*t)[i]->id);
    o["pitch"] = (*t)[i]->pitch;
    return json::Value(std::move(o));
  }
  static std::expected<json::Value, std::string> to_json_array(const Table& t) {
    json::Array a;
    for (std::size_t i = 0; i < t->size(); ++i) {
      auto v = to_json(t, i);
      if (!v) return std::unexpected(v.error());
      a.push_back(std::move(*v));
    }
    return json::Value(std::move(a));
  }
};

EventTable table(std::vector<EventPtr> events) { return std::make_shared<const std::vector<EventPtr>>(std::move(events)); }
EventPtr ev(std::string id, json::Value pitch) { return std::make_shared<const FakeEvent>(FakeEvent{std::move(id), std::move(pitch)}); }

TEST(IncrementalEvents, WritesOnlyTouchedEvents) {
  schema::IncrementalValidator v;
  schema::ContractSchema s(J(kSchema));
  std::vector<EventPtr> events;
  for (int i = 0; i < 6; ++i) events.push_back(ev("e" + std::to_string(i), json::Value(60 + i)));
  EventTable first = table(events);

  written = 0;
  ASSERT_TRUE(v.events<FakeTraits>(s, first));
  EXPECT_EQ(written, 6);

  // The very same table: nothing is written.
  written = 0;
  ASSERT_TRUE(v.events<FakeTraits>(s, first));
  EXPECT_EQ(written, 0);

  // One edited event, another copied as an equal record, two swapped.
  std::vector<EventPtr> edited = events;
  edited[2] = ev("e2", json::Value(70));
  edited[3] = ev("e3", json::Value(63));
  std::swap(edited[4], edited[5]);
  written = 0;
  ASSERT_TRUE(v.events<FakeTraits>(s, table(edited)));
  EXPECT_EQ(written, 1);

  // A bad edit is reported at its index and leaves the cache as it was.
  std::vector<EventPtr> bad = edited;
  bad[1] = ev("e1", json::Value("C4"));
  auto r = v.events<FakeTraits>(s, table(bad));
  ASSERT_FALSE(r);
  EXPECT_EQ(r.error(), (schema::SchemaError{"/events/1/pitch", "expected integer"}));

  std::vector<EventPtr> unwritable = edited;
  unwritable.push_back(ev("unwritable", json::Value(1)));
  r = v.events<FakeTraits>(s, table(unwritable));
  ASSERT_FALSE(r);
  EXPECT_EQ(r.error(), (schema::SchemaError{"/events", "cannot write event"}));
}

TEST(IncrementalEvents, EventsNodeWithOtherMembersAlwaysChecksFully) {
  schema::IncrementalValidator v;
  json::Value root = J(kSchema);
  root.as_object()["$defs"].as_object()["score_slice"].as_object()["properties"].as_object()["events"].as_object()["maxItems"] =
      json::Value(100);
  schema::ContractSchema s(std::move(root));
  std::vector<EventPtr> events{ev("a", json::Value(1)), ev("b", json::Value(2))};
  ASSERT_TRUE(v.events<FakeTraits>(s, table(events)));
  events[0] = ev("a", json::Value(3));
  written = 0;
  ASSERT_TRUE(v.events<FakeTraits>(s, table(events)));
  EXPECT_EQ(written, 2);

  // The whole table is walked at "/events".
  events.push_back(ev("c", json::Value("x")));
  auto r = v.events<FakeTraits>(s, table(events));
  ASSERT_FALSE(r);
  EXPECT_EQ(r.error().pointer, "/events/2/pitch");
}

TEST(IncrementalEvents, MissingEventsNode) {
  schema::IncrementalValidator v;
  schema::ContractSchema s(J(R"({"$defs":{"score_slice":{"type":"object"}}})"));
  auto r = v.events<FakeTraits>(s, table({}));
  ASSERT_FALSE(r);
  EXPECT_EQ(r.error(), (schema::SchemaError{"/events", "missing schema def score_slice.properties.events"}));
  schema::ContractSchema none(J("{}"));
  r = v.events<FakeTraits>(none, table({}));
  ASSERT_FALSE(r);
  EXPECT_EQ(r.error(), (schema::SchemaError{"", "missing schema def score_slice"}));
}

TEST(IncrementalEvents, ADifferentSchemaClearsTheCache) {
  schema::IncrementalValidator v;
  schema::ContractSchema s(J(kSchema));
  EventTable t = table({ev("a", json::Value(1)), ev("b", json::Value(2))});
  ASSERT_TRUE(v.events<FakeTraits>(s, t));
  json::Value other = J(kSchema);
  other.as_object()["title"] = json::Value("other");
  schema::ContractSchema changed(std::move(other));
  written = 0;
  ASSERT_TRUE(v.events<FakeTraits>(changed, t));
  EXPECT_EQ(written, 2);
}

}  // namespace
