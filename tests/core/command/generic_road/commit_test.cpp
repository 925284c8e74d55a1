#include <gtest/gtest.h>

#include "command/commit_applied.h"
#include "road_fixture.h"

namespace {

using namespace road_fixture;

using Commit = RetitleRoadTest;

TEST_F(Commit, AnEditAdvancesTheRevisionUpToTheLimit) {
  struct Case {
    std::uint64_t revision;
    std::string status;
    std::uint64_t after;
  };
  for (const Case& c : {Case{0, "applied", 1}, Case{command::kLastAdvancingRevision, "applied", 9007199254740991ULL},
                        Case{9007199254740991ULL, "rejected", 9007199254740991ULL}}) {
    model::Document d = score();
    d.revision = c.revision;
    json::Value r = Road{}.run(d, retitle("New"));
    EXPECT_EQ(text_of(r, "status"), c.status) << c.revision << " " << error_message(r);
    EXPECT_EQ(d.revision, c.after);
    EXPECT_EQ(number_of(r, "current_revision"), c.after);
    if (c.status == "rejected") {
      EXPECT_EQ(error_code(r), "numeric_overflow");
      EXPECT_EQ(error_message(r), "revision overflow");
      EXPECT_EQ(d.title, "");
      EXPECT_TRUE(d.receipts.empty());
    }
  }
}

TEST_F(Commit, TheAnswerIsStoredAsTheReceipt) {
  model::Document d = score();
  d.receipts.insert_or_assign("older", model::Receipt::make("{}", model::ReceiptResult(json::Value("kept"))));
  json::Value r = Road{}.run(d, retitle("New"));
  ASSERT_EQ(text_of(r, "status"), "applied") << error_message(r);
  EXPECT_EQ(text_of(r, "command_digest"), "digest-1");
  ASSERT_TRUE(d.receipts.contains("c1"));
  EXPECT_EQ(d.receipts.at("c1").result, model::ReceiptResult(r));
  // The committed document took the working document's receipts over.
  EXPECT_TRUE(d.receipts.contains("older"));

  // A no-op is answered and stored too, at the same revision.
  Road again;
  again.command_id = "c2";
  json::Value same = again.run(d, retitle("New"));
  EXPECT_EQ(text_of(same, "status"), "no_op");
  EXPECT_EQ(d.revision, 1u);
  ASSERT_TRUE(d.receipts.contains("c2"));
  EXPECT_EQ(d.receipts.at("c2").result, model::ReceiptResult(same));
}

TEST_F(Commit, AnOldTieFaultDoesNotBlockAnUnrelatedEdit) {
  body("dangle_tie", [](model::Document& d, const json::Value&) {
    d.ties.push_back(model::Tie{"t_new", "e20", "e_missing"});
    return applied({"t_new"});
  });
  model::Document d = score();
  d.ties.push_back(model::Tie{"t_old", "e10", "e_gone"});
  json::Value r = Road{}.run(d, retitle("New"));
  EXPECT_EQ(text_of(r, "status"), "applied") << error_message(r);

  model::Document fresh = score();
  r = Road{}.run(fresh, "dangle_tie");
  EXPECT_EQ(text_of(r, "status"), "rejected");
  EXPECT_EQ(error_code(r), "invalid_relation");
  EXPECT_TRUE(fresh.ties.empty());
}

TEST_F(Commit, CleanUpDropsEntriesOfGoneTiesAndDynamics) {
  body("drop_ties", [](model::Document& d, const json::Value&) {
    d.ties.clear();
    d.dynamics.clear();
    return applied();
  });
  model::Document d = score();
  d.ties.push_back(model::Tie{"t1", "e10", "e11"});
  d.tie_pitches["t1"] = {notation_fixture::P("C", 5)};
  d.dynamic_scope_grand = {"dyn_gone"};
  json::Value r = Road{}.run(d, "drop_ties");
  ASSERT_EQ(text_of(r, "status"), "applied") << error_message(r);
  EXPECT_TRUE(d.tie_pitches.empty());
  EXPECT_TRUE(d.dynamic_scope_grand.empty());
}

TEST_F(Commit, SelectionCommandsCommitWithoutANewRevision) {
  body("set_caret", [](model::Document& d, const json::Value&) {
    d.voices.push_back(model::Voice{"v2", "s1"});
    d.caret_ids = {"e11"};
    d.title = "ignored";
    return applied();
  });
  body("select_events", [](model::Document& d, const json::Value&) {
    d.voices.push_back(model::Voice{"v3", "s1"});
    d.caret_ids = {"e12"};
    return applied({"e12"});
  });
  model::Document d = score();
  d.redo_stack.push_back(history_entry("undone"));

  json::Value r = Road{}.run(d, "set_caret");
  ASSERT_EQ(text_of(r, "status"), "applied") << error_message(r);
  EXPECT_EQ(d.revision, 0u);
  EXPECT_EQ(d.voices.size(), 2u);
  EXPECT_EQ(d.caret_ids, (std::vector<std::string>{"e11"}));
  EXPECT_EQ(d.title, "");
  EXPECT_EQ(d.redo_stack.size(), 1u);
  EXPECT_TRUE(d.receipts.contains("c1"));

  Road select;
  select.command_id = "c2";
  r = select.run(d, "select_events");
  ASSERT_EQ(text_of(r, "status"), "applied") << error_message(r);
  EXPECT_EQ(d.revision, 0u);
  EXPECT_EQ(d.voices.size(), 2u);
  EXPECT_EQ(d.caret_ids, (std::vector<std::string>{"e12"}));
}

TEST_F(Commit, NoteEntryKeyAdvancesOnlyWhenItEnteredSomething) {
  body("note_entry_key", [](model::Document& d, const json::Value& c) {
    if (text_of(c, "key") == "move") return applied();
    d.title = "entered";
    return applied({"e10"});
  });
  model::Document d = score();
  Road{}.run(d, parsed(R"({"type":"note_entry_key","key":"move"})"));
  EXPECT_EQ(d.revision, 0u);
  Road enter;
  enter.command_id = "c2";
  enter.run(d, parsed(R"({"type":"note_entry_key","key":"c"})"));
  EXPECT_EQ(d.revision, 1u);
  EXPECT_EQ(d.title, "entered");
}

TEST_F(Commit, AnAppliedEditKeepsTheUndoHistoryAndEmptiesRedo) {
  model::Document d = score();
  d.undo_stack.push_back(history_entry("earlier"));
  d.redo_stack.push_back(history_entry("undone"));
  d.history.tombstones["k"] = "v";
  json::Value r = Road{}.run(d, retitle("New"));
  ASSERT_EQ(text_of(r, "status"), "applied") << error_message(r);
  ASSERT_FALSE(d.undo_stack.empty());
  EXPECT_EQ(d.undo_stack.front().command_id, "earlier");
  EXPECT_TRUE(d.redo_stack.empty());
  EXPECT_EQ(d.history.tombstones.at("k"), "v");
  EXPECT_FALSE(d.rebind_working_history);
}

TEST_F(Commit, SetupScoreUnderANewIdentityStartsAFreshHistory) {
  body("setup_score", [](model::Document& d, const json::Value& c) {
    d.document_id = text_of(c, "document_id");
    d.title = "Set up";
    return applied();
  });
  struct Case {
    std::uint64_t saved_revision;
    bool new_identity;
  };
  for (const Case& c : {Case{0, true}, Case{3, false}}) {
    model::Document d = score();
    d.saved_revision = c.saved_revision;
    d.undo_stack.push_back(history_entry("earlier"));
    d.history.tombstones["k"] = "v";
    json::Value r = Road{}.run(d, parsed(R"({"type":"setup_score","document_id":"doc-new"})"));
    if (!c.new_identity) {
      // A saved score keeps its history, and a group cannot span two identities.
      EXPECT_EQ(text_of(r, "status"), "rejected");
      EXPECT_EQ(error_message(r), "applied group identity or revision order differs from active score");
      EXPECT_EQ(d.undo_stack.size(), 1u);
      EXPECT_FALSE(d.history.tombstones.empty());
      continue;
    }
    ASSERT_EQ(text_of(r, "status"), "applied") << error_message(r);
    EXPECT_TRUE(d.rebind_working_history);
    EXPECT_TRUE(d.undo_stack.empty());
    EXPECT_TRUE(d.history.tombstones.empty());
  }
}

TEST_F(Commit, ApplyStyleReportsItsMatches) {
  body("apply_style", [](model::Document& d, const json::Value&) {
    d.title = "styled";
    return applied({"e10", "e11"});
  });
  model::Document d = score();
  json::Value r = Road{}.run(d, "apply_style");
  ASSERT_EQ(text_of(r, "status"), "applied") << error_message(r);
  EXPECT_EQ(number_of(r, "matches"), 2u);
}

}  // namespace
