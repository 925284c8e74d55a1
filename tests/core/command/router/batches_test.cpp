#include <string>

#include "command/command_batches.h"
#include "core/command/router/router_fixture.h"

namespace {

using namespace router_test;
using test_support::ScopedRoute;

// {"type":"command_batch","commands":[n children of `type`]}
std::string batch_of(std::size_t n, std::string_view type) {
  std::string children;
  for (std::size_t k = 0; k < n; ++k) children += fmt::format(R"({}{{"type":"{}"}})", k ? "," : "", type);
  return fmt::format(R"({{"type":"command_batch","commands":[{}]}})", children);
}

TEST(CommandBatchCap, FollowsTheChildTypes) {
  struct Case {
    const char* commands;
    std::size_t cap;
  };
  const Case cases[] = {
      {R"([])", 4096},
      {R"([{"type":"set_lyric"},{"type":"set_lyric"}])", 4096},
      {R"([{"type":"set_marking"}])", 4096},
      {R"([{"type":"set_lyric"},{"type":"set_marking"}])", 32},
      {R"([{"type":"set_break"},{"type":"set_break"}])", 1024},
      {R"([{"type":"set_page_setup"}])", 1024},
      {R"([{"type":"set_break"},{"type":"set_page_setup"}])", 32},
      {R"([{"type":"set_lyric"},{}])", 32},
      {R"([{"type":7}])", 32},
  };
  for (const Case& c : cases) {
    const json::Value children = parse(c.commands);
    EXPECT_EQ(command::command_batch_cap(children.as_array()), c.cap) << c.commands;
  }
}

TEST(CommandBatch, RefusesBadShapesBeforeAnyChildRuns) {
  Recorder lyric;
  ScopedRoute route("set_lyric", lyric.route());
  struct Case {
    std::string command;
    const char* expected;
  };
  const Case cases[] = {
      {R"({"type":"command_batch"})", "rejected schema_invalid: command_batch needs commands"},
      {R"({"type":"command_batch","commands":{}})", "rejected schema_invalid: command_batch needs commands"},
      {batch_of(0, "set_lyric"), "rejected schema_invalid: command_batch needs 1..4096 musical commands"},
      {batch_of(4097, "set_lyric"), "rejected schema_invalid: command_batch needs 1..4096 musical commands"},
      {batch_of(1025, "set_break"), "rejected schema_invalid: command_batch needs 1..1024 musical commands"},
      {batch_of(33, "set_pitch"), "rejected schema_invalid: command_batch needs 1..32 musical commands"},
      {R"({"type":"command_batch","commands":[{"type":"set_lyric"},{"type":"insert_event"}]})",
       "rejected unsupported_command: insert_event is not permitted in a musical transaction"},
      {R"({"type":"command_batch","commands":[{"type":"set_lyric"},{"type":"command_batch","commands":[]}]})",
       "rejected unsupported_command: command_batch is not permitted in a musical transaction"},
  };
  for (const Case& c : cases) {
    model::Document doc = score();
    EXPECT_EQ(describe(run(doc, c.command)), c.expected) << c.command.substr(0, 80);
  }
  EXPECT_TRUE(lyric.calls.empty());
}

TEST(CommandBatch, RunsUpToTheCapWithNumberedSubCommandIds) {
  Recorder lyric;
  lyric.answers = {command::Applied{"no_op", {}}};
  ScopedRoute route("set_lyric", lyric.route());
  model::Document doc = score();
  EXPECT_EQ(describe(run(doc, batch_of(4096, "set_lyric"), "c7")), "no_op []");
  ASSERT_EQ(lyric.calls.size(), 4096u);
  EXPECT_EQ(lyric.calls[2].command_id, "c7_3");
  EXPECT_EQ(lyric.calls[4095].command_id, "c7_4096");
}

TEST(CommandBatch, CollectsEachIdOnceInFirstSeenOrder) {
  Recorder marking;
  marking.answers = {command::Applied{"applied", {"e2", "e1"}}, command::Applied{"no_op", {}},
                     command::Applied{"applied", {"e1", "e3"}}};
  ScopedRoute route("set_marking", marking.route());
  model::Document doc = score();
  EXPECT_EQ(describe(run(doc, batch_of(3, "set_marking"))), "applied [e2,e1,e3]");
}

TEST(CommandBatch, StopsAtTheFirstFailingChild) {
  Recorder marking;
  marking.answers = {command::Applied{"applied", {"e1"}}, command::fail("missing_target", "missing event e9"),
                     command::Applied{"applied", {"e2"}}};
  ScopedRoute route("set_marking", marking.route());
  model::Document doc = score();
  EXPECT_EQ(describe(run(doc, batch_of(3, "set_marking"))), "rejected missing_target: missing event e9");
  EXPECT_EQ(marking.calls.size(), 2u);
}

TEST(CommandBatch, AFailureKeepsWhatEarlierChildrenChanged) {
  Recorder marking;
  marking.answers = {command::fail("missing_target", "missing event e9")};
  ScopedRoute route("set_marking", marking.route());
  model::Document doc = score();
  EXPECT_EQ(describe(run(doc, R"({"type":"command_batch","commands":[{"type":"set_title","title":"Kept"},
      {"type":"set_marking"},{"type":"set_composer","composer":"Never"}]})")),
            "rejected missing_target: missing event e9");
  // Dropping the working copy is the dispatch road's decision, not the batch's.
  EXPECT_EQ(doc.title, "Kept");
  EXPECT_EQ(doc.composer, "");
}

