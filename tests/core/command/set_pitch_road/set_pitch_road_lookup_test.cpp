// set_pitch through the road finds its events through the table's id index,
// which the body carries over to the edited table: lookups stay right when
// the table is renamed, cut and reordered between commands.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "command/dispatch_road.h"
#include "core/command/set_pitch/fixture.h"
#include "core/persist/gate/gate_fixture.h"
#include "json/writer.h"
#include "model/event_index.h"

namespace {

using pitch_rows_fixture::set_pitch_command;

std::string status_of(const json::Value& r) {
  const json::Value* s = r.get("status");
  return s && s->is_string() ? s->as_string() : "";
}

const model::Event* scanned(const model::Document& d, std::string_view id) {
  for (const auto& e : *d.events)
    if (e->id == id) return &*e;
  return nullptr;
}

void expect_index_matches_scan(const model::Document& d) {
  const auto index = model::event_index(d.events);
  std::vector<std::string> ids{"e21", "l2", "missing"};
  for (const auto& e : *d.events) ids.push_back(e->id);
  for (const auto& id : ids) {
    const auto at = index->find(*d.events, id);
    EXPECT_EQ(at ? &*(*d.events)[*at] : nullptr, scanned(d, id)) << id;
    EXPECT_EQ(d.event(id), scanned(d, id)) << id;
  }
}

class SetPitchRoadLookup : public testing::Test {
 protected:
  json::Value set(std::string_view pitch_id, std::string_view step, int octave) {
    const json::Value env = command::envelope(fmt::format("c{}", ++n_), live.document_id, live.revision, "apply",
                                              set_pitch_command(pitch_id, step, octave));
    return command::dispatch_json(live, env, gate_fixture::contract());
  }
  std::string pitch_of(std::string_view id) const {
    const model::Event* e = scanned(live, id);
    return e && !e->pitches.empty() ? fmt::format("{}{}", e->pitches[0].step, e->pitches[0].octave) : "-";
  }

  model::Document live = gate_fixture::clean_score();
  int n_ = 0;
};

TEST_F(SetPitchRoadLookup, EditsLandOnTheRightEventsAcrossTableChanges) {
  ASSERT_EQ(status_of(set("e10_p0", "D", 5)), "applied");
  EXPECT_EQ(pitch_of("e10"), "D5");
  EXPECT_EQ(pitch_of("e11"), "D5");  // tied
  EXPECT_NE(model::cached_event_index(live.events), nullptr);
  expect_index_matches_scan(live);

  live.event_mut("e21")->id = "x21";
  ASSERT_EQ(status_of(set("x21_p0", "F", 5)), "applied");
  EXPECT_EQ(pitch_of("x21"), "F5");
  EXPECT_EQ(status_of(set("e21_p0", "F", 5)), "rejected");
  expect_index_matches_scan(live);

  std::erase_if(model::entries_mut(live.events), [](const auto& e) { return e->id == "l2"; });
  auto& entries = model::entries_mut(live.events);
  std::reverse(entries.begin(), entries.end());
  ASSERT_EQ(status_of(set("l3_p0", "G", 2)), "applied");
  ASSERT_EQ(status_of(set("e32_p0", "A", 4)), "applied");
  EXPECT_EQ(status_of(set("l2_p0", "G", 2)), "rejected");
  EXPECT_EQ(pitch_of("l3"), "G2");
  EXPECT_EQ(pitch_of("e32"), "A4");
  EXPECT_EQ(pitch_of("l1"), "C3");
  expect_index_matches_scan(live);
}

}  // namespace
