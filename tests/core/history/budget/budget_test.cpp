// Undo groups and the storage budget: group identity, the group cap, what
// protects a group, eviction to the budget and its floor, resident bytes
// with shared lists and chunks, and the per-thread cache against a count
// from scratch.

#include <thread>

#include "budget_fixture.h"
#include "core/history/snapshots/snapshot_fixture.h"
#include "history/owed_deflate.h"
#include "history/undo_window.h"

namespace {

using namespace budget_fixture;
using history::Snapshot;

model::TaskRecord open_task(std::vector<std::string> command_ids, std::string state = "Running") {
  model::TaskRecord t;
  t.id = "t1";
  t.state = std::move(state);
  t.command_ids = std::move(command_ids);
  t.source_revision = 999999;
  return t;
}

std::uint64_t from_scratch(const model::Document& d) {
  const auto sources = history::snapshot_sources(d);
  return history::count_resident(sources, true);
}

TEST(BudgetMeasure, SharedListsAndChunksAreChargedOnce) {
  model::Document d = document(3);
  const auto shared = chunk(1000, 1);
  const auto one_list = list({shared, chunk(500, 2)});
  d.undo_stack.push_back({"c1", snapshot(one_list, 1)});
  d.undo_stack.push_back({"c2", snapshot(one_list, 2)});  // same list object
  // Equal contents but a list of its own: its references count again.
  d.redo_stack.push_back({"c3", snapshot(list({shared, shared}), 3)});
  const std::uint64_t expected = 2 * 32 + 1000 + 500 + 2 * 32;
  EXPECT_EQ(history::resident_bytes(d), expected);
  EXPECT_EQ(from_scratch(d), expected);
  EXPECT_EQ(history::distinct_sized(d.undo_stack), 2 * 32 + 1000 + 500u);
  EXPECT_EQ(history::distinct_sized(d.redo_stack), 2 * 32 + 1000u);
  EXPECT_TRUE(history::within_budget(d));
}

TEST(BudgetMeasure, EstimateOfAChunkNotYetDeflated) {
  EXPECT_EQ(history::chunk_size_estimate(100000), 110128u);
  EXPECT_EQ(history::chunk_size_estimate(0), 133u);
}

TEST(BudgetMeasure, PreviewCandidatesCountButNotTheirOwnPreviews) {
  model::Document d = document(2);
  d.undo_stack.push_back({"c1", sized(100, 1)});
  model::Document candidate = document(2);
  candidate.undo_stack.push_back({"c1", sized(1000, 1)});
  model::Document inner = document(2);
  inner.undo_stack.push_back({"c9", sized(7000, 1)});
  candidate.previews.emplace("p_inner", model::pending::PreviewRecord(std::move(inner), 0, 0));
  d.previews.emplace("p1", model::pending::PreviewRecord(std::move(candidate), 0, 0));
  EXPECT_EQ(history::resident_bytes(d), 32 + 100 + 32 + 1000u);
}

// The cache follows whatever it measured last; its answers equal a count from
// scratch through additions, removals and a switch between documents.
TEST(BudgetMeasure, CacheAgreesWithACountFromScratch) {
  model::Document a = document(10), b = document(10);
  add_groups(a, 10, 3000);
  b.undo_stack.push_back({"x", sized(777, 1)});
  for (int round = 0; round < 3; ++round) {
    EXPECT_EQ(history::resident_bytes(a), from_scratch(a));
    EXPECT_EQ(history::resident_bytes(b), from_scratch(b));
    a.history.applied_groups.erase(a.history.applied_groups.begin());
    b.undo_stack.push_back({"y", b.undo_stack.back().snapshot});
    b.redo_stack.push_back({"z", sized(10 + round, 1)});
  }
  // Another thread keeps its own cache and gives the same answers.
  std::uint64_t there = 0;
  std::thread([&] { there = history::resident_bytes(a); }).join();
  EXPECT_EQ(there, history::resident_bytes(a));
}

TEST(RecordGroup, RefusesGroupsOfAnotherScoreOrOutOfOrder) {
  struct Case {
    const char* name;
    Snapshot before, after;
  } cases[] = {
      {"before of another document", snapshot(list({}), 4, "doc-2"), snapshot(list({}), 5)},
      {"after of another document", snapshot(list({}), 4), snapshot(list({}), 5, "doc-2")},
      {"after is not the document's revision", snapshot(list({}), 3), snapshot(list({}), 4)},
      {"before not older than after", snapshot(list({}), 5), snapshot(list({}), 5)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    model::Document d = document(5);
    auto r = history::record_group(d, "c5", c.before, c.after);
    ASSERT_FALSE(r);
    EXPECT_EQ(r.error().code, "invalid_history");
    EXPECT_EQ(r.error().message, "applied group identity or revision order differs from active score");
    EXPECT_TRUE(d.history.applied_groups.empty());
  }
  model::Document d = document(5);
  ASSERT_TRUE(history::record_group(d, "c5", snapshot(list({}), 4), snapshot(list({}), 5)));
  EXPECT_EQ(group_ids(d), std::vector<std::string>{"c5"});
}

TEST(RecordGroup, CapRemovesTheOldestUnprotectedGroup) {
  // 1000 groups, then the 1001st: the oldest goes.
  model::Document d = document();
  add_groups(d, 1000, 0);
  d.revision = 1001;
  ASSERT_TRUE(history::record_group(d, "c1001", sized(0, 1000), sized(0, 1001)));
  ASSERT_EQ(d.history.applied_groups.size(), 1000u);
  EXPECT_EQ(d.history.applied_groups.front().command_id, "c2");

  // The oldest protected by an open task: with 1001 nothing goes.
  model::Document held = document();
  add_groups(held, 1000, 0);
  held.tasks.push_back(open_task({"c1"}));
  held.revision = 1001;
  ASSERT_TRUE(history::record_group(held, "c1001", sized(0, 1000), sized(0, 1001)));
  EXPECT_EQ(held.history.applied_groups.size(), 1001u);
  // With 1002 the second oldest goes and 1001 stay.
  held.revision = 1002;
  ASSERT_TRUE(history::record_group(held, "c1002", sized(0, 1001), sized(0, 1002)));
  ASSERT_EQ(held.history.applied_groups.size(), 1001u);
  EXPECT_EQ(held.history.applied_groups[0].command_id, "c1");
  EXPECT_EQ(held.history.applied_groups[1].command_id, "c3");
}

TEST(ProtectedGroups, PreviewsOpenTasksAndNamedVersionSources) {
  model::Document d = document();
  add_groups(d, 8, 0);
  model::pending::PreviewRecord preview(document(), 0, 0);
  preview.command_id = "c1";
  preview.base_revision = 3;  // c3's after, c4's before
  preview.scope = json::Value(json::Object{{"ids", json::Value(json::Array{json::Value("c5")})}});
  preview.changes.push_back(json::Value(json::Object{{"c6", json::Value("not a key")}}));
  d.previews.emplace("preview_c1", std::move(preview));
  d.tasks.push_back(open_task({"c7"}));
  d.tasks.push_back(open_task({"c2"}, "Completed"));
  history::NamedVersion version;
  version.id = "v1";
  version.snapshot = sized(0, 8);
  version.source_refs = json::Value(json::Array{json::Value(json::Object{{"command", json::Value("c8")}})});
  d.history.named_versions.emplace("v1", version);
  EXPECT_EQ(history::protected_groups(d), (std::set<std::string>{"c1", "c3", "c4", "c5", "c7", "c8"}));
}

TEST(EvictToBudget, SmallHistoriesAreLeftAlone) {
  model::Document d = document();
  add_groups(d, 200, 1000);
  auto report = history::evict_to_budget(d);
  ASSERT_TRUE(report);
  EXPECT_FALSE(report->has_value());
  EXPECT_EQ(d.history.applied_groups.size(), 200u);
  EXPECT_FALSE(d.receipts.contains("quillmark.undo.window"));
}

TEST(EvictToBudget, OldestUnprotectedGoFirstWithTheirUndoEntries) {
  model::Document d = document();
  add_groups(d, 70, kMiB);  // 70 MiB of after snapshots
  d.tasks.push_back(open_task({"c1"}));
  for (std::size_t k = 1; k <= 70; ++k)
    d.undo_stack.push_back({"c" + std::to_string(k), d.history.applied_groups[k - 1].before});
  model::Document candidate = document();
  add_groups(candidate, 2, 10);
  candidate.undo_stack.push_back({"c1", sized(10, 0)});
  d.previews.emplace("p1", model::pending::PreviewRecord(std::move(candidate), 0, 0));
  const std::uint64_t before = history::resident_bytes(d);

  auto report = history::evict_to_budget(d);
  ASSERT_TRUE(report) << report.error();
  ASSERT_TRUE(report->has_value());
  EXPECT_LE(history::resident_bytes(d), history::kStorageBudget);
  // c1 stays (the task names it); c2.. go oldest first.
  const auto ids = group_ids(d);
  ASSERT_GE(ids.size(), 2u);
  EXPECT_EQ(ids[0], "c1");
  const std::size_t evicted = 70 - ids.size();
  EXPECT_EQ(ids[1], "c" + std::to_string(2 + evicted));
  // Undo entries older than the last evicted group's after revision are gone.
  ASSERT_FALSE(d.undo_stack.empty());
  EXPECT_EQ(d.undo_stack.front().snapshot.revision, 1 + evicted);
  const auto& preview = *d.previews.at("p1").document;
  EXPECT_TRUE(preview.undo_stack.empty());
  EXPECT_TRUE(preview.history.applied_groups.empty());

  const json::Value& r = **report;
  EXPECT_EQ(r.get("stack")->as_string(), "undo");
  EXPECT_EQ(r.get("evicted")->as_unsigned(), evicted);
  EXPECT_EQ(r.get("retained")->as_unsigned(), d.undo_stack.size());
  EXPECT_EQ(r.get("retained_bytes")->as_unsigned(), history::resident_bytes(d));
  EXPECT_EQ(r.get("evicted_bytes")->as_unsigned(), before - history::resident_bytes(d));
  EXPECT_EQ(d.receipts.at("quillmark.undo.window").result.member("evicted").as_unsigned(), evicted);
}

TEST(EvictToBudget, NeverBelowTheFloor) {
  model::Document d = document();
  add_groups(d, 60, 2 * kMiB);  // the 50 newest alone hold 100 MiB
  auto report = history::evict_to_budget(d);
  ASSERT_FALSE(report);
  EXPECT_EQ(report.error().code, "history_storage_limit");
  const std::uint64_t resident = history::resident_bytes(d);
  EXPECT_EQ(report.error().message,
            fmt::format("protected compressed history needs {} bytes; limit is 67108864", resident));
  EXPECT_EQ(d.history.applied_groups.size(), 50u);  // the older ten went anyway
  EXPECT_EQ(d.history.applied_groups.front().command_id, "c11");

  auto capacity = history::ensure_capacity(d);
  ASSERT_FALSE(capacity);
  EXPECT_EQ(capacity.error(), report.error());
}

TEST(ExpiredRetry, TombstonesRefuseTheirIds) {
  model::Document d = document();
  const std::string digest(64, 'b');
  d.history.tombstones.emplace("c1", digest);
  auto same = history::expired_retry(d, "c1", digest);
  ASSERT_FALSE(same);
  EXPECT_EQ(same.error(), (history::HistoryFault{
                              "history_expired",
                              "command receipt expired at an explicit checkpoint; it cannot be replayed"}));
  auto other = history::expired_retry(d, "c1", std::string(64, 'c'));
  ASSERT_FALSE(other);
  EXPECT_EQ(other.error(),
            (history::HistoryFault{"command_id_collision", "expired command id reused with a different payload"}));
  EXPECT_TRUE(history::expired_retry(d, "c2", digest));  // no receipt either
}

}  // namespace

namespace {

// Chunks made while deflation is deferred stay lazy through every measure
// that the size bound settles.
TEST(BudgetMeasure, TheBoundSettlesSmallHistoriesWithoutDeflating) {
  history::Snapshot lazy;
  {
    history::DeferDeflation defer;
    lazy = snapshot_fixture::encode_bytes(std::string(100000, 'x') + std::string(50000, 'y'), {60000});
    defer.take();
  }
  ASSERT_EQ(lazy.chunk_count(), 2u);
  model::Document d = document(7);
  d.undo_stack.push_back({"c7", lazy});
  EXPECT_TRUE(history::within_budget(d));
  std::vector<model::HistoryEntry> stack = d.undo_stack;
  const history::UndoWindowTrim quick = history::bound_stack(stack, nullptr, false);
  EXPECT_EQ(quick.evicted, 0u);
  EXPECT_EQ(quick.retained_bytes, 2 * 32 + history::chunk_size_estimate(60000) + history::chunk_size_estimate(90000));
  for (const auto& chunk : *lazy.chunks) EXPECT_FALSE(chunk->has_deflate());

  // The exact measure deflates, and the cache settles its estimates.
  const std::uint64_t exact = history::resident_bytes(d);
  for (const auto& chunk : *lazy.chunks) EXPECT_TRUE(chunk->has_deflate());
  EXPECT_EQ(exact, 2 * 32 + (*lazy.chunks)[0]->deflate().size() + (*lazy.chunks)[1]->deflate().size());
  EXPECT_EQ(history::bound_stack(stack).retained_bytes, exact);
}

}  // namespace
