// JSON forms of promise owners and scopes: the tag before any field, exact
// tag names, and a document variant that ignores every other member.

#include <gtest/gtest.h>

#include "model/promise_tags_json.h"
#include "playback_cases.h"
#include "support/record_cases.h"

namespace {

using namespace record_cases;

TEST(PromiseTagsJson, OwnersAndScopes) {
  const Case cases[] = {
      {&tree_read_back<promises::Scope>, R"({"kind":"measures","measure_ids":["m1","m2"]})", R"({"kind":"measures","measure_ids":["m1","m2"]})"},
      {&tree_read_back<promises::Scope>, R"({"kind":"measures"})", "missing field `measure_ids`"},
      {&tree_read_back<promises::Scope>, R"({"kind":"document","measure_ids":["m1"]})", R"({"kind":"document"})"},
      {&tree_read_back<promises::Scope>, R"({"kind":"Measures"})", "unknown variant `Measures`, expected one of `document`, `measures`, `events`"},
      {&tree_read_back<promises::Scope>, R"({"kind":"bars"})", "unknown variant `bars`, expected one of `document`, `measures`, `events`"},
      {&tree_read_back<promises::Scope>, R"({"kind":3})", "invalid type: integer `3`, expected variant identifier"},
      {&tree_read_back<promises::Scope>, R"(["events",["e1"]])", R"({"kind":"events","event_ids":["e1"]})"},
      {&tree_read_back<promises::Scope>, R"("document")", "invalid type: string \"document\", expected internally tagged enum Scope"},
      {&tree_read_back<promises::Owner>, R"({"kind":"Document"})", "unknown variant `Document`, expected `document` or `proposal`"},
      {&tree_read_back<promises::Owner>, R"({"proposal_id":"p1","kind":"proposal","why":1})", R"({"kind":"proposal","proposal_id":"p1"})"},
      {&tree_read_back<promises::Owner>, "null", "invalid type: null, expected internally tagged enum Owner"},
  };
  run(cases);
  round_trip_all(promises::Owner{promises::owner::Document{}}, promises::Owner{promises::owner::Proposal{"p"}},
                 promises::Scope{promises::scope::Events{{"e1"}}});
}

}  // namespace
