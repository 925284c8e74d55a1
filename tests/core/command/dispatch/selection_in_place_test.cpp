// Selection commands run on the live document: the selection is put back
// after a failure or a change of nothing, and issues describe what is left.

#include <gtest/gtest.h>

#include "command/selection_in_place.h"
#include "core/command/dispatch/road_fixture.h"

namespace {

using namespace road_fixture;
using model::pending::SelectionObjectRef;

class SelectionInPlace : public testing::Test {
 protected:
  SelectionInPlace() {
    live.publish_selection({SelectionObjectRef{"e10"}}, std::nullopt);
    before = live;
  }
  json::Value run(std::string_view type, std::string_view id = "c1") {
    const json::Value envelope = envelope_for(live, fmt::format(R"({{"type":"{}"}})", type), id);
    return command::dispatch_selection_in_place(live, envelope, *envelope.get("command"), id, live.revision, type,
                                                "digest");
  }
  model::Document live = notation_fixture::score();
  model::Document before;
};

TEST_F(SelectionInPlace, FilterThatLeavesNothingReportsIt) {
  BodyHandler body("filter_selection", [](model::Document& d, const json::Value&) -> command::Outcome {
    d.publish_selection({}, std::nullopt);
    return command::Applied{"applied", {}};
  });
  const json::Value result = run("filter_selection");
  EXPECT_EQ(member_text(result, "status"), "applied");
  EXPECT_EQ(text(*result.get("issues")), R"([{"code":"filter_matched_nothing"}])");
  EXPECT_TRUE(live.receipts.contains("c1"));
  EXPECT_EQ(member_text(live.receipts.at("c1").result.value(), "command_digest"), "digest");
}

TEST_F(SelectionInPlace, AppliedSelectionWithoutIssuesHasNoIssuesMember) {
  BodyHandler body("select_events", [](model::Document& d, const json::Value&) -> command::Outcome {
    d.publish_selection({SelectionObjectRef{"e11"}, SelectionObjectRef{"gone"}}, std::nullopt);
    return command::Applied{"applied", {"e11"}};
  });
  const json::Value result = run("select_events");
  EXPECT_EQ(member_text(result, "status"), "applied");
  EXPECT_EQ(result.get("issues"), nullptr);
  EXPECT_EQ(live.caret_ids, std::vector<std::string>{"e11"});  // objects that no longer exist are dropped
}

TEST_F(SelectionInPlace, NoOpAndFailurePutTheSelectionBack) {
  struct Case {
    const char* name;
    command::Outcome outcome;
    std::string status;
  } cases[] = {
      {"no_op", command::Applied{"no_op", {}}, "no_op"},
      {"failure", command::fail("invalid_relation", "nothing to select"), "rejected"},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.name);
    live = before;
    BodyHandler body("select_events", [&c](model::Document& d, const json::Value&) -> command::Outcome {
      d.publish_selection({SelectionObjectRef{"e20"}}, model::pending::PassageSelection{json::Value("p")});
      return c.outcome;
    });
    const json::Value result = run("select_events");
    EXPECT_EQ(member_text(result, "status"), c.status);
    EXPECT_EQ(live.caret_ids, before.caret_ids);
    EXPECT_EQ(live.caret_marks, before.caret_marks);
    EXPECT_EQ(live.selection, before.selection);
    EXPECT_EQ(live.receipts.contains("c1"), c.status == "no_op");
  }
}

TEST_F(SelectionInPlace, ProofreadingItemsAreIssues) {
  live.proofreading_items.push_back(model::ProofreadingItem{"spelling", {{"word", json::Value("teh")}}});
  BodyHandler body("select_events", [](model::Document&, const json::Value&) -> command::Outcome {
    return command::Applied{"applied", {}};
  });
  const json::Value result = run("select_events");
  EXPECT_EQ(text(*result.get("issues")), R"([{"code":"spelling","word":"teh"}])");
}

}  // namespace
