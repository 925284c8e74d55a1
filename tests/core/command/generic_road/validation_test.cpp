#include <fmt/format.h>
#include <gtest/gtest.h>

#include "command/road_candidate.h"
#include "persist/clean_twin.h"
#include "road_fixture.h"

namespace {

using namespace road_fixture;

json::Value promise_over(std::string_view id, std::string_view event_id, bool released = false) {
  return parsed(fmt::format(
      R"({{"id":"{}","kind":"pitch_preservation","scope":{{"kind":"events","event_ids":["{}"]}},)"
      R"("owner":{{"kind":"document"}},"relation":{{"relation":"pitch","expected":[{{"event_id":"{}","pitches":[]}}]}},)"
      R"("created_revision":0{}}})",
      id, event_id, event_id, released ? R"(,"released":{"at_revision":1,"scope":{"kind":"document"}})" : ""));
}

class Validation : public RoadTest {
 protected:
  void TearDown() override {
    persist::forget_clean_candidate();
    RoadTest::TearDown();
  }
};

TEST(TimingRefusalCode, OnlyTheUnsupportedPrefixGivesUnsupportedConstruct) {
  struct Case {
    std::string_view text;
    std::string_view code;
  };
  for (const Case& c :
       {Case{"unsupported_construct: two meters on one staff", "unsupported_construct"},
        Case{"unsupported_construct:", "unsupported_construct"}, Case{"unsupported_construct", "invalid_relation"},
        Case{"track t1 has no bars", "invalid_relation"}, Case{" unsupported_construct: x", "invalid_relation"}})
    EXPECT_EQ(command::timing_refusal_code(c.text), c.code) << c.text;
}

TEST_F(Validation, ACandidateFaultIsRefusedWithItsIssuesInApplyModeOnly) {
  body("dangle_tie", [](model::Document& d, const json::Value&) {
    d.ties.push_back(model::Tie{"t_bad", "e10", "e_missing"});
    return applied({"t_bad"});
  });
  model::Document d = score();
  const model::Document before = d;

  json::Value r = Road{}.run(d, "dangle_tie");
  EXPECT_EQ(text_of(r, "status"), "rejected");
  EXPECT_EQ(error_code(r), "invalid_relation");
  EXPECT_FALSE(error_message(r).empty());
  const json::Value* issues = r.get("issues");
  ASSERT_NE(issues, nullptr);
  ASSERT_TRUE(issues->is_array());
  EXPECT_FALSE(issues->as_array().empty());
  EXPECT_EQ(d, before);

  // A preview is not held to the candidate check.
  Road preview;
  preview.mode = "preview";
  r = preview.run(d, "dangle_tie");
  EXPECT_EQ(text_of(r, "status"), "preview") << error_message(r);
}

TEST_F(Validation, ACleanCandidateIsRememberedOnlyForAnApplyWithAStore) {
  body("retitle", [](model::Document& d, const json::Value&) {
    d.title = "New";
    return applied();
  });
  struct Case {
    std::optional<std::string> store;
    std::string mode;
    bool remembered;
  };
  for (const Case& c : {Case{"/tmp/store", "apply", true}, Case{std::nullopt, "apply", false}}) {
    persist::forget_clean_candidate();
    model::Document d = score();
    Road road;
    road.store_path = c.store;
    road.mode = c.mode;
    json::Value r = road.run(d, "retitle");
    ASSERT_EQ(text_of(r, "status"), "applied") << error_message(r);
    auto twin = persist::borrow_clean_candidate();
    EXPECT_EQ(twin.has_value(), c.remembered);
    if (twin) EXPECT_EQ(twin->document->title, "New");
  }
}

TEST_F(Validation, ANewPromiseOverMissingMaterialIsRefusedEvenInPreview) {
  body("promise", [](model::Document& d, const json::Value& c) {
    d.promises.push_back(promise_over(text_of(c, "id"), text_of(c, "event_id"), text_of(c, "released") == "yes"));
    return applied();
  });
  Road preview;
  preview.mode = "preview";
  model::Document d = score();
  json::Value r = preview.run(d, parsed(R"({"type":"promise","id":"keep","event_id":"e99"})"));
  EXPECT_EQ(text_of(r, "status"), "rejected");
  EXPECT_EQ(error_code(r), "invalid_relation");
  EXPECT_EQ(error_message(r), "promise keep protects material that does not resolve: event:e99");

  // Released, or protecting what exists: no refusal.
  r = preview.run(d, parsed(R"({"type":"promise","id":"keep","event_id":"e99","released":"yes"})"));
  EXPECT_EQ(text_of(r, "status"), "preview") << error_message(r);
  r = preview.run(d, parsed(R"({"type":"promise","id":"keep","event_id":"e10"})"));
  EXPECT_EQ(text_of(r, "status"), "preview") << error_message(r);
}

TEST_F(Validation, AnUnchangedPromiseIsNotCheckedAgain) {
  body("retitle", [](model::Document& d, const json::Value&) {
    d.title = "New";
    return applied();
  });
  model::Document d = score();
  d.promises.push_back(promise_over("old", "e_gone"));
  Road preview;
  preview.mode = "preview";
  json::Value r = preview.run(d, "retitle");
  EXPECT_EQ(text_of(r, "status"), "preview") << error_message(r);
  // Preview mode reports every unreleased promise of the working document.
  EXPECT_EQ(issue_codes(r), (std::vector<std::string>{"promise_preserved"}));
}

}  // namespace
