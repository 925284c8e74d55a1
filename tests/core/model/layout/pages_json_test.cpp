// JSON forms of the page records: the seven required keys of a page
// specification, its two optional ones written only when present (a first
// page number of 0 included), and margins in the order top, right, bottom,
// left.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "model/pages_json.h"
#include "support/record_cases.h"

namespace {

using namespace record_cases;

#define SPEC_HEAD \
  R"("id":"p","width_lu":595,"height_lu":842,"margins_lu":[10,20,30,40],"reference_staff_space_lu":7,"min_staff_space_lu":5)"
constexpr std::string_view kSevenKeys =
    R"({"id":"p","width_lu":595,"height_lu":842,"margins_lu":{"top":10,"right":20,"bottom":30,"left":40},)"
    R"("reference_staff_space_lu":7,"min_staff_space_lu":5,"staff_size_autofit":true})";

TEST(PagesJson, ReadAndWriteBack) {
  const Case cases[] = {
      {&read_back<model::PageSpec>, "{" SPEC_HEAD R"(,"staff_size_autofit":true})", kSevenKeys},
      {&read_back<model::PageSpec>, "{" SPEC_HEAD R"(,"staff_size_autofit":true,"even_margins_lu":null,"first_page_number":null})",
       kSevenKeys},
      {&read_back<model::PageSpec>, R"(["p",595,842,[10,20,30,40],7,5,true])", kSevenKeys},
      {&read_back<model::PageSpec>, R"(["p",595,842,[10,20,30,40],7,5])",
       "invalid length 6, expected struct PageSpec with 9 elements at line 1 column 31"},
      {&read_back<model::PageSpec>, R"(["p",1,2,[1,2,3,4],4,3,false,[5,6,7,8],7,1])", "trailing characters at line 1 column 42"},
      // Absence leaves the first page number out, 0 does not.
      {&read_back<model::PageSpec>, "{" SPEC_HEAD R"(,"staff_size_autofit":false,"first_page_number":0,"even_margins_lu":[1,2,3,4]})",
       R"({"id":"p","width_lu":595,"height_lu":842,"margins_lu":{"top":10,"right":20,"bottom":30,"left":40},)"
       R"("reference_staff_space_lu":7,"min_staff_space_lu":5,"staff_size_autofit":false,)"
       R"("even_margins_lu":{"top":1,"right":2,"bottom":3,"left":4},"first_page_number":0})"},
      {&read_back<model::PageSpec>, R"(["p",-5,0,[0,0,0,0],0,-1,false,null,4294967295])",
       R"({"id":"p","width_lu":-5,"height_lu":0,"margins_lu":{"top":0,"right":0,"bottom":0,"left":0},)"
       R"("reference_staff_space_lu":0,"min_staff_space_lu":-1,"staff_size_autofit":false,"first_page_number":4294967295})"},
      {&read_back<model::PageSpec>, R"(["p",1,2,[1,2,3,4],4,3,false,null,4294967296])",
       "invalid value: integer `4294967296`, expected u32 at line 1 column 44"},
      {&read_back<model::PageSpec>, "{" SPEC_HEAD R"(,"staff_size_autofit":true,"first_page_number":-1})",
       "invalid value: integer `-1`, expected u32 at line 1 column 168"},
      {&read_back<model::PageSpec>, "{" SPEC_HEAD "}", "missing field `staff_size_autofit` at line 1 column 120"},
      {&read_back<model::PageSpec>, R"({"id":"p","margins_lu":[1,2,3,4]})", "missing field `width_lu` at line 1 column 33"},
      {&read_back<model::PageSpec>, R"({"id":"p","width_lu":210.5})",
       "invalid type: floating point `210.5`, expected i64 at line 1 column 26"},
      {&read_back<model::PageSpec>, "{" SPEC_HEAD R"(,"staff_size_autofit":true,"even_margins_lu":{"top":1,"right":2,"bottom":3}})",
       "missing field `left` at line 1 column 194"},
      {&read_back<model::PageSpec>, R"({"id":"p","margins_lu":{"top":1,"right":2,"bottom":3}})", "missing field `left` at line 1 column 53"},
      {&read_back<model::PageMargins>, R"([1,2,3])", "invalid length 3, expected struct PageMargins with 4 elements at line 1 column 7"},
      {&read_back<model::PageMargins>, R"({"top":1,"right":2,"bottom":3,"left":4,"left":5})",
       "duplicate field `left` at line 1 column 45"},
      {&read_back<model::PageMargins>, "null", "invalid type: null, expected struct PageMargins at line 1 column 4"},
  };
  run(cases);
}

TEST(PagesJson, ValueTreeMessagesHaveNoPosition) {
  const Case cases[] = {
      {&tree_read_back<model::PageSpec>, "{" SPEC_HEAD "}", "missing field `staff_size_autofit`"},
      {&tree_read_back<model::PageSpec>, "{" SPEC_HEAD R"(,"staff_size_autofit":true,"first_page_number":-1})",
       "invalid value: integer `-1`, expected u32"},
      {&tree_read_back<model::PageSpec>, R"(["p",595,842,[10,20,30,40],7,5,true])", kSevenKeys},
      {&tree_read_back<model::PageSpec>, R"(["p",1,2,[1,2,3,4],4,3,false,[5,6,7,8],7,1])",
       "invalid length 10, expected fewer elements in array"},
      {&tree_read_back<model::PageMargins>, R"("m")", "invalid type: string \"m\", expected struct PageMargins"},
  };
  run(cases);
}

TEST(PagesJson, TrackingReachesMarginsAndEvenMargins) {
  records::IgnoredKeySet ignored;
  auto specs = records::from_json_tracked<std::vector<model::PageSpec>>(
      R"([{"id":"p","width_lu":1,"height_lu":2,"margins_lu":{"top":1,"right":2,"bottom":3,"left":4,"extra":0},)"
      R"("reference_staff_space_lu":4,"min_staff_space_lu":3,"staff_size_autofit":true,)"
      R"("even_margins_lu":{"top":1,"right":2,"bottom":3,"left":4,"extra":0}},)"
      R"(["q",1,2,[1,2,3,4],4,3,false,{"top":1,"right":2,"bottom":3,"left":4,"gutter":9}]])",
      ignored);
  ASSERT_TRUE(specs) << specs.error().to_string();
  EXPECT_EQ(std::vector<std::string>(ignored.begin(), ignored.end()),
            (std::vector<std::string>{"0.even_margins_lu.?.extra", "0.margins_lu.extra", "1.7.?.gutter"}));
}

TEST(PagesJson, ReaderFrontEndsAgree) {
  const Agreement cases[] = {
      {&disagreement<model::PageSpec>, "{" SPEC_HEAD R"(,"staff_size_autofit":true,"even_margins_lu":null})"},
      {&disagreement<model::PageSpec>, R"(["p",595,842,{"top":1,"right":2,"bottom":3,"left":4},7,5,true,[1,2,3,4]])"},
      {&disagreement<model::PageSpec>, R"(["p",595,842,[10,20,30,40],7,5])"},
      {&disagreement<model::PageSpec>, "{" SPEC_HEAD "}"},
      {&disagreement<model::PageSpec>, R"(["p",1,2,[1,2,3,4],4,3,false,null,4294967296])"},
      {&disagreement<model::PageMargins>, R"({"top":1,"right":2,"bottom":3})"},
  };
  run(cases);
}

TEST(PagesJson, RoundTripAndEquality) {
  const model::PageSpec plain{"p", 595, 842, {10, 20, 30, 40}, 7, 5, true, std::nullopt, std::nullopt};
  model::PageSpec mirrored = plain;
  mirrored.even_margins_lu = plain.margins_lu;
  mirrored.first_page_number = 0;
  // Even margins equal to the odd ones are still a different page setup.
  EXPECT_FALSE(plain == mirrored);
  round_trip_all(plain, mirrored,
                 model::PageSpec{"", INT64_MIN, INT64_MAX, {-1, -2, -3, -4}, 0, 0, false, model::PageMargins{}, UINT32_MAX});
}

#undef SPEC_HEAD

}  // namespace
