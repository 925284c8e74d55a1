#include "command/delete_review_items.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "json/reader.h"

namespace {

using model::ProofreadingItem;

// An item from its code and a JSON object of fields.
ProofreadingItem item(std::string code, std::string_view fields = "{}") {
  ProofreadingItem out{std::move(code), {}};
  const json::Value parsed = *json::parse(fields);
  for (const auto& [name, value] : parsed.as_object()) out.details.emplace(name, value);
  return out;
}

json::Value removal(std::string_view kind, std::string_view entity, std::string_view id) {
  json::Object o;
  o.insert_or_assign("kind", json::Value(kind));
  o.insert_or_assign("entity_kind", json::Value(entity));
  o.insert_or_assign("object_id", json::Value(id));
  return json::Value(std::move(o));
}

const ProofreadingItem kTooFast = item("instrument_change_too_fast", R"({"object_ids":["tsa0","tsa1"]})");
const ProofreadingItem kSpelling = item("spelling", R"({"event_id":"e1"})");
const ProofreadingItem kPin = item("orphan_pin", R"({"override_id":"ov1","page":1})");
const ProofreadingItem kPinMoved = item("orphan_pin", R"({"override_id":"ov1","page":2})");

std::string outcome(const std::vector<ProofreadingItem>& before, const std::vector<ProofreadingItem>& after,
                    const std::vector<json::Value>& removals) {
  auto r = command::delete_review_items(before, after, removals);
  if (r) return "ok";
  EXPECT_EQ(r.error().code, "unsupported_command");
  const std::string prefix = "Ask delete preview refuses a review-item change: ";
  EXPECT_EQ(r.error().message.substr(0, prefix.size()), prefix);
  return r.error().message.substr(prefix.size());
}

TEST(DeleteReviewItems, Cases) {
  struct Case {
    const char* name;
    std::vector<ProofreadingItem> before, after;
    std::vector<json::Value> removals;
    const char* expected;
  };
  const std::vector<Case> cases = {
      {"unchanged", {kSpelling, kTooFast}, {kSpelling, kTooFast}, {}, "ok"},
      {"nothing at all", {}, {}, {}, "ok"},
      {"too-fast item goes with its deleted assignment",
       {kTooFast, kSpelling},
       {kSpelling},
       {removal("delete", "time_scoped_assignment", "tsa1")},
       "ok"},
      {"too-fast item goes, but the assignment was not deleted",
       {kTooFast},
       {},
       {removal("hide", "time_scoped_assignment", "tsa1")},
       "existing item 0 (instrument_change_too_fast) was edited or removed"},
      {"too-fast item goes, removal of another kind of entity",
       {kTooFast},
       {},
       {removal("delete", "layout_override", "tsa0")},
       "existing item 0 (instrument_change_too_fast) was edited or removed"},
      {"too-fast item without a list of ids",
       {item("instrument_change_too_fast", R"({"object_ids":"tsa0"})")},
       {},
       {removal("delete", "time_scoped_assignment", "tsa0")},
       "existing item 0 (instrument_change_too_fast) was edited or removed"},
      {"an item edited", {kSpelling, kTooFast}, {kSpelling, item("instrument_change_too_fast")}, {},
       "existing item 1 (instrument_change_too_fast) was edited or removed"},
      {"an item removed", {kSpelling}, {}, {}, "existing item 0 (spelling) was edited or removed"},
      {"a pin raised again after its override was removed",
       {kSpelling, kPin},
       {kSpelling, kPinMoved},
       {removal("delete", "layout_override", "ov1")},
       "ok"},
      {"a pin removed and not raised again", {kPin}, {}, {},
       "the review item of pin ov1 was removed without being raised again"},
      {"a pin whose override is no text", {item("orphan_pin", R"({"override_id":1})")}, {}, {},
       "existing item 0 (orphan_pin) was edited or removed"},
      {"an appended pin: the removal's kind is not looked at",
       {},
       {kPin},
       {removal("hide", "layout_override", "ov1")},
       "ok"},
      {"an appended pin naming another override", {}, {kPin}, {removal("delete", "layout_override", "ov2")},
       "an appended orphan_pin names no reviewed removal"},
      {"an appended cue", {}, {item("orphan_cue", R"({"cue_id":"c1"})")}, {removal("delete", "cue", "c1")}, "ok"},
      {"an appended cue that keeps its source",
       {},
       {item("orphan_cue", R"({"cue_id":"c1","cue_source_id":"src"})")},
       {removal("delete", "cue", "c1")},
       "an appended orphan_cue names no reviewed removal"},
      {"an appended span", {}, {item("orphan_span", R"({"span_id":"sp1"})")}, {removal("delete", "span", "sp1")},
       "ok"},
      {"an appended span named by a cue removal",
       {},
       {item("orphan_span", R"({"span_id":"sp1"})")},
       {removal("delete", "cue", "sp1")},
       "an appended orphan_span names no reviewed removal"},
      {"an appended item of another code", {kSpelling}, {kSpelling, kSpelling}, {removal("delete", "span", "e1")},
       "an appended spelling names no reviewed removal"},
      {"an item edited is reported before an unexplained appended one",
       {kSpelling},
       {item("orphan_cue", R"({"cue_id":"c9"})")},
       {},
       "existing item 0 (spelling) was edited or removed"},
  };
  for (const Case& c : cases) EXPECT_EQ(outcome(c.before, c.after, c.removals), c.expected) << c.name;
}

TEST(DeleteReviewItems, PinOf) {
  EXPECT_EQ(command::DeleteReviewItems::pin_of(kPin), "ov1");
  EXPECT_EQ(command::DeleteReviewItems::pin_of(item("orphan_pin", R"({"override_id":null})")), std::nullopt);
  EXPECT_EQ(command::DeleteReviewItems::pin_of(item("orphan_span", R"({"override_id":"ov1"})")), std::nullopt);
}

// Long lists on every side stay linear and give the first refusal in order.
TEST(DeleteReviewItems, LongLists) {
  std::vector<ProofreadingItem> before;
  std::vector<ProofreadingItem> after;
  std::vector<json::Value> removals;
  for (int i = 0; i < 20000; ++i) {
    const std::string id = "ov" + std::to_string(i);
    before.push_back(item("orphan_pin", R"({"override_id":")" + id + R"("})"));
    after.push_back(item("orphan_pin", R"({"override_id":")" + id + R"(","page":2})"));
    removals.push_back(removal("delete", "layout_override", id));
  }
  EXPECT_EQ(outcome(before, after, removals), "ok");
  after.pop_back();
  EXPECT_EQ(outcome(before, after, removals),
            "the review item of pin ov19999 was removed without being raised again");
}

}  // namespace
