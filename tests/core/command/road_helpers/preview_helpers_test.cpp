// Change rows and their display order, plan steps, the held candidate, the
// displayed alterations and a preview run through the road.

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "command/displayed_alters.h"
#include "command/held_candidate.h"
#include "command/plan_step.h"
#include "command/preview.h"
#include "command/preview_rows.h"
#include "command/road_stand_in.h"
#include "small_score.h"

namespace {

using road_test::parse;
using road_test::text_of;

TEST(PreviewChange, WritesEveryMemberInKeyOrder) {
  const json::Value row = command::preview_change("", "modify", "event", "e1", "pitches", parse("[1]"),
                                                  json::Value(nullptr), "set_pitch");
  EXPECT_EQ(text_of(row),
            R"({"after":null,"before":[1],"dependent_ids":[],"entity_kind":"event","field":"pitches","id":"",)"
            R"("kind":"modify","object_id":"e1","reason_code":"set_pitch"})");
}

std::vector<std::string> ids_and_tags(const std::vector<json::Value>& rows) {
  std::vector<std::string> out;
  for (const auto& r : rows) {
    const json::Value* tag = r.get("tag");
    out.push_back(r.get("id")->as_string() + ":" + (tag ? tag->as_string() : ""));
  }
  return out;
}

TEST(ChangesInDisplayOrder, SortsStablyAndNumbers) {
  struct Case {
    const char* name;
    const char* rows;
    std::vector<std::string> expected;  // "id:tag" in the answer's order
  };
  const Case cases[] = {
      {"empty", "[]", {}},
      {"single row is numbered", R"([{"id":"x","tag":"a"}])", {"change_1:a"}},
      {"by entity kind, object, field",
       R"([{"entity_kind":"tie","object_id":"a","field":"record","tag":"1"},
           {"entity_kind":"event","object_id":"b","field":"record","tag":"2"},
           {"entity_kind":"event","object_id":"a","field":"record_order","tag":"3"},
           {"entity_kind":"event","object_id":"a","field":"record","tag":"4"}])",
       {"change_1:4", "change_2:3", "change_3:2", "change_4:1"}},
      {"missing or non-text before text, prefix first",
       R"([{"entity_kind":"eventx","tag":"1"},{"entity_kind":"event","tag":"2"},
           {"entity_kind":5,"tag":"3"},{"tag":"4"},{"entity_kind":"Z","tag":"5"}])",
       {"change_1:3", "change_2:4", "change_3:5", "change_4:2", "change_5:1"}},
      {"equal keys keep the builder's order",
       R"([{"entity_kind":"e","object_id":"o","field":"f","tag":"1"},
           {"entity_kind":"d","tag":"2"},
           {"entity_kind":"e","object_id":"o","field":"f","tag":"3"}])",
       {"change_1:2", "change_2:1", "change_3:3"}},
      // Bytes above 0x7f sort after ASCII.
      {"byte order", "[{\"object_id\":\"\u00e9\",\"tag\":\"1\"},{\"object_id\":\"z\",\"tag\":\"2\"}]",
       {"change_1:2", "change_2:1"}},
  };
  for (const Case& c : cases) {
    const json::Value parsed = parse(c.rows);
    std::vector<json::Value> rows(parsed.as_array().begin(), parsed.as_array().end());
    EXPECT_EQ(ids_and_tags(command::changes_in_display_order(std::move(rows))), c.expected) << c.name;
  }
}

TEST(PlanStatementStep, CountsFromOneAndNeverWraps) {
  EXPECT_TRUE(command::plan_statement_step(std::nullopt).is_null());
  EXPECT_EQ(text_of(command::plan_statement_step(0)), "\"step_1\"");
  EXPECT_EQ(text_of(command::plan_statement_step(41)), "\"step_42\"");
  EXPECT_EQ(text_of(command::plan_statement_step(std::numeric_limits<std::uint64_t>::max())),
            "\"step_18446744073709551616\"");
}

TEST(HeldCandidate, DropsOnlyTheHeldPreviews) {
  model::Document doc = road_test::two_staves();
  road_test::add(doc, road_test::note("e1", "v1", "m1", {0, 1}));
  doc.previews.emplace("preview_c1", model::pending::PreviewRecord(road_test::two_staves(), 5, 1800000));
  doc.preview_set.insert("c1");

  model::Document expected = doc;
  expected.previews.clear();
  EXPECT_EQ(command::held_candidate(doc), expected);
  EXPECT_EQ(doc.previews.size(), 1u);  // the source keeps its own
  EXPECT_EQ(command::held_candidate(model::Document(doc)), expected);
}

TEST(DisplayedAlters, PairsEachRecordWithItsRowsAlteration) {
  model::Document doc = road_test::two_staves();
  EXPECT_TRUE(command::displayed_alters(doc).empty());

  pitch::Pitch f_sharp = pitch::Pitch::natural('F', 4);
  f_sharp.alter = {1, 1};
  road_test::add(doc, road_test::note("e1", "v1", "m1", {0, 1}, {1, 4}, {pitch::Pitch::natural('C', 4), f_sharp}));
  road_test::add(doc, road_test::note("e1", "v1", "m2", {0, 1}, {1, 4}, {f_sharp, f_sharp, f_sharp}));  // repeated id
  const auto display = [](std::string id, std::string event, std::uint64_t row) {
    return model::AccidentalDisplay{std::move(id), std::move(event), row, model::AccidentalPolicy::Courtesy, true,
                                    false};
  };
  doc.accidental_displays = {display("d1", "e1", 1), display("d0", "e1", 0), display("d2", "e1", 2),
                             display("dx", "gone", 0)};
  const auto got = command::displayed_alters(doc);
  ASSERT_EQ(got.size(), 4u);
  EXPECT_EQ(got[0].first, doc.accidental_displays[0]);
  EXPECT_EQ(got[0].second, (rational::Rational{1, 1}));
  EXPECT_EQ(got[1].second, (rational::Rational{0, 1}));
  EXPECT_EQ(got[2].second, std::nullopt);  // the first "e1" has two rows
  EXPECT_EQ(got[3].second, std::nullopt);
  EXPECT_EQ(got[3].first.id, "dx");
}

TEST(Preview, SendsAPreviewEnvelopeForTheDocumentsRevision) {
  const json::Value sent = command::envelope("cmd_7", "doc_1", 12, "preview", parse(R"({"type":"set_pitch"})"));
  EXPECT_EQ(text_of(sent),
            R"({"base_revision":12,"command":{"type":"set_pitch"},"command_id":"cmd_7","document_id":"doc_1",)"
            R"("mode":"preview","provenance":)" +
                text_of(sent.get("provenance") ? *sent.get("provenance") : json::Value()) +
                R"(,"schema_version":"1.0.0"})");
  EXPECT_EQ(sent.get("provenance")->get("origin")->as_string(), "user_confirmed");

  model::Document doc = road_test::two_staves();
  doc.revision = 12;
  const model::Document unchanged = doc;
  const schema::ContractSchema schema{json::Value(json::Object{})};
  const json::Value answer = command::preview(doc, "cmd_7", parse(R"({"type":"set_pitch"})"), schema);
  EXPECT_EQ(answer.get("status")->as_string(), "no_op");
  EXPECT_EQ(answer.get("command_id")->as_string(), "cmd_7");
  EXPECT_EQ(doc, unchanged);
}

}  // namespace
