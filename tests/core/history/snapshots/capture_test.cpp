// Live and shared capture: the memo route, interning by digest, and reuse of
// the newest held chunks after a small edit.

#include <set>

#include "history/capture_shared.h"
#include "history/owed_deflate.h"
#include "history/state_twin.h"
#include "snapshot_fixture.h"

namespace {

using namespace snapshot_fixture;
using history::Snapshot;

void set_first_pitch(model::Document& d, std::string_view id, std::string step) {
  for (model::SharedEvent& e : d.events.write())
    if (e->id == id) e.write().pitches = {pitch::Pitch{std::move(step), 4, Rational{0, 1}}};
}

TEST(LiveCapture, AnUnchangedDocumentIsNotSerializedAgain) {
  on_fresh_thread([] {
    model::Document d = clean_score();
    const history::HeldHistory none;
    auto first = history::capture_live_shared(d, none);
    ASSERT_TRUE(first) << first.error();
    EXPECT_EQ(history::live_serializations(), 1u);

    std::vector<model::HistoryEntry> undo{{"c1", *first}};
    auto second = history::capture_live_shared(d, history::HeldHistory{undo, {}, nullptr});
    ASSERT_TRUE(second) << second.error();
    EXPECT_EQ(history::live_serializations(), 1u);
    EXPECT_EQ(*second, *first);
    EXPECT_EQ(second->chunks, first->chunks);  // the held snapshot, shared

    // A new revision or new deliveries defeat the memo.
    d.revision += 1;
    ASSERT_TRUE(history::capture_live_shared(d, none));
    EXPECT_EQ(history::live_serializations(), 2u);
    ASSERT_TRUE(history::capture_live_shared(d, none));
    EXPECT_EQ(history::live_serializations(), 2u);
    d.deliveries.push_back(model::DeliveryRecord{});
    ASSERT_TRUE(history::capture_live_shared(d, none));
    EXPECT_EQ(history::live_serializations(), 3u);

    // So does an edit, even at the same revision.
    set_first_pitch(d, "e12", "A");
    auto edited = history::capture_live_shared(d, none);
    ASSERT_TRUE(edited);
    EXPECT_EQ(history::live_serializations(), 4u);
    EXPECT_NE(edited->digest, first->digest);
  });
}

TEST(LiveCapture, HistoryFieldsAreSetAsideAndPutBack) {
  on_fresh_thread([] {
    model::Document d = clean_score();
    d.receipts.emplace("c1", model::Receipt::make("{}", model::ReceiptResult(json::Value(json::Object{}))));
    d.undo_stack.resize(2);
    const auto* undo_data = d.undo_stack.data();
    const auto plain = [] {
      model::Document p = clean_score();
      return history::live_payload_with_clean(p, nullptr);
    };
    auto with_history = history::live_payload_with_clean(d, nullptr);
    ASSERT_TRUE(with_history) << with_history.error();
    EXPECT_EQ(d.undo_stack.data(), undo_data);
    EXPECT_EQ(d.receipts.size(), 1u);
    history::forget_state_twin();
    auto without = plain();
    ASSERT_TRUE(without);
    EXPECT_EQ(with_history->digest, without->digest);  // receipts and stacks are not payload
  });
}

TEST(SharedCapture, AnEqualDigestReusesTheHeldSnapshot) {
  on_fresh_thread([] {
    const model::Document d = clean_score();
    auto held_one = Snapshot::capture(d);
    ASSERT_TRUE(held_one);
    history::HistoryState state;
    model::Document older = d;
    older.title = "Older";
    auto old_snapshot = Snapshot::capture(older);
    ASSERT_TRUE(old_snapshot);
    state.applied_groups.push_back({"c1", *old_snapshot, *held_one});
    auto again = history::capture_shared(d, history::HeldHistory{{}, {}, &state});
    ASSERT_TRUE(again) << again.error();
    EXPECT_EQ(again->chunks, held_one->chunks);

    // Named versions are searched too.
    history::HistoryState versions;
    versions.named_versions["v1"] = history::NamedVersion{"v1", "Draft", *held_one, json::Array{}};
    auto from_version = history::capture_shared(d, history::HeldHistory{{}, {}, &versions});
    ASSERT_TRUE(from_version);
    EXPECT_EQ(from_version->chunks, held_one->chunks);
  });
}

TEST(SharedCapture, AnInvalidDocumentIsRefused) {
  on_fresh_thread([] {
    model::Document d = clean_score();
    d.ties.push_back(model::Tie{"t_self", "e10", "e10"});
    auto s = history::capture_shared(d, {});
    ASSERT_FALSE(s);
    EXPECT_EQ(s.error().code, "invalid_history");
    EXPECT_EQ(s.error().message, persist::validate_document(d).error());
  });
}

TEST(SharedCapture, AOneNoteEditCompressesOnlyTheChangedChunks) {
  on_fresh_thread([] {
    model::Document d = long_score(1200);
    auto before = history::capture_live_shared(d, {});
    ASSERT_TRUE(before) << before.error();
    ASSERT_GE(before->chunk_count(), 8u);
    std::vector<model::HistoryEntry> undo{{"c1", *before}};

    set_first_pitch(d, "e600_2", "B");
    d.revision += 1;
    history::Snapshot after;
    history::OwedDeflate owed;
    {
      history::DeferDeflation scope;
      auto captured = history::capture_live_shared(d, history::HeldHistory{undo, {}, nullptr});
      ASSERT_TRUE(captured) << captured.error();
      after = *captured;
      owed = scope.take();
    }
    std::set<const history::Chunk*> old_chunks;
    for (const auto& c : *before->chunks) old_chunks.insert(c.get());
    std::size_t fresh = 0;
    for (const auto& c : *after.chunks) fresh += old_chunks.contains(c.get()) ? 0 : 1;
    EXPECT_EQ(owed.size(), fresh);
    EXPECT_GE(fresh, 1u);
    EXPECT_LE(fresh, 3u);  // the edited chunk, and the head with the revision

    auto restored = Snapshot::restore_for(after, "doc-1");
    ASSERT_TRUE(restored) << restored.error();
    EXPECT_EQ(restored->revision, d.revision);
  });
}

}  // namespace
