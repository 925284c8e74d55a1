// Score slices: written from a document and read back into an equal score,
// every required key's failure, the order of the checks, profile and layout
// settling, and the history snapshot.

#include <gtest/gtest.h>

#include <functional>

#include "fixture.h"
#include "model/page_lookups.h"
#include "model/score_slice.h"

namespace {

using lookups_fixture::piano_score;
using lookups_fixture::tracks_score;
using model::Document;

json::Object& members(json::Value& v) { return v.as_object(); }

std::string read_error(const json::Value& slice) {
  auto d = model::from_score_slice(slice);
  return d ? "ok" : d.error();
}

TEST(ScoreSlices, NewDocumentSliceWithoutEvents) {
  const json::Value s = model::score_slice_without_events(lookups_fixture::new_document());
  const json::Object& o = s.as_object();
  EXPECT_EQ(*o.find("schema_version"), json::Value("1.0.0"));
  EXPECT_EQ(*o.find("events"), json::Value(json::Array{}));
  EXPECT_EQ(*o.find("layouts"), json::Value(json::Array{json::Object{{"id", "layout_score"}, {"offsets", json::Array{}}}}));
  EXPECT_EQ(o.find("profiles")->as_array().size(), 2u);
  for (const char* absent : {"timing_tracks", "time_signatures", "score_info"}) EXPECT_FALSE(o.contains(absent)) << absent;
  // Members are kept in key order.
  std::vector<std::string> keys;
  for (const auto& [k, v] : o) keys.push_back(k);
  EXPECT_TRUE(std::is_sorted(keys.begin(), keys.end()));
}

TEST(ScoreSlices, WrittenAndReadBack) {
  Document d = tracks_score();
  d.revision = 7;
  d.score_info.subtitle = "Sketch";
  model::PageSpec p = model::default_page();
  p.id = "a4";
  d.page_specs.push_back(p);
  d.layout_page_specs["layout_score"] = "a4";
  const json::Value full = model::to_score_slice(d);
  json::Value without = model::score_slice_without_events(d);
  EXPECT_NE(full, without);
  members(without).insert_or_assign("events", *full.get("events"));
  EXPECT_EQ(full, without);  // only the events differ
  EXPECT_EQ(full.get("events")->as_array().size(), 2u);
  EXPECT_EQ(*full.get("layouts")->as_array()[0].get("page_spec_id"), json::Value("a4"));

  auto back = model::from_score_slice(full);
  ASSERT_TRUE(back) << back.error();
  EXPECT_EQ(back->document_id, "doc-1");
  EXPECT_EQ(back->revision, 7u);
  EXPECT_EQ(back->measures, d.measures);
  EXPECT_EQ(back->timing_tracks, d.timing_tracks);
  EXPECT_EQ(back->time_signatures, d.time_signatures);
  EXPECT_EQ(back->voices, d.voices);
  EXPECT_EQ(back->layout_page_specs, d.layout_page_specs);
  EXPECT_EQ(back->score_info, d.score_info);
  // Staves and layouts travel reduced: ids and references only.
  ASSERT_EQ(back->staffs.size(), 2u);
  EXPECT_EQ(back->staffs[1], (model::Staff{"s2", "a1", ""}));
  ASSERT_EQ(back->layouts.size(), 1u);
  EXPECT_EQ(back->layouts[0].id, "layout_score");
  EXPECT_EQ(back->layouts[0].assignment_ids, (std::vector<std::string>{"a1"}));
  EXPECT_EQ(back->layouts[0].profile_id, "new-project-default");
  ASSERT_EQ(back->events->size(), 2u);
  EXPECT_EQ(*(*back->events)[1], *(*d.events)[1]);
  // Import baselines: a copy of every event by id.
  ASSERT_EQ(back->reading_source_baselines->size(), 2u);
  EXPECT_EQ(*back->reading_source_baselines->at("e2"), *(*d.events)[1]);
  // What a slice does not carry keeps its new-document value.
  EXPECT_EQ(back->tempo_quarter_bpm, 120u);
  EXPECT_EQ(model::to_score_slice(*back), full);
}

TEST(ScoreSlices, EveryRequiredKey) {
  const json::Value base = model::to_score_slice(piano_score());
  ASSERT_EQ(read_error(base), "ok");
  struct Case {
    const char* key;
    std::string message;
  };
  const Case cases[] = {
      {"document_id", "missing document_id"},
      {"revision", "missing revision"},
      {"measures", "invalid type: null, expected a sequence"},
      {"assignments", "invalid type: null, expected a sequence"},
      {"staffs", "invalid type: null, expected a sequence"},
      {"voices", "invalid type: null, expected a sequence"},
      {"events", "invalid type: null, expected a sequence"},
      {"layouts", "invalid type: null, expected a sequence"},
      {"reading_issues", "invalid type: null, expected a sequence"},
      {"original_provenance", "invalid type: null, expected struct Provenance"},
  };
  for (const auto& c : cases) {
    json::Value slice = base;
    members(slice).erase(c.key);
    EXPECT_EQ(read_error(slice), c.message) << c.key << " absent";
    members(slice).insert_or_assign(c.key, json::Value(true));
    const std::string wrong_kind = read_error(slice);
    EXPECT_NE(wrong_kind, "ok") << c.key;
    EXPECT_EQ(wrong_kind.find('\n'), std::string::npos) << c.key;
  }
}

TEST(ScoreSlices, OrderOfTheFirstChecks) {
  json::Value slice = model::to_score_slice(piano_score());
  members(slice).erase("revision");
  members(slice).insert_or_assign("document_id", 5);
  EXPECT_EQ(read_error(slice), "missing document_id");
  members(slice).insert_or_assign("document_id", "d");
  for (json::Value revision : {json::Value(-1), json::Value(3.0), json::Value("3")}) {
    members(slice).insert_or_assign("revision", revision);
    EXPECT_EQ(read_error(slice), "missing revision");
  }
  members(slice).insert_or_assign("revision", 0);
  EXPECT_EQ(read_error(slice), "ok");
  // A malformed rational in the profiles wins over every later problem.
  json::Value profiles = *slice.get("profiles");
  members(profiles.as_array()[0]).insert_or_assign("a", json::Object{{"n", 1}, {"d", 0}});
  members(slice).insert_or_assign("profiles", profiles);
  members(slice).erase("measures");
  EXPECT_EQ(read_error(slice), "schema_invalid: rational at /profiles/0/a is malformed or not in lowest terms");
}

TEST(ScoreSlices, OptionalKeys) {
  const json::Value base = model::to_score_slice(piano_score());
  json::Value slice = base;
  members(slice).insert_or_assign("timing_tracks", nullptr);
  members(slice).insert_or_assign("styles", nullptr);
  auto d = model::from_score_slice(slice);
  ASSERT_TRUE(d) << d.error();
  EXPECT_TRUE(d->timing_tracks.empty());
  EXPECT_TRUE(d->styles.empty());

  members(slice).insert_or_assign("timing_tracks", 3);
  EXPECT_EQ(read_error(slice).rfind("timing_tracks: ", 0), 0u) << read_error(slice);
  for (const char* key : {"page_specs", "styles", "profiles", "lyrics", "beam_groups", "cue_policies", "time_signatures"}) {
    slice = base;
    members(slice).insert_or_assign(key, json::Array{json::Value(1)});
    EXPECT_EQ(read_error(slice).rfind(std::string(key) + ": ", 0), 0u) << read_error(slice);
  }
  slice = base;
  members(slice).insert_or_assign("score_info", nullptr);
  EXPECT_NE(read_error(slice), "ok");
  EXPECT_EQ(read_error(slice).find("score_info"), std::string::npos) << "no key prefix: " << read_error(slice);

  EXPECT_EQ(model::slice_records<model::PageSpec>(json::Object{}, "page_specs"), std::vector<model::PageSpec>{});
  EXPECT_EQ(model::slice_records<model::TimeSig>(base, "time_signatures")->size(), 1u);
}

TEST(ScoreSlices, ProfilesAndLayoutProfiles) {
  json::Value slice = model::to_score_slice(piano_score());
  json::Array layouts;
  layouts.push_back(json::Object{{"id", "full"}, {"offsets", json::Array{}}, {"kind", "score"}});
  layouts.push_back(json::Object{{"id", "violin"}, {"offsets", json::Array{}}, {"kind", "part"}});
  layouts.push_back(json::Object{{"id", "alt"}, {"offsets", json::Array{}}, {"kind", "alternative"}});
  layouts.push_back(json::Object{{"id", "own"}, {"offsets", json::Array{}}, {"kind", "part"}, {"profile_id", "mine"}});
  members(slice).insert_or_assign("layouts", layouts);
  members(slice).erase("profiles");
  auto d = model::from_score_slice(slice);
  ASSERT_TRUE(d) << d.error();
  std::vector<std::string> profile_ids;
  for (const auto& l : d->layouts) profile_ids.push_back(l.profile_id);
  EXPECT_EQ(profile_ids, (std::vector<std::string>{"new-project-default", "part", "part", "mine"}));
  EXPECT_EQ(d->profiles.size(), 2u);

  members(slice).insert_or_assign("profiles", nullptr);
  d = model::from_score_slice(slice);
  ASSERT_TRUE(d) << d.error();
  EXPECT_TRUE(d->profiles.empty());
  EXPECT_EQ(d->layouts[0].profile_id, "");
}

TEST(ScoreSlices, AssignmentsNeedALayout) {
  json::Value slice = model::to_score_slice(piano_score());
  members(slice).insert_or_assign("layouts", json::Array{});
  EXPECT_EQ(read_error(slice), "score slice carries assignments but no layout");
  json::Value assignments = *slice.get("assignments");
  assignments.as_array().push_back(json::Object{{"id", "a0"}, {"instrument", *assignments.as_array()[0].get("instrument")}});
  members(slice).insert_or_assign("assignments", assignments);
  members(slice).insert_or_assign(
      "layouts", json::Array{json::Object{{"id", "l"}, {"offsets", json::Array{}}, {"assignment_ids", json::Array{"a0"}}}});
  auto d = model::from_score_slice(slice);
  ASSERT_TRUE(d) << d.error();
  EXPECT_EQ(d->layouts.front().assignment_ids, (std::vector<std::string>{"a0", "a1"}));
}

TEST(ScoreSlices, LaterChecksFailWithTheirOwnMessages) {
  json::Value slice = model::to_score_slice(piano_score());
  json::Value layouts = *slice.get("layouts");
  members(layouts.as_array()[0]).insert_or_assign("page_spec_id", "missing");
  json::Value dangling = slice;
  members(dangling).insert_or_assign("layouts", layouts);
  EXPECT_EQ(read_error(dangling),
            "dangling_reference: layout layout_score names page_spec missing, which the document does not hold");

  json::Value tracks = model::to_score_slice(tracks_score());
  json::Value bad_tracks = tracks;
  members(bad_tracks).insert_or_assign("timing_tracks", json::Array{});
  EXPECT_EQ(read_error(bad_tracks), "ok");  // an empty list is no tracks at all
  members(bad_tracks).insert_or_assign("timing_tracks", json::Array{json::Object{
                                                            {"id", "t"}, {"staff_ids", json::Array{"s1"}}, {"measure_ids", json::Array{"zz"}}}});
  EXPECT_EQ(read_error(bad_tracks), "timing track t has missing bar zz");

  json::Value events = *slice.get("events");
  events.as_array().push_back(events.as_array()[0]);
  members(slice).insert_or_assign("events", events);
  EXPECT_EQ(read_error(slice), "duplicate_event_identity: cannot freeze imported event e1");
}

TEST(Snapshots, DropHistoryAndKeepTheScore) {
  Document d = piano_score();
  d.undo_stack.emplace_back();
  d.redo_stack.emplace_back();
  d.receipts.emplace("r1", model::Receipt{});
  d.history.tombstones["k"] = "v";
  d.caret_ids = {"e1"};
  const Document s = model::snapshot_state(d);
  EXPECT_TRUE(s.undo_stack.empty());
  EXPECT_TRUE(s.redo_stack.empty());
  EXPECT_TRUE(s.receipts.empty());
  EXPECT_EQ(s.history, history::HistoryState{});
  EXPECT_EQ(s.caret_ids, d.caret_ids);
  EXPECT_TRUE(s.semantic_music_eq(d));
  EXPECT_EQ(s.measures, d.measures);
  EXPECT_EQ(&*s.events, &*d.events);  // the event table is shared, not copied
  Document without_history = d;
  without_history.undo_stack.clear();
  without_history.redo_stack.clear();
  without_history.receipts.clear();
  without_history.history = {};
  EXPECT_EQ(s, without_history);
}

}  // namespace
