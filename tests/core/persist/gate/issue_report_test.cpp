// The issue list of a rejected command: every identity, measure-order and
// relation-anchor fault, else the structural check's failure as one issue.

#include "gate_fixture.h"
#include "json/writer.h"

namespace {

using namespace gate_fixture;
using persist::ValidationIssue;

std::string compact(const std::vector<ValidationIssue>& issues) {
  json::Array out;
  for (const ValidationIssue& i : issues) out.push_back(ValidationIssue::to_json(i));
  return json::to_compact(json::Value(std::move(out)));
}

TEST(IssueReport, CleanDocumentHasNoIssues) {
  EXPECT_TRUE(persist::validate_candidate_all(clean_score(), contract()).empty());
}

TEST(IssueReport, ListsEveryFaultSortedByCodeThenObject) {
  model::Document d = clean_score();
  d.voices.push_back(model::Voice{"v_rh", "s_rh"});  // one repeat
  d.staffs.push_back(model::Staff{"s_lh", "a_piano", "bass"});
  d.staffs.push_back(model::Staff{"s_lh", "a_piano", "bass"});  // every repeat, not only the first
  d.measures[2].order = 2;                                      // same order as m2, no track
  d.ties.push_back(model::Tie{"t2", "e10", "gone"});
  d.slurs[0].to_event = "e10";                                                      // identical anchors
  d.glissandos.push_back(model::GlissandoLine{"", "slide", "e10", "e11", "wavy"});  // empty identity

  const auto issues = persist::validate_candidate_all(d, contract());
  std::vector<std::tuple<std::string, std::string, std::string>> got;
  for (const ValidationIssue& i : issues) {
    got.emplace_back(i.code, i.object_id, i.message);
    EXPECT_EQ(i.severity, "error");
  }
  const std::vector<std::tuple<std::string, std::string, std::string>> want{
      {"dangling_relation", "sl1", "relation sl1 has a missing or identical event anchor"},
      {"dangling_relation", "t2", "relation t2 has a missing or identical event anchor"},
      {"duplicate_id", "", R"(empty or duplicate glissando identity "")"},
      {"duplicate_id", "s_lh", R"(empty or duplicate staff identity "s_lh")"},
      {"duplicate_id", "s_lh", R"(empty or duplicate staff identity "s_lh")"},
      {"duplicate_id", "v_rh", R"(empty or duplicate voice identity "v_rh")"},
      {"duplicate_measure_order", "m3", "duplicate measure order 2"},
  };
  EXPECT_EQ(got, want);
}

TEST(IssueReport, MeasureOrderKeyIsTheLastTrackListingTheBar) {
  model::Document d = clean_score();
  d.measures.push_back(model::Measure{"m4", 1, Rational{1, 1}});
  d.timing_tracks.push_back(model::TimingTrack{"tr_a", {"s_rh"}, {"m4"}});
  d.timing_tracks.push_back(model::TimingTrack{"tr_b", {"s_lh"}, {"m2", "m4"}});
  const auto in_b = persist::validate_candidate_all(d, contract());
  ASSERT_FALSE(in_b.empty());
  EXPECT_NE(in_b.front().code, "duplicate_measure_order");  // m4 is keyed by tr_b, m1 by no track

  d.timing_tracks[1].measure_ids = {"m2", "m4", "m1"};  // now m1 and m4 share tr_b and order 1
  const auto clash = persist::validate_candidate_all(d, contract());
  ASSERT_EQ(clash.size(), 1u);
  EXPECT_EQ(clash[0].code, "duplicate_measure_order");
  EXPECT_EQ(clash[0].object_id, "m4");
}

TEST(IssueReport, StructuralFailureBecomesOneIssueWithoutObject) {
  model::Document d = clean_score();
  d.dynamics[0].anchor_event_id = "gone";
  const auto issues = persist::validate_candidate_all(d, contract());
  EXPECT_EQ(compact(issues),
            R"([{"code":"invalid_relation","message":"marking dyn1 has a missing event anchor","object_ids":[]}])");
}

TEST(IssueReport, IdentityFaultsSuppressTheStructuralCheck) {
  model::Document d = clean_score();
  d.dynamics[0].anchor_event_id = "gone";
  d.voices[1].id = "v_rh";
  const auto issues = persist::validate_candidate_all(d, contract());
  EXPECT_EQ(
      compact(issues),
      R"([{"code":"duplicate_id","message":"empty or duplicate voice identity \"v_rh\"","object_ids":["v_rh"]}])");
}

TEST(IssueReport, ErrorBuildsAnErrorSeverity) {
  const ValidationIssue i = ValidationIssue::error("duplicate_id", "m1", "text");
  EXPECT_EQ(i.severity, "error");
  EXPECT_EQ(json::to_compact(ValidationIssue::to_json(i)),
            R"({"code":"duplicate_id","message":"text","object_ids":["m1"]})");
}

}  // namespace
