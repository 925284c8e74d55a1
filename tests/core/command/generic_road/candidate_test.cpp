#include <gtest/gtest.h>

#include "command/road_candidate.h"
#include "road_fixture.h"

namespace {

using namespace road_fixture;

model::Document with_history() {
  model::Document d = score();
  d.undo_stack = {history_entry("u1"), history_entry("u2")};
  d.redo_stack = {history_entry("r1")};
  d.receipts.insert_or_assign("c0", model::Receipt::make("{}", model::ReceiptResult(json::Value("answer"))));
  d.receipts.insert_or_assign("quillmark.undo.window",
                              model::Receipt::make("{}", model::ReceiptResult(json::Value("window"))));
  d.history.tombstones["k"] = "v";
  d.bulk_transform_exceptions.push_back(json::Value("old exception"));
  return d;
}

TEST(Candidate, StartsWithoutHistoryAndLeavesTheWorkingDocumentWhole) {
  model::Document d = with_history();
  const model::Document before = d;
  model::Document c = command::make_candidate(d, "retitle");
  EXPECT_EQ(d, before);
  EXPECT_TRUE(c.undo_stack.empty());
  EXPECT_TRUE(c.redo_stack.empty());
  EXPECT_TRUE(c.receipts.empty());
  EXPECT_TRUE(c.history.tombstones.empty());
  EXPECT_TRUE(c.bulk_transform_exceptions.empty());
  EXPECT_TRUE(c.semantic_music_eq(d));
}

TEST(Candidate, SomeTypesKeepPartsOfTheHistory) {
  struct Case {
    std::string_view type;
    bool session_open;
    std::vector<std::string> undo;
    bool history;
    bool window_receipt;
  };
  for (const Case& c : {Case{"restore_named_version", false, {}, true, false},
                        Case{"restore_scoped_version", false, {"u1"}, true, true},
                        Case{"restore_scoped_version", true, {}, true, false},
                        Case{"ready_for_players_apply", false, {"u1", "u2"}, false, false},
                        Case{"ready_for_players_reissue", false, {"u1", "u2"}, false, false}}) {
    model::Document d = with_history();
    if (c.session_open) d.history.session_open = history::SessionOpen{};
    model::Document candidate = command::make_candidate(d, c.type);
    std::vector<std::string> undo;
    for (const auto& e : candidate.undo_stack) undo.push_back(e.command_id);
    EXPECT_EQ(undo, c.undo) << c.type;
    EXPECT_EQ(candidate.history.tombstones.contains("k"), c.history) << c.type;
    EXPECT_EQ(candidate.receipts.contains("quillmark.undo.window"), c.window_receipt) << c.type;
    EXPECT_FALSE(candidate.receipts.contains("c0")) << c.type;
    EXPECT_TRUE(candidate.redo_stack.empty()) << c.type;
  }
}

}  // namespace
