// JSON forms of the document's reports: score information that refuses keys
// it does not name, layout diagnostics whose keys all default, batch import
// outcomes, and proofreading items whose details stand beside their code.

#include <gtest/gtest.h>

#include <string>

#include "model/reports_json.h"
#include "support/record_cases.h"

namespace {

using namespace record_cases;

constexpr std::string_view kEmptyInfo = R"({"subtitle":"","lyricist":"","arranger":"","copyright":"","program_notes":""})";

TEST(ReportsJson, ScoreInfo) {
  const Case cases[] = {
      {&read_back<model::ScoreInfo>, "{}", kEmptyInfo},
      {&read_back<model::ScoreInfo>, "[]", kEmptyInfo},
      {&read_back<model::ScoreInfo>, R"({"subtitle":"S"})",
       R"({"subtitle":"S","lyricist":"","arranger":"","copyright":"","program_notes":""})"},
      {&read_back<model::ScoreInfo>, R"(["S","L"])",
       R"({"subtitle":"S","lyricist":"L","arranger":"","copyright":"","program_notes":""})"},
      {&read_back<model::ScoreInfo>, R"({"player_level":"3","movement_number":"2"})",
       R"({"subtitle":"","lyricist":"","arranger":"","copyright":"","program_notes":"","movement_number":"2","player_level":"3"})"},
      {&read_back<model::ScoreInfo>, R"(["a","b","c","d","e","f","g","h"])", "trailing characters at line 1 column 30"},
      // A key it does not name fails at once, whatever came before it.
      {&read_back<model::ScoreInfo>, R"({"subtitle":"S","tempo":"fast"})",
       "unknown field `tempo`, expected one of `subtitle`, `lyricist`, `arranger`, `copyright`, `program_notes`, "
       "`movement_number`, `player_level` at line 1 column 23"},
      {&read_back<model::ScoreInfo>, R"({"Subtitle":1})",
       "unknown field `Subtitle`, expected one of `subtitle`, `lyricist`, `arranger`, `copyright`, `program_notes`, "
       "`movement_number`, `player_level` at line 1 column 11"},
      {&read_back<model::ScoreInfo>, R"({"movement_number":2})",
       "invalid type: integer `2`, expected a string at line 1 column 20"},
      {&read_back<model::ScoreInfo>, R"({"lyricist":null})", "invalid type: null, expected a string at line 1 column 16"},
      {&read_back<model::ScoreInfo>, R"({"arranger":"a","arranger":"a"})",
       "duplicate field `arranger` at line 1 column 26"},
      {&read_back<model::ScoreInfo>, R"("S")", "invalid type: string \"S\", expected struct ScoreInfo at line 1 column 3"},
  };
  run(cases);

  EXPECT_TRUE(model::ScoreInfo{}.is_empty());
  model::ScoreInfo level_only;
  level_only.player_level = "2";
  EXPECT_FALSE(level_only.is_empty());
}

// A value tree lists members by key, so of two bad keys the one that sorts
// first decides the message.
TEST(ReportsJson, ScoreInfoFromValueTree) {
  const auto read = &tree_read_back<model::ScoreInfo>;
  EXPECT_EQ(read(R"({"arranger":5,"aaa":1})"),
            "unknown field `aaa`, expected one of `subtitle`, `lyricist`, `arranger`, `copyright`, `program_notes`, "
            "`movement_number`, `player_level`");
  EXPECT_EQ(read(R"({"zzz":1,"arranger":5})"), "invalid type: integer `5`, expected a string");
  EXPECT_EQ(read(R"({"title":"x"})"),
            "unknown field `title`, expected one of `subtitle`, `lyricist`, `arranger`, `copyright`, `program_notes`, "
            "`movement_number`, `player_level`");
}

TEST(ReportsJson, DiagnosticsAndBatchImports) {
  const Case cases[] = {
      {&read_back<model::LayoutDiagnostic>, "{}", R"({"code":"","message":""})"},
      {&read_back<model::LayoutDiagnostic>, "[]", R"({"code":"","message":""})"},
      {&read_back<model::LayoutDiagnostic>, R"({"severity":"high","Code":"x"})", R"({"code":"","message":""})"},
      {&read_back<model::LayoutDiagnostic>, R"(["overflow"])", R"({"code":"overflow","message":""})"},
      {&read_back<model::LayoutDiagnostic>, R"(["a","b","c"])", "trailing characters at line 1 column 10"},
      {&read_back<model::LayoutDiagnostic>, R"({"message":null})", "invalid type: null, expected a string at line 1 column 15"},
      {&read_back<model::BatchImportRecord>, R"({"status":"ok","document":"a.xml"})", R"({"document":"a.xml","status":"ok"})"},
      {&read_back<model::BatchImportRecord>, R"(["a","b"])", R"({"document":"a","status":"b"})"},
      {&read_back<model::BatchImportRecord>, R"({"status":"b"})", "missing field `document` at line 1 column 14"},
      {&read_back<model::BatchImportRecord>, R"({"document":"a"})", "missing field `status` at line 1 column 16"},
      {&read_back<model::BatchImportRecord>, "{}", "missing field `document` at line 1 column 2"},
      {&read_back<model::BatchImportRecord>, R"(["a"])",
       "invalid length 1, expected struct BatchImportRecord with 2 elements at line 1 column 5"},
      {&read_back<model::BatchImportRecord>, "[]",
       "invalid length 0, expected struct BatchImportRecord with 2 elements at line 1 column 2"},
      {&read_back<model::BatchImportRecord>, R"({"document":{}})",
       "invalid type: map, expected a string at line 1 column 12"},
  };
  run(cases);
}

TEST(ReportsJson, ProofreadingItems) {
  const Case cases[] = {
      {&read_back<model::ProofreadingItem>, R"({"code":"c"})", R"({"code":"c"})"},
      // Details follow the code in key order, inner objects sorted too.
      {&read_back<model::ProofreadingItem>, R"({"z":true,"code":"c","m":{"y":1,"x":2}})",
       R"({"code":"c","m":{"x":2,"y":1},"z":true})"},
      {&read_back<model::ProofreadingItem>, R"({"code":"x","b":1,"a":[2],"b":1e2})", R"({"code":"x","a":[2],"b":100.0})"},
      {&read_back<model::ProofreadingItem>, R"({"z":true})", "missing field `code` at line 1 column 10"},
      {&read_back<model::ProofreadingItem>, R"({"code":"c","code":"c"})", "duplicate field `code` at line 1 column 18"},
      {&read_back<model::ProofreadingItem>, R"(["c"])",
       "invalid type: sequence, expected struct ProofreadingItem at line 1 column 0"},
      {&read_back<model::ProofreadingItem>, R"({"code":null})", "invalid type: null, expected a string at line 1 column 12"},
  };
  run(cases);

  // No detail key is ever reported as unrecognised.
  records::IgnoredKeySet ignored;
  ASSERT_TRUE(records::from_json_tracked<model::ProofreadingItem>(R"({"code":"c","colour":{"deep":1}})", ignored));
  EXPECT_TRUE(ignored.empty());

  // A detail named "code" would repeat the key; it is not written, so the
  // item still reads back.
  model::ProofreadingItem clash{"c", {{"code", json::Value("d")}, {"page", json::Value(3)}}};
  EXPECT_EQ(records::to_json(clash), R"({"code":"c","page":3})");
  EXPECT_EQ(json::to_compact(records::to_value(clash)), R"({"code":"c","page":3})");
}

TEST(ReportsJson, ReadersAgree) {
  const Agreement cases[] = {
      {&disagreement<model::ScoreInfo>, R"({"subtitle":"S","copyright":"c"})"},
      {&disagreement<model::ScoreInfo>, R"(["S","L","A"])"},
      {&disagreement<model::ScoreInfo>, R"({"tempo":"fast"})"},
      {&disagreement<model::LayoutDiagnostic>, R"({"code":"c","extra":[1]})"},
      {&disagreement<model::BatchImportRecord>, R"({"status":"b"})"},
      {&disagreement<model::ProofreadingItem>, R"({"code":"c","a":{"b":[1,2.5,"x"]},"n":null})"},
      {&disagreement<model::ProofreadingItem>, R"({"a":1})"},
      {&disagreement<model::ProofreadingItem>, R"(["c"])"},
  };
  run(cases);
}

TEST(ReportsJson, RoundTrips) {
  round_trip_all(model::ScoreInfo{"S", "L", "A", "C", "P", "2", "easy"}, model::ScoreInfo{},
                 model::LayoutDiagnostic{"c", "m"}, model::BatchImportRecord{"a", "imported"},
                 model::ProofreadingItem{"c", {{"b", json::Value(1)}, {"a", json::Array{json::Value(2.5)}}}},
                 model::ProofreadingItem{"only", {}});
}

}  // namespace