TEST(CommandBatch, AChildThatNeedsReviewStopsTheRun) {
  Recorder marking;
  marking.answers = {command::Applied{"applied", {"e1"}}, command::Applied{"preview", {"e2"}}};
  ScopedRoute route("set_marking", marking.route());
  model::Document doc = score();
  EXPECT_EQ(describe(run(doc, batch_of(3, "set_marking"))),
            "rejected unsupported_command: batch child 2 needs separate review");
  EXPECT_EQ(marking.calls.size(), 2u);
}

TEST(CommandBatch, ChildrenSeeTheEditsOfEarlierChildren) {
  model::Document doc = score();
  EXPECT_EQ(describe(run(doc, R"({"type":"command_batch","commands":[{"type":"set_title","title":"A"},
      {"type":"set_composer","composer":"B"},{"type":"set_title","title":"A"}]})")),
            "applied [doc_1]");
  EXPECT_EQ(doc.title, "A");
  EXPECT_EQ(doc.composer, "B");
}

TEST(ApplyMarkingProposals, ChecksShapeRevisionAndTypesFirst) {
  Recorder text;
  ScopedRoute route("set_text", text.route());
  std::string many = R"({"type":"apply_marking_proposals","commands":[)";
  for (int k = 0; k < 513; ++k) many += fmt::format(R"({}{{"type":"set_clef"}})", k ? "," : "");
  many += "]}";
  struct Case {
    std::string command;
    const char* expected;
  };
  const Case cases[] = {
      {R"({"type":"apply_marking_proposals","commands":[{"type":"set_text"}],"zeta":1,"extra":2})",
       "rejected schema_invalid: apply_marking_proposals has no member `extra`"},
      {R"({"type":"apply_marking_proposals","commands":[{"type":"set_text"}],"proposal_revision":"3"})",
       "rejected schema_invalid: proposal_revision must be a revision number"},
      {R"({"type":"apply_marking_proposals","commands":[{"type":"set_text"}],"proposal_revision":-1})",
       "rejected schema_invalid: proposal_revision must be a revision number"},
      {R"({"type":"apply_marking_proposals","commands":[{"type":"set_text"}],"proposal_revision":4})",
       "conflict revision_conflict: the proposals were computed at revision 4 but the document is at 5"},
      {R"({"type":"apply_marking_proposals"})", "rejected schema_invalid: apply_marking_proposals needs commands"},
      {R"({"type":"apply_marking_proposals","commands":[]})",
       "rejected schema_invalid: apply_marking_proposals needs 1..512 marking commands"},
      {many, "rejected schema_invalid: apply_marking_proposals needs 1..512 marking commands"},
      {R"({"type":"apply_marking_proposals","commands":[{"type":"set_clef"}]})",
       "rejected unsupported_command: child 1 (set_clef) is not a marking proposal"},
      {R"({"type":"apply_marking_proposals","commands":[{"type":"set_text"},{"type":3}]})",
       "rejected unsupported_command: child 2 () is not a marking proposal"},
  };
  for (const Case& c : cases) {
    model::Document doc = score();
    doc.revision = 5;
    EXPECT_EQ(describe(run(doc, c.command)), c.expected) << c.command.substr(0, 100);
  }
  EXPECT_TRUE(text.calls.empty());
}

TEST(ApplyMarkingProposals, RunsWhenTheRevisionMatchesOrIsNull) {
  Recorder text;
  text.answers = {command::Applied{"applied", {"t1"}}, command::Applied{"needs_choice", {}}};
  ScopedRoute route("set_text", text.route());
  for (const char* revision : {"5", "null"}) {
    model::Document doc = score();
    doc.revision = 5;
    text.calls.clear();
    EXPECT_EQ(describe(run(doc, fmt::format(R"({{"type":"apply_marking_proposals","proposal_revision":{},
        "commands":[{{"type":"set_text"}}]}})", revision), "c9")),
              "applied [t1]");
    EXPECT_EQ(text.calls.at(0).command_id, "c9_1");
  }
  text.calls.clear();
  model::Document doc = score();
  EXPECT_EQ(describe(run(doc, R"({"type":"apply_marking_proposals",
      "commands":[{"type":"set_text"},{"type":"set_text"}]})")),
            "rejected unsupported_command: marking proposal 2 needs separate review");
}

TEST(ReadyForPlayersApply, RefusesAStaleReviewOnly) {
  const std::string stale =
      "rejected stale_review: the score changed since the review; choose Ready for the Players again";
  for (const char* reviewed : {"4", "5", "-2", "\"4\"", "null"}) {
    model::Document doc = score();
    doc.revision = 5;
    const std::string answer = describe(
        run(doc, fmt::format(R"({{"type":"ready_for_players_apply","reviewed_revision":{}}})", reviewed)));
    EXPECT_EQ(answer == stale, std::string_view(reviewed) == "4") << reviewed << ": " << answer;
  }
}

}  // namespace
