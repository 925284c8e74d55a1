// Texts, rehearsal marks, text frames and page banners: required keys of a
// text item, the visible-when-absent frame, banner token lists, and the
// tokens tagged by `kind` (messages raised inside a token's own keys are
// compared without their position).

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "jobs/answer_cache/fingerprint.h"
#include "model/texts_json.h"
#include "message_of.h"
#include "support/record_cases.h"

namespace {

using namespace record_cases;
using texts_cases::message_of;
using model::FrameToken;
using model::PageBanner;
using model::PageScope;
using model::RehearsalMark;
using model::TextFrame;
using model::TextObject;
namespace token = model::frame_token;

TEST(TextsJson, TextItemsAndRehearsalMarks) {
  const Case cases[] = {
      {&read_back<TextObject>, R"({"id":"t1","anchor":{"event_id":"e1"},"style_id":"s","text":"dolce","visible":true})",
       R"({"id":"t1","anchor":{"event_id":"e1","edge":""},"style_id":"s","text":"dolce","visible":true})"},
      // An extra key reads as if it were not there; `visible` false is written.
      {&read_back<TextObject>, R"({"id":"t1","anchor":["e1","end"],"color":"red","style_id":"s","text":"","visible":false})",
       R"({"id":"t1","anchor":{"event_id":"e1","edge":"end"},"style_id":"s","text":"","visible":false})"},
      {&read_back<TextObject>, R"({"id":"t1","anchor":{"event_id":"e1"},"style_id":"s","text":"dolce"})",
       "missing field `visible` at line 1 column 68"},
      {&read_back<TextObject>, R"({"id":"t1","anchor":null,"style_id":"s","text":"dolce","visible":true})",
       "invalid type: null, expected struct Anchor at line 1 column 24"},
      {&read_back<TextObject>, R"({"id":"t1","anchor":{"edge":"end"},"style_id":"s","text":"dolce","visible":true})",
       "missing field `event_id` at line 1 column 34"},
      {&read_back<TextObject>, R"(["t1",["e1"],"s","dolce"])", "invalid length 4, expected struct TextObject with 5 elements at line 1 column 25"},
      {&read_back<TextObject>, R"("t1")", "invalid type: string \"t1\", expected struct TextObject at line 1 column 4"},
      {&read_back<RehearsalMark>, R"(["r",["e1","start"],"auto"])", R"({"id":"r","anchor":{"event_id":"e1","edge":"start"},"label":"auto"})"},
      {&read_back<RehearsalMark>, R"({"id":"r","anchor":["e1","start"]})", "missing field `label` at line 1 column 34"},
      {&read_back<RehearsalMark>, R"({"id":"r","anchor":["e1"],"label":"A","label":"A"})", "duplicate field `label` at line 1 column 45"},
      {&read_back<RehearsalMark>, R"(["r",{"event_id":"e"}])", "invalid length 2, expected struct RehearsalMark with 3 elements at line 1 column 22"},
  };
  run(cases);
}

TEST(TextsJson, TextFramesAndPageScopes) {
  const Case cases[] = {
      // Absent `visible` is true and is written; empty placement words are not.
      {&read_back<TextFrame>, R"({"id":"f","page_scope":"first","text":"Title","x_lu":-10,"y_lu":20})",
       R"({"id":"f","page_scope":"first","text":"Title","x_lu":-10,"y_lu":20,"visible":true})"},
      {&read_back<TextFrame>,
       R"({"id":"f","page_scope":{"even":null},"text":"T","x_lu":0,"y_lu":0,"visible":false,"page_anchor":"","halign":"center","valign":"","credit_type":"title"})",
       R"({"id":"f","page_scope":"even","text":"T","x_lu":0,"y_lu":0,"visible":false,"halign":"center","credit_type":"title"})"},
      {&read_back<TextFrame>, R"(["f","odd","T",1,2])", R"({"id":"f","page_scope":"odd","text":"T","x_lu":1,"y_lu":2,"visible":true})"},
      {&read_back<TextFrame>, R"(["f","odd","T",1])", "invalid length 4, expected struct TextFrame with 10 elements at line 1 column 17"},
      {&read_back<TextFrame>, R"({"id":"f","page_scope":"All","text":"T","x_lu":0,"y_lu":0})",
       "unknown variant `All`, expected one of `first`, `later`, `all`, `odd`, `even` at line 1 column 28"},
      {&read_back<TextFrame>, R"({"id":"f","page_scope":null,"text":"T","x_lu":0,"y_lu":0})", "expected value at line 1 column 24"},
      {&read_back<TextFrame>, R"({"id":"f","page_scope":"all","text":"T","x_lu":1.5,"y_lu":0})",
       "invalid type: floating point `1.5`, expected i64 at line 1 column 50"},
      {&read_back<TextFrame>, R"({"id":"f","page_scope":"all","text":"T","x_lu":0,"y_lu":9223372036854775808})",
       "invalid value: integer `9223372036854775808`, expected i64 at line 1 column 75"},
      {&read_back<TextFrame>, R"({"id":"f","page_scope":"all","text":"T","x_lu":0,"y_lu":0,"halign":null})",
       "invalid type: null, expected a string at line 1 column 71"},
      {&read_back<TextFrame>, R"({"id":"f","page_scope":"all","text":"T","x_lu":0})", "missing field `y_lu` at line 1 column 49"},
      {&read_back<PageScope>, R"({"even":null})", R"("even")"},
      {&read_back<PageScope>, R"({"even":1})", "invalid type: integer `1`, expected unit at line 1 column 9"},
      {&read_back<PageScope>, "5", "expected value at line 1 column 1"},
  };
  run(cases);
}

TEST(TextsJson, BannersAndTokens) {
  const Case cases[] = {
      // Token lists default to empty and are always written.
      {&read_back<PageBanner>, R"({"id":"b","kind":"header","page_scope":"later"})",
       R"({"id":"b","kind":"header","page_scope":"later","left":[],"center":[],"right":[]})"},
      {&read_back<PageBanner>, R"(["b","footer","all",[["page_number",-1],["page_count"]],[["title"]],[{"text":"x","kind":"literal"}]])",
       R"({"id":"b","kind":"footer","page_scope":"all","left":[{"kind":"page_number","offset":-1},{"kind":"page_count"}],)"
       R"("center":[{"kind":"title"}],"right":[{"kind":"literal","text":"x"}]})"},
      {&read_back<PageBanner>, R"(["b","footer"])", "invalid length 2, expected struct PageBanner with 6 elements at line 1 column 14"},
      {&read_back<PageBanner>, R"({"id":"b","kind":"header","page_scope":"later","left":null})",
       "invalid type: null, expected a sequence at line 1 column 58"},
      {&read_back<PageBanner>, R"({"id":"b","kind":"header","page_scope":"later","left":["title"]})",
       "invalid type: string \"title\", expected internally tagged enum FrameToken at line 1 column 62"},
      {&read_back<FrameToken>, R"({"offset":2,"kind":"page_number"})", R"({"kind":"page_number","offset":2})"},
      {&read_back<FrameToken>, R"({"kind":"page_number","offset":0})", R"({"kind":"page_number"})"},
      {&read_back<FrameToken>, R"({"kind":"title","text":"x"})", R"({"kind":"title"})"},
      {&read_back<FrameToken>, R"({"kind":"literal","offset":3,"text":""})", R"({"kind":"literal","text":""})"},
      {&read_back<FrameToken>, R"(["literal","abc"])", R"({"kind":"literal","text":"abc"})"},
      {&read_back<FrameToken>, R"(["page_number"])", R"({"kind":"page_number"})"},
      {&read_back<FrameToken>, R"(["page_number",2])", R"({"kind":"page_number","offset":2})"},
      {&read_back<FrameToken>, R"(["part_name"])", R"({"kind":"part_name"})"},
      {&read_back<FrameToken>, R"({"kind":"composer"})", R"({"kind":"composer"})"},
      {&read_back<FrameToken>, R"("title")", "invalid type: string \"title\", expected internally tagged enum FrameToken at line 1 column 7"},
      {&read_back<FrameToken>, "[]", "missing field `kind` at line 1 column 2"},
      {&read_back<FrameToken>, R"({"text":"x"})", "missing field `kind` at line 1 column 12"},
      {&read_back<FrameToken>, R"({"kind":"Title"})",
       "unknown variant `Title`, expected one of `literal`, `title`, `composer`, `page_number`, `part_name`, `page_count` at line 1 column 15"},
      {&read_back<FrameToken>, R"({"kind":3})", "invalid type: integer `3`, expected variant identifier at line 1 column 9"},
      {&read_back<FrameToken>, R"({"kind":"title","kind":"title"})", "duplicate field `kind` at line 1 column 22"},
      // Messages from a token's own keys.
      {&message_of<FrameToken>, R"({"kind":"literal"})", "missing field `text`"},
      {&message_of<FrameToken>, R"(["literal"])", "invalid length 0, expected struct variant FrameToken::Literal with 1 element"},
      {&message_of<FrameToken>, R"({"kind":"page_number","offset":2147483648})", "invalid value: integer `2147483648`, expected i32"},
      {&message_of<FrameToken>, R"({"kind":"page_number","offset":"1"})", "invalid type: string \"1\", expected i32"},
      {&message_of<FrameToken>, R"(["page_number",2,3])", "invalid length 2, expected 1 element in sequence"},
      {&message_of<FrameToken>, R"(["title",1])", "invalid length 1, expected 0 elements in sequence"},
  };
  run(cases);
}

TEST(TextsJson, TrackingSkipsTokenKeysOnly) {
  records::IgnoredKeySet ignored;
  auto banners = records::from_json_tracked<std::vector<PageBanner>>(
      R"([{"id":"b","kind":"k","page_scope":"all","left":[{"kind":"title","size":9}],"color":"red"}])", ignored);
  ASSERT_TRUE(banners) << banners.error().to_string();
  auto text = records::from_json_tracked<TextObject>(
      R"({"id":"t","anchor":{"event_id":"e","side":1},"style_id":"s","text":"x","visible":true})", ignored);
  ASSERT_TRUE(text) << text.error().to_string();
  EXPECT_EQ(std::vector<std::string>(ignored.begin(), ignored.end()),
            (std::vector<std::string>{"0.color", "anchor.side"}));
}

TEST(TextsJson, ReaderFrontEndsAgree) {
  const Agreement cases[] = {
      {&disagreement<TextObject>, R"(["t",["e","start"],"s","x",true])"},
      {&disagreement<TextObject>, R"({"id":"t","anchor":{"edge":"end"},"style_id":"s","text":"x","visible":true})"},
      {&disagreement<RehearsalMark>, R"({"id":"r","anchor":["e"]})"},
      {&disagreement<TextFrame>, R"(["f",{"later":null},"T",-1,2,false,"a","b","c","d"])"},
      {&disagreement<TextFrame>, R"({"id":"f","page_scope":"Odd","text":"T","x_lu":0,"y_lu":0})"},
      {&disagreement<PageBanner>, R"(["b","k","first",[["literal","x"],{"kind":"page_number","offset":3}]])"},
      {&disagreement<FrameToken>, R"({"kind":"literal"})"},
      {&disagreement<FrameToken>, R"(["page_number",-2147483648])"},
      {&disagreement<FrameToken>, R"({"kind":"page_count","offset":4})"},
      {&disagreement<FrameToken>, R"({"kind":"Title"})"},
  };
  run(cases);
}

TEST(TextsJson, RoundTrip) {
  // Offsets 0 and 2 are different tokens; the first is written without it.
  EXPECT_NE(FrameToken{token::PageNumber{0}}, FrameToken{token::PageNumber{2}});
  const PageBanner zero{"b", "k", PageScope::All, {token::PageNumber{0}}, {}, {}};
  const PageBanner two{"b", "k", PageScope::All, {token::PageNumber{2}}, {}, {}};
  auto zero_print = jobs::answer_cache::fingerprint(zero);
  auto two_print = jobs::answer_cache::fingerprint(two);
  ASSERT_TRUE(zero_print && two_print);
  EXPECT_NE(*zero_print, *two_print);
  round_trip_all(TextObject{"t", {"e", "end"}, "s", "p dolce", false}, RehearsalMark{"r", {"e", ""}, "auto"},
                 TextFrame{"f", PageScope::Later, "x\ty", INT64_MIN, INT64_MAX, true, "", "", "", ""},
                 TextFrame{"f", PageScope::Even, "", 0, 0, false, "top_left", "left", "top", "composer"},
                 PageBanner{"b", "", PageScope::All, {}, {}, {}},
                 PageBanner{"b", "footer", PageScope::Odd,
                            {token::PageNumber{0}, token::PageNumber{INT32_MIN}},
                            {token::Literal{""}, token::Title{}, token::Composer{}},
                            {token::PartName{}, token::PageCount{}}});
}

}  // namespace
