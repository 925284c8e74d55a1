// The dispatch road: the revision check, change lists, previews, the hook,
// the deferred commit and the working-store commit.

#include <gtest/gtest.h>

#include <filesystem>
#include <stdexcept>

#include "core/sqlite/temp_database.h"
#include "persist_store/held_store.h"
#include "persist_store/reopen.h"
#include "persist_store/working_store.h"
#include "core/command/dispatch/road_fixture.h"

namespace {

using namespace road_fixture;

TEST(RevisionMove, AllowedMovesByStatus) {
  const json::Value three_steps = parse(R"({"recipe_replay":{"steps":[1,2,3]}})");
  const json::Value no_steps = parse(R"({"recipe_replay":{"steps":{}}})");
  struct Case {
    const char* type;
    const char* status;
    const json::Value* result;
    std::int64_t delta;
    std::string fault;  // "" when allowed
  } cases[] = {
      {"undo", "applied", &no_steps, 0, ""},
      {"undo", "applied", &no_steps, 1, ""},
      {"undo", "applied", &no_steps, 2, "applied command moved revision by 2"},
      {"undo", "applied", &no_steps, -1, "applied command moved revision by -1"},
      {"undo", "no_op", &no_steps, 1, "no_op command moved revision by 1"},
      {"undo", "preview", &no_steps, 1, "preview command moved revision by 1"},
      {"undo", "rejected", &no_steps, 5, ""},
      {"undo", "needs_choice", &no_steps, 3, ""},
      {"replay_recipe", "applied", &three_steps, 3, ""},
      {"replay_recipe", "applied", &three_steps, 4, "applied command moved revision by 4"},
      {"replay_recipe", "applied", &no_steps, 1, "applied command moved revision by 1"},
      {"load_document", "applied", &no_steps, 7, ""},
      {"load_document", "no_op", &no_steps, -7, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(fmt::format("{} {} {}", c.type, c.status, c.delta));
    EXPECT_EQ(command::revision_move_fault(c.type, c.status, *c.result, c.delta).value_or(""), c.fault);
  }
}

class Road : public testing::Test {
 protected:
  void TearDown() override { persist::release_working_store(*store); }

  // The revision of the last commit into the store, if any was made.
  std::optional<std::uint64_t> committed_revision() const {
    if (!std::filesystem::exists(*store)) return std::nullopt;
    auto stored = persist::load_working_store(*store);
    EXPECT_TRUE(stored) << stored.error();
    return stored ? std::optional(stored->revision) : std::nullopt;
  }
  bool committed_receipt(const std::string& id) const {
    auto stored = persist::load_working_store(*store);
    return stored && stored->receipts.contains(id);
  }

  model::Document live = notation_fixture::score();
  const schema::ContractSchema& schema = small_schema();
  TempDatabase folder;
  const std::optional<std::string> store = folder.path("store.sqlite");
};

TEST_F(Road, RevisionMovedTooFarIsAFaultAndNothingIsInstalled) {
  RouteHandler handler("undo", scripted({.delta = 2}));
  const model::Document before = live;
  const auto out = command::dispatch_json_with_store_and_cache(live, envelope_for(live, R"({"type":"undo"})"), schema,
                                                               store, nullptr);
  EXPECT_EQ(member_text(out.result, "status"), "failed");
  EXPECT_EQ(error_of(out.result),
            std::make_pair(std::string("internal_fault"), std::string("applied command moved revision by 2")));
  EXPECT_FALSE(out.commit_failed);
  EXPECT_TRUE(live == before);
  EXPECT_EQ(committed_revision(), std::nullopt);
}

TEST_F(Road, AppliedCommandIsCommittedInstalledAndListsItsChanges) {
  RouteHandler handler("undo", scripted({.delete_first_event = true}));
  const json::Value envelope = envelope_for(live, R"({"type":"undo"})");
  const auto out = command::dispatch_json_with_store_and_cache(live, envelope, schema, store, nullptr);
  EXPECT_EQ(member_text(out.result, "status"), "applied");
  EXPECT_EQ(member_text(out.result, "command_digest"), schema::canonical_sha256(envelope));
  EXPECT_EQ(text(*out.result.get("deleted_ids")), R"(["e10"])");
  EXPECT_EQ(live.revision, 1u);
  EXPECT_EQ(live.event("e10"), nullptr);
  // The stored receipt carries the same lists, so a retry answers them too.
  EXPECT_EQ(text(live.receipts.at("c1").result.member("deleted_ids")), R"(["e10"])");
  EXPECT_EQ(committed_revision(), 1u);
  EXPECT_TRUE(committed_receipt("c1"));
}

TEST_F(Road, CommitFailureLeavesTheLiveDocument) {
  RouteHandler handler("undo", scripted({.delete_first_event = true}));
  persist::fail_next_working_store_commit();
  const model::Document before = live;
  const auto out = command::dispatch_json_with_store_and_cache(live, envelope_for(live, R"({"type":"undo"})"), schema,
                                                               store, nullptr);
  EXPECT_TRUE(out.commit_failed);
  EXPECT_EQ(member_text(out.result, "status"), "failed");
  EXPECT_EQ(error_of(out.result), std::make_pair(std::string("storage_failure"), std::string("commit working store: injected fault")));
  EXPECT_EQ(out.result.get("current_revision")->as_unsigned(), 0u);
  EXPECT_TRUE(live == before);
}

TEST_F(Road, NeedsChoiceIsKeptOnlyWithANewReceipt) {
  {
    RouteHandler handler("undo", scripted({.status = "needs_choice", .delta = 0, .store = true}));
    command::dispatch_json_with_store_and_cache(live, envelope_for(live, R"({"type":"undo"})"), schema, store,
                                                nullptr);
    EXPECT_TRUE(live.receipts.contains("c1"));
    EXPECT_TRUE(committed_receipt("c1"));
  }
  {
    RouteHandler handler("undo", scripted({.status = "needs_choice", .delta = 0, .store = false}));
    const model::Document before = live;
    command::dispatch_json_with_store_and_cache(live, envelope_for(live, R"({"type":"undo"})", "c2"), schema, store,
                                                nullptr);
    EXPECT_TRUE(live == before);
    EXPECT_FALSE(committed_receipt("c2"));
  }
}

TEST_F(Road, SettledWithoutReceiptOrChangeInstallsWithoutCommit) {
  RouteHandler handler("undo", scripted({.status = "no_op", .delta = 0, .store = false}));
  bool hooked = false;
  const auto out = command::with_precommit_hook([&](const auto&, const auto&, const auto&) { hooked = true; },
                                                {live, envelope_for(live, R"({"type":"undo"})"), schema, store});
  EXPECT_EQ(member_text(out.result, "status"), "no_op");
  EXPECT_FALSE(hooked);
  EXPECT_EQ(committed_revision(), std::nullopt);
}

TEST_F(Road, PreviewInstallsTheRecordAndListsItsChangesWithoutCommit) {
  RouteHandler handler("undo", scripted({.status = "preview", .delta = 0, .store = false, .keep_preview = true}));
  const auto out = command::dispatch_json_with_store_and_cache(
      live, envelope_for(live, R"({"type":"undo"})", "c1", "preview"), schema, store, nullptr);
  EXPECT_EQ(member_text(out.result, "preview_id"), "preview_c1");
  EXPECT_EQ(text(*out.result.get("deleted_ids")), R"(["e11"])");
  EXPECT_TRUE(live.previews.contains("preview_c1"));
  EXPECT_NE(live.event("e11"), nullptr);
  EXPECT_EQ(committed_revision(), std::nullopt);
}

TEST_F(Road, HookSeesTheWorkingCopyAndIsPutBack) {
  RouteHandler handler("undo", scripted({}));
  std::uint64_t seen = 0;
  command::PRECOMMIT = [](const auto&, const auto&, const auto&) {};
  command::with_precommit_hook([&](const model::Document& w, const auto&, const auto&) { seen = w.revision; },
                               {live, envelope_for(live, R"({"type":"undo"})"), schema, store});
  EXPECT_EQ(seen, 1u);
  EXPECT_TRUE(command::PRECOMMIT.has_value());
  command::PRECOMMIT.reset();

  // A hook that throws: the fault reaches the caller, the slot is restored
  // and the live document is untouched.
  const model::Document before = live;
  EXPECT_THROW(command::with_precommit_hook([](const auto&, const auto&, const auto&) { throw std::runtime_error("x"); },
                                            {live, envelope_for(live, R"({"type":"undo"})", "c2"), schema, store}),
               std::runtime_error);
  EXPECT_FALSE(command::PRECOMMIT.has_value());
  EXPECT_TRUE(live == before);
}

TEST_F(Road, DeferredCommitHandsBackThePreviousDocument) {
  RouteHandler handler("undo", scripted({}));
  int hooked = 0;
  auto hook = [&](const auto&, const auto&, const auto&) { ++hooked; };

  auto out = command::with_deferred_commit(hook, {live, envelope_for(live, R"({"type":"undo"})"), schema, store});
  EXPECT_EQ(member_text(out.outcome.result, "status"), "applied");
  EXPECT_EQ(live.revision, 1u);
  ASSERT_NE(out.previous, nullptr);
  EXPECT_EQ(out.previous->revision, 0u);
  EXPECT_EQ(committed_revision(), std::nullopt);
  EXPECT_EQ(hooked, 1);

  // Refused: nothing to hand back.
  auto refused = command::with_deferred_commit(
      hook, {live, envelope_for(live, R"({"type":"undo"})", "c2", "Apply"), schema, store});
  EXPECT_EQ(member_text(refused.outcome.result, "status"), "rejected");
  EXPECT_EQ(refused.previous, nullptr);

  // Without a store path nothing is kept.
  auto unstored = command::with_deferred_commit(
      hook, {live, envelope_for(live, R"({"type":"undo"})", "c3"), schema, std::nullopt});
  EXPECT_EQ(live.revision, 2u);
  EXPECT_EQ(unstored.previous, nullptr);
  EXPECT_EQ(hooked, 2);
  EXPECT_EQ(command::DEFERRED.state, command::DeferredSlot::State::Off);
  EXPECT_FALSE(command::PRECOMMIT.has_value());
}

TEST_F(Road, InternalCommandsRunAsTheApplicationRunsThem) {
  RouteHandler handler("undo", scripted({}));
  const json::Value built = command::envelope("c1", "doc-n", 0, "apply", parse(R"({"type":"undo"})"));
  EXPECT_EQ(text(built),
            fmt::format(R"({{"base_revision":0,"command":{{"type":"undo"}},"command_id":"c1","document_id":"doc-n",)"
                        R"("mode":"apply","provenance":{{"origin":"user_confirmed","source_digest":"{}"}},)"
                        R"("schema_version":"1.0.0"}})",
                        std::string(64, 'a')));
  const json::Value result = command::apply(live, "c1", parse(R"({"type":"undo"})"), schema);
  EXPECT_EQ(member_text(result, "status"), "applied");
  EXPECT_EQ(live.revision, 1u);
}

TEST_F(Road, SelectionShortcutRunsInPlaceOnlyInApplyMode) {
  BodyHandler body("select_events", [](model::Document& d, const json::Value&) -> command::Outcome {
    d.caret_ids = {"e10"};
    return command::Applied{"applied", {"e10"}};
  });
  const json::Value envelope = envelope_for(live, R"({"type":"select_events","event_ids":["e10"]})");
  const auto out = command::dispatch_json_with_store_and_cache(live, envelope, schema, store, nullptr);
  EXPECT_EQ(member_text(out.result, "status"), "applied");
  EXPECT_EQ(member_text(out.result, "command_digest"), schema::canonical_sha256(envelope));
  EXPECT_EQ(out.result.get("created_ids"), nullptr);
  EXPECT_EQ(live.caret_ids, std::vector<std::string>{"e10"});
  EXPECT_TRUE(live.receipts.contains("c1"));
  EXPECT_EQ(committed_revision(), std::nullopt);

  // Preview mode takes the copying road: the live selection stays.
  live.caret_ids.clear();
  command::dispatch_json(live, envelope_for(live, R"({"type":"select_events","event_ids":["e10"]})", "c2", "preview"),
                         schema);
  EXPECT_TRUE(live.caret_ids.empty());
}

}  // namespace
