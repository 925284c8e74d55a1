// JSON forms of export and delivery records: the three keys an export needs,
// the "pdf" format taken when none is given, the keys left out when empty,
// the embedded fonts read through their own form, and deliveries with their
// optional change sheets.

#include <gtest/gtest.h>

#include <string>

#include "model/exports_json.h"
#include "support/record_cases.h"

namespace {

using namespace record_cases;

// An export with nothing but its required keys, as written back.
constexpr std::string_view kBareExport =
    R"({"label":"Score","layout_id":"l1","fingerprint":"f","source_revision":0,"format":"pdf","profile_digest":"",)"
    R"("font_digest":"","output_digest":"","byte_length":0,"warning_acknowledgments":[]})";

TEST(ExportsJson, ExportRecords) {
  const Case cases[] = {
      {&read_back<model::ExportRecord>, R"({"label":"Score","layout_id":"l1","fingerprint":"f"})", kBareExport},
      {&read_back<model::ExportRecord>, R"(["Score","l1","f"])", kBareExport},
      // Empty filename, plan digest, fonts and warnings are left out; the
      // acknowledgments are always written.
      {&read_back<model::ExportRecord>,
       R"({"label":"Score","layout_id":"l1","fingerprint":"f","filename":"","plan_digest":"","embedded_text_fonts":[],)"
       R"("warnings":[],"warning_acknowledgments":[]})",
       kBareExport},
      {&read_back<model::ExportRecord>,
       R"({"warnings":["w1","w1"],"byte_length":18446744073709551615,"output_digest":"o","embedded_text_fonts":)"
       R"([{"family":"Serif","version":"2.1","sha256":""},["Sans","1",""]],"font_digest":"fd","plan_digest":"pd",)"
       R"("profile_digest":"rd","filename":"a/b é.svg","format":"svg","source_revision":7,"fingerprint":"f",)"
       R"("layout_id":"l1","label":"Score","warning_acknowledgments":["w0"],"note":{"x":[1]}})",
       R"({"label":"Score","layout_id":"l1","fingerprint":"f","source_revision":7,"format":"svg","filename":"a/b é.svg",)"
       R"("profile_digest":"rd","plan_digest":"pd","font_digest":"fd","embedded_text_fonts":[{"family":"Serif",)"
       R"("version":"2.1","sha256":""},{"family":"Sans","version":"1","sha256":""}],"output_digest":"o",)"
       R"("byte_length":18446744073709551615,"warning_acknowledgments":["w0"],"warnings":["w1","w1"]})"},
      // The format from position 4, the rest defaulted; an empty format stays.
      {&read_back<model::ExportRecord>, R"(["Score","l1","f",3,""])",
       R"({"label":"Score","layout_id":"l1","fingerprint":"f","source_revision":3,"format":"","profile_digest":"",)"
       R"("font_digest":"","output_digest":"","byte_length":0,"warning_acknowledgments":[]})"},
      // Position 12 is the acknowledgments, 13 the warnings.
      {&read_back<model::ExportRecord>, R"(["S","l","f",0,"pdf","","","","",[],"",0,["a"],["w"]])",
       R"({"label":"S","layout_id":"l","fingerprint":"f","source_revision":0,"format":"pdf","profile_digest":"",)"
       R"("font_digest":"","output_digest":"","byte_length":0,"warning_acknowledgments":["a"],"warnings":["w"]})"},
      {&read_back<model::ExportRecord>, R"(["Score","l1"])",
       "invalid length 2, expected struct ExportRecord with 14 elements at line 1 column 14"},
      {&read_back<model::ExportRecord>, R"(["S","l","f",0,"pdf","","","","",[],"",0,[],[],1])",
       "trailing characters at line 1 column 48"},
      {&read_back<model::ExportRecord>, R"({"layout_id":"l1"})", "missing field `label` at line 1 column 18"},
      {&read_back<model::ExportRecord>, R"({"label":"S","layout_id":"l1"})",
       "missing field `fingerprint` at line 1 column 30"},
      {&read_back<model::ExportRecord>, R"({"format":null})", "invalid type: null, expected a string at line 1 column 14"},
      {&read_back<model::ExportRecord>, R"({"profile_digest":null})",
       "invalid type: null, expected a string at line 1 column 22"},
      {&read_back<model::ExportRecord>, R"({"byte_length":-1})",
       "invalid value: integer `-1`, expected u64 at line 1 column 17"},
      {&read_back<model::ExportRecord>, R"({"byte_length":1.5})",
       "invalid type: floating point `1.5`, expected u64 at line 1 column 18"},
      {&read_back<model::ExportRecord>, R"({"warnings":["a",2]})",
       "invalid type: integer `2`, expected a string at line 1 column 18"},
      {&read_back<model::ExportRecord>, R"({"label":"a","label":"a"})", "duplicate field `label` at line 1 column 20"},
      {&read_back<model::ExportRecord>, R"({"embedded_text_fonts":[{"family":"Serif","version":"1"}]})",
       "missing field `sha256` at line 1 column 56"},
      {&read_back<model::ExportRecord>, R"("Score")",
       "invalid type: string \"Score\", expected struct ExportRecord at line 1 column 7"},
      // The embedded font on its own: all three keys required.
      {&read_back<model::EmbeddedTextFont>, R"({"family":"F","version":"1","sha256":""})",
       R"({"family":"F","version":"1","sha256":""})"},
      {&read_back<model::EmbeddedTextFont>, R"(["F","1"])",
       "invalid length 2, expected struct EmbeddedTextFont with 3 elements at line 1 column 9"},
      {&read_back<model::EmbeddedTextFont>, R"({"family":"F","version":"1","skip":[{"a":1}]})",
       "missing field `sha256` at line 1 column 45"},
  };
  run(cases);
}

constexpr std::string_view kBareDelivery = R"({"source_revision":7,"package":"pkg","entries":[],"stale":false})";

TEST(ExportsJson, DeliveryRecords) {
  const Case cases[] = {
      {&read_back<model::DeliveryRecord>, kBareDelivery, kBareDelivery},
      {&read_back<model::DeliveryRecord>, R"([7,"pkg",[],false])", kBareDelivery},
      {&read_back<model::DeliveryRecord>,
       R"({"source_revision":7,"package":"pkg","entries":[],"stale":false,"affected_outputs_rebuilt":[],"superseded":[],)"
       R"("change_sheet":null,"change_sheet_digest":null,"change_sheet_fault":null})",
       kBareDelivery},
      // An empty change sheet is present and written back.
      {&read_back<model::DeliveryRecord>,
       R"([7,"pkg",[["S","l","f"]],true,["a"],["b","c"],"","d"])",
       R"({"source_revision":7,"package":"pkg","entries":[{"label":"S","layout_id":"l","fingerprint":"f","source_revision":0,)"
       R"("format":"pdf","profile_digest":"","font_digest":"","output_digest":"","byte_length":0,"warning_acknowledgments":[]}],)"
       R"("stale":true,"affected_outputs_rebuilt":["a"],"superseded":["b","c"],"change_sheet":"","change_sheet_digest":"d"})"},
      {&read_back<model::DeliveryRecord>, R"([7,"pkg",[]])",
       "invalid length 3, expected struct DeliveryRecord with 9 elements at line 1 column 12"},
      {&read_back<model::DeliveryRecord>, R"({})", "missing field `source_revision` at line 1 column 2"},
      {&read_back<model::DeliveryRecord>, R"({"source_revision":7,"package":"pkg","entries":[]})",
       "missing field `stale` at line 1 column 50"},
      {&read_back<model::DeliveryRecord>, R"({"source_revision":7,"package":"pkg","stale":true})",
       "missing field `entries` at line 1 column 50"},
      {&read_back<model::DeliveryRecord>, R"({"entries":null})", "invalid type: null, expected a sequence at line 1 column 15"},
      {&read_back<model::DeliveryRecord>, R"({"entries":[{"label":"S","layout_id":"l"}]})",
       "missing field `fingerprint` at line 1 column 41"},
      {&read_back<model::DeliveryRecord>, R"({"source_revision":-1})",
       "invalid value: integer `-1`, expected u64 at line 1 column 21"},
      {&read_back<model::DeliveryRecord>, R"({"source_revision":2.0})",
       "invalid type: floating point `2.0`, expected u64 at line 1 column 22"},
      {&read_back<model::DeliveryRecord>, R"({"stale":1})", "invalid type: integer `1`, expected a boolean at line 1 column 10"},
      {&read_back<model::DeliveryRecord>, R"({"superseded":null})",
       "invalid type: null, expected a sequence at line 1 column 18"},
      {&read_back<model::DeliveryRecord>, R"({"change_sheet":3})",
       "invalid type: integer `3`, expected a string at line 1 column 17"},
      {&read_back<model::DeliveryRecord>, R"({"change_sheet":null,"change_sheet":"x"})",
       "duplicate field `change_sheet` at line 1 column 35"},
      {&read_back<model::DeliveryRecord>, R"("pkg")",
       "invalid type: string \"pkg\", expected struct DeliveryRecord at line 1 column 5"},
  };
  run(cases);
}

TEST(ExportsJson, ReadersAgree) {
  const Agreement cases[] = {
      {&disagreement<model::ExportRecord>, R"({"label":"S","layout_id":"l","fingerprint":"f","x":{"y":[]}})"},
      {&disagreement<model::ExportRecord>, R"(["S","l","f",1,"png","n"])"},
      {&disagreement<model::ExportRecord>, R"(["S","l"])"},
      {&disagreement<model::ExportRecord>, R"({"source_revision":18446744073709551616})"},
      {&disagreement<model::ExportRecord>, R"({"byte_length":-1})"},
      {&disagreement<model::ExportRecord>, R"({"embedded_text_fonts":[["F","1"]]})"},
      {&disagreement<model::DeliveryRecord>, R"([7,"pkg",[],false,[],[],null,"d"])"},
      {&disagreement<model::DeliveryRecord>, R"({"source_revision":7,"package":"p","entries":[]})"},
      {&disagreement<model::DeliveryRecord>, R"({"change_sheet":7})"},
  };
  run(cases);
}

TEST(ExportsJson, RoundTrips) {
  model::ExportRecord full{"Parts", "l2", "fp", 9, "svg", "out.svg", "pd", "plan", "fd",
                           {{"Serif", "1.0", "abc"}}, "od", 1234, {"ack"}, {"warn"}};
  model::DeliveryRecord delivery{3, "pkg", {full, model::ExportRecord{}}, true, {"x"}, {}, "", std::nullopt, "fault"};
  round_trip_all(full, model::ExportRecord{}, delivery, model::DeliveryRecord{});
  EXPECT_EQ(model::ExportRecord{}.format, "pdf");
}

// Every output sees the same keys: the value tree of a bare export lists the
// written keys alphabetically and leaves out the omitted ones.
TEST(ExportsJson, ValueTreeKeepsOmissions) {
  auto bare = records::from_json<model::ExportRecord>(R"({"label":"S","layout_id":"l","fingerprint":"f"})");
  ASSERT_TRUE(bare);
  EXPECT_EQ(json::to_compact(records::to_value(*bare)),
            R"({"byte_length":0,"fingerprint":"f","font_digest":"","format":"pdf","label":"S","layout_id":"l",)"
            R"("output_digest":"","profile_digest":"","source_revision":0,"warning_acknowledgments":[]})");
}

}  // namespace
