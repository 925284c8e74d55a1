// The Document's JSON object: round trip of a whole score, the required keys
// and their defaults, omission rules, the array form, and unknown keys
// reported by path deep inside a document.

#include <gtest/gtest.h>

#include <string>

#include "fixture.h"
#include "json/value.h"
#include "model/document_json.h"
#include "records/api.h"
#include "support/record_cases.h"

namespace {

using document_fixture::small_score;
using model::Document;

// The 19 required keys, each empty or zero.
constexpr std::string_view kRequiredOnly =
    R"({"document_id":"d","revision":1,"measures":[],"assignments":[],"staffs":[],"voices":[],"events":[],)"
    R"("layouts":[],"reading_issues":[],"original_provenance":{"origin":"user_confirmed","source_digest":"x"},)"
    R"("players":[],"ties":[],"slurs":[],"dynamics":[],"projections":[],"keys":[],"time_signatures":[],)"
    R"("tempo_quarter_bpm":120,"export_records":[]})";

std::string with_member(std::string_view member) {
  std::string s(kRequiredOnly);
  s.insert(s.size() - 1, std::string(",") + std::string(member));
  return s;
}

TEST(DocumentJson, WholeScoreRoundTripsByteForByte) {
  Document d = small_score();
  d.score_info.player_level = "grade 3";
  d.revision_letters = {{10, "B"}, {9, "A"}};
  d.condensed_line_counts = {{"s_rh", 2}, {"a", 1}};
  d.font_basis = std::map<std::string, double>{};
  d.bulk_transform_exceptions.push_back(json::Value(json::Object{{"why", json::Value("kept")}}));
  d.reading_source_baselines.write().emplace("b1", d.events->front());
  const std::string first = records::to_json(d);
  auto back = records::from_json<Document>(first);
  ASSERT_TRUE(back) << back.error().to_string();
  EXPECT_EQ(records::to_json(*back), first);

  EXPECT_NE(first.find(R"("revision_letters":{"9":"A","10":"B"})"), std::string::npos);
  EXPECT_NE(first.find(R"("condensed_line_counts":{"a":1,"s_rh":2})"), std::string::npos);
  EXPECT_NE(first.find(R"("font_basis":{})"), std::string::npos);
  EXPECT_NE(first.find(R"("score_info":{)"), std::string::npos);
  // The value tree and the text agree.
  auto via_tree = records::from_value<Document>(records::to_value(d));
  ASSERT_TRUE(via_tree) << via_tree.error().to_string();
  EXPECT_EQ(records::to_json(*via_tree), first);
}

TEST(DocumentJson, RequiredKeysAloneGainTheAlwaysWrittenOnes) {
  auto d = records::from_json<Document>(kRequiredOnly);
  ASSERT_TRUE(d) << d.error().to_string();
  auto tree = records::to_value(*d);
  EXPECT_EQ(tree.as_object().size(), 64u);
  const std::string text = records::to_json(*d);
  for (std::string_view always : {R"("repeats":[])", R"("title":"")", R"("composer":"")", R"("tasks":[])",
                                  R"("house_style_writable":false)", R"("condensed_line_counts":{})",
                                  R"("saved_revision":0)"})
    EXPECT_NE(text.find(always), std::string::npos) << always;
  for (std::string_view left_out : {"non_legato_playback", "score_info", "font_basis", "decision_records",
                                    "musicxml_source", "reading_source_baselines", "event_zudadava"})
    EXPECT_EQ(text.find(left_out), std::string::npos) << left_out;
}

TEST(DocumentJson, OmissionAndDefaultRules) {
  using record_cases::read_back;
  auto written = [](std::string_view member) { return read_back<Document>(with_member(member)); };
  EXPECT_NE(written(R"("non_legato_playback":true)").find(R"("non_legato_playback":true)"), std::string::npos);
  EXPECT_EQ(written(R"("non_legato_playback":false)").find("non_legato_playback"), std::string::npos);
  EXPECT_EQ(written(R"("font_basis":null)").find("font_basis"), std::string::npos);
  EXPECT_EQ(written(R"("score_info":{"subtitle":"","lyricist":"","arranger":"","copyright":"",)"
                    R"("program_notes":"","movement_number":"","player_level":""})")
                .find("score_info"),
            std::string::npos);
  EXPECT_EQ(written(R"("decision_records":{"records":[],"resolutions":[]})").find("decision_records"),
            std::string::npos);
  EXPECT_NE(written(R"("decision_records":{"records":[{"id":"r"}]})").find(R"("decision_records":{"records":)"),
            std::string::npos);
}

TEST(DocumentJson, HashMapsWriteTheSameWhateverTheInsertionOrder) {
  Document a = small_score(), b = small_score();
  zudadava::EventZudadava ghost;
  ghost.ghost = true;
  zudadava::EventZudadava silent;
  silent.cue_silent = true;
  a.event_zudadava.emplace("e10", ghost);
  a.event_zudadava.emplace("e11", silent);
  b.event_zudadava.emplace("e11", silent);
  b.event_zudadava.emplace("e10", ghost);
  EXPECT_EQ(records::to_json(a), records::to_json(b));
  EXPECT_TRUE(a == b);
}

TEST(DocumentJson, Messages) {
  const std::string no_export = [] {
    std::string s(kRequiredOnly);
    s.replace(s.find(R"(,"export_records":[])"), 20, "");
    return s;
  }();
  const std::string no_ids = [] {
    std::string s(kRequiredOnly);
    s.replace(s.find(R"("document_id":"d","revision":1,)"), 31, "");
    return s;
  }();
  struct {
    std::string input;
    std::string message;
  } cases[] = {
      {no_export, "missing field `export_records`"},
      {no_ids, "missing field `document_id`"},
      {with_member(R"("title":"x","title":"y")"), "duplicate field `title`"},
      {"5", "invalid type: integer `5`, expected struct Document"},
      {R"("d")", "invalid type: string \"d\", expected struct Document"},
  };
  for (const auto& c : cases) {
    auto d = records::from_json<Document>(c.input);
    ASSERT_FALSE(d) << c.input;
    EXPECT_EQ(d.error().message, c.message) << c.input;
  }
}

// Values of the array form up to `count`: the first 55 keys, each empty,
// zero or a valid record.
std::string array_form(std::size_t count) {
  std::string items[] = {R"("d")", "1", "[]", "[]", "[]", "[]", "[]", "[]", "[]", "[]", "[]", "[]", "[]", "{}",
                         "[]", "[]", "[]", "[]", "{}", "[]", "{}", "{}", "[]",
                         R"({"origin":"o","source_digest":"x"})", "[]", "[]", "[]", "{}", "[]", "[]", "[]", "[]",
                         "[]", "[]", "[]", "[]", "[]", "[]", "[]", "[]", "[]", "[]", "[]", "[]", "[]", "[]", "120",
                         "[]", "[]", "[]", R"("")", R"("")", "{}", "0", "[]"};
  std::string out = "[";
  for (std::size_t i = 0; i < count; ++i) out += (i ? "," : "") + items[i];
  return out + "]";
}

TEST(DocumentJson, ArrayFormReachesTheLastRequiredKey) {
  auto short54 = records::from_json<Document>(array_form(54));
  ASSERT_FALSE(short54);
  EXPECT_EQ(short54.error().message, "invalid length 54, expected struct Document with 163 elements");
  auto short49 = records::from_json<Document>(array_form(49));
  ASSERT_FALSE(short49);
  EXPECT_EQ(short49.error().message, "invalid length 54, expected struct Document with 163 elements");
  auto full55 = records::from_json<Document>(array_form(55));
  ASSERT_TRUE(full55) << full55.error().to_string();
  EXPECT_EQ(full55->tempo_quarter_bpm, 120u);
  // The readers agree on the array form too.
  EXPECT_EQ(record_cases::disagreement<Document>(array_form(55)), "");
  EXPECT_EQ(record_cases::disagreement<Document>(array_form(54)), "");
}

TEST(DocumentJson, TrackingReportsUnknownKeysByPathDeepInside) {
  Document d = small_score();
  std::string text = records::to_json(d);
  // One unknown key at the top, one inside an event's provenance, one in a
  // layout, one in the baselines map.
  text.insert(1, R"("from_the_future":{"x":[1,2]},)");
  const auto at = text.find(R"("provenance":{)", text.find(R"("id":"e11")")) + 14;
  text.insert(at, R"("stamp":3,)");
  const auto layout = text.find(R"("id":"layout_score")");
  text.insert(layout, R"("zoom":2,)");
  records::IgnoredKeySet ignored;
  auto back = records::from_json_tracked<Document>(text, ignored);
  ASSERT_TRUE(back) << back.error().to_string();
  EXPECT_EQ(std::vector<std::string>(ignored.begin(), ignored.end()),
            (std::vector<std::string>{"events.1.provenance.stamp", "from_the_future", "layouts.0.zoom"}));
  // The plain reader skips them silently and reads the same document.
  auto plain = records::from_json<Document>(text);
  ASSERT_TRUE(plain);
  EXPECT_TRUE(*plain == *back);
}

TEST(DocumentJson, ReadingStartsTheWorkingStateAfresh) {
  Document d = small_score();
  d.undo_stack.push_back(model::HistoryEntry{"a", {}});
  d.caret.octave = 2;
  d.entry_flag = true;
  auto back = records::from_json<Document>(records::to_json(d));
  ASSERT_TRUE(back);
  EXPECT_TRUE(back->undo_stack.empty());
  EXPECT_EQ(back->caret, model::Caret{});
  EXPECT_FALSE(back->entry_flag);
}

}  // namespace
