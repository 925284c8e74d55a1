// Lookups of events by id through the per-storage index must answer exactly
// as a scan for the first match in table order, whatever was done to the
// table in between.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/model/document/fixture.h"
#include "model/event_index.h"

namespace {

using rational::Rational;

// More events than a scan is kept for, with one id held twice.
model::Document large_score() {
  model::Document d = document_fixture::small_score();
  for (int i = 0; i < 200; ++i)
    model::push(d.events, document_fixture::note("n" + std::to_string(i), "m1", "v_rh", Rational{0, 1}));
  model::push(d.events, document_fixture::note("n7", "m2", "v_rh", Rational{0, 1}));
  return d;
}

const model::Event* scanned(const model::Document& d, std::string_view id) {
  for (const auto& e : *d.events)
    if (e->id == id) return &*e;
  return nullptr;
}

std::vector<std::string> probe_ids(const model::Document& d) {
  std::vector<std::string> ids{"", "missing", "n7", "n", "n1999", "e10"};
  for (const auto& e : *d.events) ids.push_back(e->id);
  return ids;
}

// Twice over, so the second round goes through a built index.
void expect_lookups_match_scan(const model::Document& d, std::string_view step) {
  for (int round = 0; round < 2; ++round)
    for (const auto& id : probe_ids(d)) ASSERT_EQ(d.event(id), scanned(d, id)) << step << ": " << id;
  const auto index = model::event_index(d.events);
  for (const auto& id : probe_ids(d)) {
    const auto at = index->find(*d.events, id);
    ASSERT_EQ(at ? &*(*d.events)[*at] : nullptr, scanned(d, id)) << step << ": " << id;
  }
}

TEST(EventIndex, AnswersAsTheFirstMatchAfterEveryKindOfChange) {
  model::Document d = large_score();
  expect_lookups_match_scan(d, "start");
  EXPECT_TRUE(model::event_index(d.events)->has_repeats());

  ASSERT_TRUE(model::insert(d.events, 0, document_fixture::note("n150", "m1", "v_rh", Rational{0, 1})));
  expect_lookups_match_scan(d, "repeat inserted in front");

  model::entries_mut(d.events).erase(model::entries_mut(d.events).begin());
  expect_lookups_match_scan(d, "front erased");

  model::push(d.events, document_fixture::note("fresh", "m1", "v_rh", Rational{0, 1}));
  expect_lookups_match_scan(d, "appended");

  d.event_mut("n20")->id = "renamed";
  expect_lookups_match_scan(d, "renamed through event_mut");

  model::entries_mut(d.events)[30].write().id = "n40";
  expect_lookups_match_scan(d, "renamed to an existing id");

  auto& entries = model::entries_mut(d.events);
  std::swap(entries[5], entries[100]);
  expect_lookups_match_scan(d, "reordered");

  std::erase_if(model::entries_mut(d.events), [](const auto& e) { return e->id == "n7" || e->id == "n40"; });
  EXPECT_FALSE(model::event_index(d.events)->has_repeats());
  expect_lookups_match_scan(d, "repeats removed");
}

TEST(EventIndex, CopiesShareTheIndexAndWritesKeepingIdsCarryItOver) {
  model::forget_event_indexes();
  model::Document live = large_score();
  expect_lookups_match_scan(live, "live");
  const std::uint64_t built = model::event_indexes_built();

  model::Document copy = live;
  expect_lookups_match_scan(copy, "copy");
  EXPECT_EQ(model::event_indexes_built(), built);

  model::entries_mut_keeping_ids(copy.events)[0].write().pitches.clear();
  expect_lookups_match_scan(copy, "pitch changed");
  expect_lookups_match_scan(live, "live after the copy changed");
  EXPECT_EQ(model::event_indexes_built(), built);
  EXPECT_TRUE(copy.event((*copy.events)[0]->id)->pitches.empty());
  EXPECT_FALSE(live.event((*live.events)[0]->id)->pitches.empty());

  // Any other write access retires the index of the storage it leaves.
  model::entries_mut(copy.events);
  EXPECT_EQ(model::cached_event_index(copy.events), nullptr);
  expect_lookups_match_scan(copy, "after a plain write");
}

}  // namespace
