#include "persist/clean_twin.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "core/engraving/pool_test_support.h"
#include "core/model/document/fixture.h"
#include "model/document.h"
#include "persist/post_check_fields.h"
#include "schema/contract.h"
#include "twin_fixture.h"

namespace {

using twin_fixture::FreedAt;

// Each test starts and ends with an empty slot on the test thread.
class CleanTwin : public ::testing::Test {
 protected:
  void SetUp() override { persist::forget_clean_candidate(); }
  void TearDown() override { persist::forget_clean_candidate(); }

  schema::ContractSchema schema_{twin_fixture::object_schema()};
};

TEST_F(CleanTwin, RememberKeepsACopyWithoutPostCheckFieldsAndLeavesTheCandidateAsItWas) {
  model::Document candidate = document_fixture::small_score();
  twin_fixture::fill_post_check_fields(candidate);
  const model::Document before = candidate;

  persist::remember_clean_candidate(candidate, schema_);
  EXPECT_EQ(candidate, before);

  std::optional<persist::CleanTwin> twin = persist::borrow_clean_candidate();
  ASSERT_TRUE(twin);
  EXPECT_TRUE(twin->schema.same_instance(schema_));
  model::Document expected = before;
  (void)persist::take_post_check_fields(expected);
  EXPECT_EQ(*twin->document, expected);
  // The twin shares the candidate's event table rather than copying it.
  EXPECT_EQ(twin->document->events, candidate.events);
}

TEST_F(CleanTwin, TakeEmptiesTheSlotAndForgetToo) {
  model::Document candidate = document_fixture::small_score();
  persist::remember_clean_candidate(candidate, schema_);
  ASSERT_TRUE(persist::borrow_clean_candidate());
  EXPECT_TRUE(persist::take_clean_candidate());
  EXPECT_FALSE(persist::take_clean_candidate());
  EXPECT_FALSE(persist::borrow_clean_candidate());

  persist::remember_clean_candidate(candidate, schema_);
  persist::forget_clean_candidate();
  EXPECT_FALSE(persist::take_clean_candidate());
}

TEST_F(CleanTwin, RememberingTwiceKeepsOnlyTheSecond) {
  model::Document first = document_fixture::small_score();
  model::Document second = document_fixture::small_score();
  second.title = "Second";
  persist::remember_clean_candidate(first, schema_);
  persist::remember_clean_candidate(second, schema_);
  std::optional<persist::CleanTwin> twin = persist::take_clean_candidate();
  ASSERT_TRUE(twin);
  EXPECT_EQ(twin->document->title, "Second");
  EXPECT_FALSE(persist::take_clean_candidate());
}

TEST_F(CleanTwin, EachThreadHasItsOwnSlot) {
  model::Document candidate = document_fixture::small_score();
  persist::remember_clean_candidate(candidate, schema_);
  bool seen_elsewhere = true;
  std::thread([&] {
    seen_elsewhere = persist::borrow_clean_candidate().has_value();
    persist::forget_clean_candidate();
  }).join();
  EXPECT_FALSE(seen_elsewhere);
  EXPECT_TRUE(persist::take_clean_candidate());
}

TEST_F(CleanTwin, AReaderKeepsItsPairAfterTheSlotIsEmptied) {
  model::Document candidate = document_fixture::small_score();
  persist::remember_clean_candidate(candidate, schema_);
  std::optional<persist::CleanTwin> borrowed = persist::borrow_clean_candidate();
  persist::forget_clean_candidate();
  ASSERT_TRUE(borrowed);
  EXPECT_EQ(borrowed->document->title, candidate.title);
}

// A candidate that differs from the remembered one in a single member.
struct Variation {
  const char* name;
  std::function<void(model::Document&)> change;
  bool still_matches;
};

TEST_F(CleanTwin, TheTwinStandsForADocumentThatDiffersOnlyInPostCheckFields) {
  const std::vector<Variation> cases = {
      {"nothing", [](model::Document&) {}, true},
      {"revision", [](model::Document& d) { d.revision += 1; }, true},
      {"receipts",
       [](model::Document& d) {
         d.receipts.emplace("cmd-2", model::Receipt::make("{}", model::ReceiptResult(json::Value(true))));
       },
       true},
      {"undo list", [](model::Document& d) { d.undo_stack.emplace_back(); }, true},
      {"redo list", [](model::Document& d) { d.redo_stack.clear(); }, true},
      {"history state", [](model::Document& d) { d.history.tombstones.emplace("k", "v"); }, true},
      {"previews", [](model::Document& d) { d.previews.clear(); }, true},
      {"deliveries", [](model::Document& d) { d.deliveries.front().stale = true; }, true},
      {"all of them at once",
       [](model::Document& d) { (void)persist::take_post_check_fields(d); }, true},
      {"title", [](model::Document& d) { d.title = "Other"; }, false},
      {"saved revision", [](model::Document& d) { d.saved_revision = 12; }, false},
      {"an event", [](model::Document& d) { model::push(d.events, document_fixture::note("e99", "m1", "v_rh", {})); },
       false},
      {"the caret ids", [](model::Document& d) { d.caret_ids.push_back("e10"); }, false},
  };
  model::Document remembered = document_fixture::small_score();
  twin_fixture::fill_post_check_fields(remembered);
  persist::remember_clean_candidate(remembered, schema_);
  const std::optional<persist::CleanTwin> twin = persist::take_clean_candidate();
  ASSERT_TRUE(twin);

  for (const Variation& c : cases) {
    SCOPED_TRACE(c.name);
    model::Document committed = remembered;
    c.change(committed);
    const model::Document before = committed;
    EXPECT_EQ(persist::clean_twin_matches(*twin, committed, schema_), c.still_matches);
    EXPECT_EQ(committed, before);  // fields put back
  }
}

TEST_F(CleanTwin, TheTwinStandsOnlyForTheSchemaThatPassedIt) {
  model::Document candidate = document_fixture::small_score();
  persist::remember_clean_candidate(candidate, schema_);
  const std::optional<persist::CleanTwin> twin = persist::take_clean_candidate();
  ASSERT_TRUE(twin);

  EXPECT_TRUE(persist::clean_twin_matches(*twin, candidate, schema_));
  const schema::ContractSchema equal_json(twin_fixture::object_schema());
  EXPECT_TRUE(persist::clean_twin_matches(*twin, candidate, equal_json));
  const schema::ContractSchema other(twin_fixture::array_schema());
  EXPECT_FALSE(persist::clean_twin_matches(*twin, candidate, other));
}

TEST_F(CleanTwin, AReplacedPairIsFreedOnTheDropThread) {
  auto freed_at = std::make_shared<FreedAt>();
  {
    schema::ContractSchema watched = twin_fixture::watched_schema(twin_fixture::object_schema(), freed_at);
    model::Document first = document_fixture::small_score();
    persist::remember_clean_candidate(first, watched);
  }
  model::Document second = document_fixture::small_score();
  persist::remember_clean_candidate(second, schema_);
  ASSERT_TRUE(pool_test::wait_until([&] { return freed_at->freed.load(); }));
  std::lock_guard hold(freed_at->lock);
  EXPECT_NE(freed_at->thread, std::this_thread::get_id());
  EXPECT_EQ(freed_at->name, "engrave-drop");
}

TEST_F(CleanTwin, AForgottenPairIsFreedAtOnce) {
  auto freed_at = std::make_shared<FreedAt>();
  {
    schema::ContractSchema watched = twin_fixture::watched_schema(twin_fixture::object_schema(), freed_at);
    model::Document candidate = document_fixture::small_score();
    persist::remember_clean_candidate(candidate, watched);
  }
  persist::forget_clean_candidate();
  EXPECT_TRUE(freed_at->freed.load());
  EXPECT_EQ(freed_at->thread, std::this_thread::get_id());
}

// Calls the slot from its destructor, which runs while the thread is ending.
struct CallsAtThreadEnd {
  schema::ContractSchema* schema = nullptr;
  bool* took_out = nullptr;  // what take answered in the destructor
  ~CallsAtThreadEnd() {
    if (schema == nullptr) return;
    model::Document candidate = model::Document::make("late");
    persist::remember_clean_candidate(candidate, *schema);
    *took_out = persist::take_clean_candidate().has_value();
    persist::remember_clean_candidate(candidate, *schema);
    persist::forget_clean_candidate();
    persist::remember_clean_candidate(candidate, *schema);
  }
};

TEST_F(CleanTwin, CallsWhileTheSlotIsTornDownAreSafeAndKeepNothing) {
  // The caller's thread-local object is made before the slot, so it is
  // destroyed after it: its calls find the slot torn down.
  auto freed_at = std::make_shared<FreedAt>();
  bool took = true;
  {
    schema::ContractSchema watched = twin_fixture::watched_schema(twin_fixture::object_schema(), freed_at);
    std::thread([&] {
      thread_local CallsAtThreadEnd caller;
      caller.schema = &watched;
      caller.took_out = &took;
      model::Document candidate = document_fixture::small_score();
      persist::remember_clean_candidate(candidate, watched);
    }).join();
    EXPECT_EQ(watched.shared_root().use_count(), 1);
  }
  EXPECT_FALSE(took);
  EXPECT_TRUE(freed_at->freed.load());
}

TEST_F(CleanTwin, CallsFromALaterThreadLocalStillFindTheSlot) {
  // Made after the slot, destroyed before it: the slot is still there, and
  // what it is given is released with it.
  auto freed_at = std::make_shared<FreedAt>();
  bool took = false;
  {
    schema::ContractSchema watched = twin_fixture::watched_schema(twin_fixture::object_schema(), freed_at);
    std::thread([&] {
      persist::forget_clean_candidate();
      thread_local CallsAtThreadEnd caller;
      caller.schema = &watched;
      caller.took_out = &took;
    }).join();
    EXPECT_EQ(watched.shared_root().use_count(), 1);
  }
  EXPECT_TRUE(took);
  EXPECT_TRUE(freed_at->freed.load());
}

}  // namespace
