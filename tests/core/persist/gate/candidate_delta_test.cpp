// A command's candidate is judged against the document it started from.

#include "gate_fixture.h"

namespace {

using namespace gate_fixture;

TEST(CandidateDelta, ThreeAnswers) {
  const model::Document clean = clean_score();
  model::Document dangling = clean;
  dangling.dynamics[0].anchor_event_id = "gone";
  model::Document overlap = clean;
  overlap.event_mut("e11")->offset = Rational{1, 8};
  model::Document both = dangling;
  both.event_mut("e11")->offset = Rational{1, 8};

  struct Row {
    const char* name;
    const model::Document& base;
    const model::Document& candidate;
    std::expected<bool, std::string> answer;
  };
  const Row rows[] = {
      {"clean candidate", clean, clean, true},
      {"clean candidate of a faulty base", dangling, clean, true},
      {"the command's fault", clean, dangling, std::unexpected("marking dyn1 has a missing event anchor")},
      // Not the command's fault: the base fails with the very same text.
      {"fault the base already had", dangling, dangling, false},
      {"base fails differently", overlap, dangling, std::unexpected("marking dyn1 has a missing event anchor")},
      // The earlier fault hides the one the base had: a different text.
      {"a new fault in an earlier step", dangling, both, std::unexpected("events e10 and e11 overlap in one voice")},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(persist::validate_candidate_delta(row.base, row.candidate, contract()), row.answer);
  }
}

}  // namespace
