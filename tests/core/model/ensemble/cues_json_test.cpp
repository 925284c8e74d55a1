// JSON forms of cue sources, cues and cue policies: a cue's defaulted label
// standing before required keys, rationals checked and reduced, optional
// counts and preferences left out when absent (none differing from empty).

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "model/cues_json.h"
#include "support/record_cases.h"

namespace {

using namespace record_cases;

#define QM_CUE_HEAD R"("id":"c1","target_layout_id":"l2","source_assignment_id":"a3")"
#define QM_CUE_SPAN R"("start":{"event_id":"e1","edge":"start"},"end":{"event_id":"e9","edge":"end"})"
#define QM_SOURCE_HEAD R"("id":"s","assignment_id":"a","target_layout_id":"l","start":{"event_id":"e1","edge":""},"end":{"event_id":"e2","edge":""})"
#define QM_POLICY_HEAD R"("id":"p","mode":"auto","size_ratio":{"n":3,"d":4},"label_style":"italic")"

TEST(CuesJson, ReadAndWriteBack) {
  const Case cases[] = {
      // Cue records: an absent label reads empty and is written; an absent
      // or null size ratio is left out.
      {&read_back<model::CueRecord>, "{" QM_CUE_HEAD "," QM_CUE_SPAN R"(,"linked":true,"read_only":false})",
       "{" QM_CUE_HEAD R"(,"label":"",)" QM_CUE_SPAN R"(,"linked":true,"read_only":false})"},
      {&read_back<model::CueRecord>, R"(["c1","l2","a3","",["e1","start"],["e9","end"],false,true,null])",
       "{" QM_CUE_HEAD R"(,"label":"",)" QM_CUE_SPAN R"(,"linked":false,"read_only":true})"},
      {&read_back<model::CueRecord>, R"(["c1","l2","a3","Fl.",["e1","start"],["e9","end"],false,true,{"n":6,"d":4}])",
       "{" QM_CUE_HEAD R"(,"label":"Fl.",)" QM_CUE_SPAN R"(,"linked":false,"read_only":true,"size_ratio":{"n":3,"d":2}})"},
      {&read_back<model::CueRecord>, R"(["c1","l2","a3","",["e1","start"],["e9","end"],true,true,[-1,2]])",
       "{" QM_CUE_HEAD R"(,"label":"",)" QM_CUE_SPAN R"(,"linked":true,"read_only":true,"size_ratio":{"n":-1,"d":2}})"},
      {&read_back<model::CueRecord>, R"(["c1","l2","a3","",["e1"],["e9"],false,true,{"n":1,"d":0}])",
       "rational denominator must be positive at line 1 column 58"},
      {&read_back<model::CueRecord>, R"({"size_ratio":null,"size_ratio":{"n":1,"d":2}})", "duplicate field `size_ratio` at line 1 column 31"},
      {&read_back<model::CueRecord>, "{" QM_CUE_HEAD R"(,"start":["e1"],"end":["e9"],"linked":true})",
       "missing field `read_only` at line 1 column 105"},
      {&read_back<model::CueRecord>, "{" QM_CUE_HEAD R"(,"end":["e9"]})", "missing field `start` at line 1 column 76"},
      {&read_back<model::CueRecord>, R"({"linked":true})", "missing field `id` at line 1 column 15"},
      {&read_back<model::CueRecord>, R"({"label":null})", "invalid type: null, expected a string at line 1 column 13"},
      {&read_back<model::CueRecord>, R"({"linked":"true"})", "invalid type: string \"true\", expected a boolean at line 1 column 16"},
      {&read_back<model::CueRecord>, R"({"end":{"edge":"end"}})", "missing field `event_id` at line 1 column 21"},
      {&read_back<model::CueRecord>, R"(["c1","l2","a3"])", "invalid length 4, expected struct CueRecord with 9 elements at line 1 column 16"},
      {&read_back<model::CueRecord>, R"(["c1","l2","a3","",["e1"],["e9"]])",
       "invalid length 6, expected struct CueRecord with 9 elements at line 1 column 33"},
      {&read_back<model::CueRecord>, R"(["c1","l2","a3","",["e1"],["e9"],false,true,null,0])", "trailing characters at line 1 column 50"},
      {&read_back<model::CueRecord>, R"("c1")", "invalid type: string \"c1\", expected struct CueRecord at line 1 column 4"},
      // Cue sources: 0 rest bars is written, and is what an absent key gives.
      {&read_back<model::CueSource>, R"(["s","a","l",["e1"],["e2"]])", "{" QM_SOURCE_HEAD R"(,"rest_bars":0})"},
      {&read_back<model::CueSource>, R"(["s","a","l",["e1"],["e2"],4294967295])", "{" QM_SOURCE_HEAD R"(,"rest_bars":4294967295})"},
      {&read_back<model::CueSource>, R"({"rest_bars":null})", "invalid type: null, expected u32 at line 1 column 17"},
      {&read_back<model::CueSource>, R"({"rest_bars":4294967296})", "invalid value: integer `4294967296`, expected u32 at line 1 column 23"},
      {&read_back<model::CueSource>, R"(["s","a","l",["e1"],["e2"],-1])", "invalid value: integer `-1`, expected u32 at line 1 column 29"},
      {&read_back<model::CueSource>, R"(["s","a","l",["e1"]])", "invalid length 4, expected struct CueSource with 6 elements at line 1 column 20"},
      // Cue policies: four keys when nothing optional is set; an empty
      // preference list is kept and written.
      {&read_back<model::CuePolicy>, R"({"id":"p","mode":"auto","size_ratio":{"n":6,"d":8},"label_style":"italic"})", "{" QM_POLICY_HEAD "}"},
      {&read_back<model::CuePolicy>, R"(["p","auto",[3,4],"italic"])", "{" QM_POLICY_HEAD "}"},
      {&read_back<model::CuePolicy>, R"(["p","auto",[3,4],"italic",2])", "{" QM_POLICY_HEAD R"(,"min_rest_bars":2})"},
      {&read_back<model::CuePolicy>, R"(["p","auto",[3,4],"italic",null,null,null])", "{" QM_POLICY_HEAD "}"},
      {&read_back<model::CuePolicy>, R"(["p","auto",[3,4],"italic",null,null,[]])", "{" QM_POLICY_HEAD R"(,"prefer":[]})"},
      {&read_back<model::CuePolicy>, R"(["p","auto",[3,4],"italic",0,3,["same_family","melodic"]])",
       "{" QM_POLICY_HEAD R"(,"min_rest_bars":0,"lead_bars":3,"prefer":["same_family","melodic"]})"},
      {&read_back<model::CuePolicy>, R"(["p","m",[0,5],"x"])", R"({"id":"p","mode":"m","size_ratio":{"n":0,"d":1},"label_style":"x"})"},
      {&read_back<model::CuePolicy>, R"(["p","auto",[3,4]])", "invalid length 3, expected struct CuePolicy with 7 elements at line 1 column 18"},
      // A present key's failure comes before a missing key's.
      {&read_back<model::CuePolicy>, R"({"id":"p","size_ratio":[1,0]})", "rational denominator must be positive at line 1 column 29"},
      {&read_back<model::CuePolicy>, R"({"size_ratio":{"n":1,"d":-1}})", "rational denominator must be positive at line 1 column 29"},
      {&read_back<model::CuePolicy>, R"({"min_rest_bars":-1})", "invalid value: integer `-1`, expected u32 at line 1 column 19"},
      {&read_back<model::CuePolicy>, R"({"lead_bars":4294967296})", "invalid value: integer `4294967296`, expected u32 at line 1 column 23"},
      {&read_back<model::CuePolicy>, R"({"prefer":["a",null]})", "invalid type: null, expected a string at line 1 column 19"},
  };
  run(cases);
}

TEST(CuesJson, TrackingPathsStepThroughOptionals) {
  records::IgnoredKeySet ignored;
  auto cues = records::from_json_tracked<std::vector<model::CueRecord>>(
      R"([["c","l","a","",{"event_id":"e","at":1},["e"],true,false,{"n":1,"d":2,"q":0}]])", ignored);
  ASSERT_TRUE(cues) << cues.error().to_string();
  auto policy = records::from_json_tracked<model::CuePolicy>(
      R"({"id":"p","mode":"m","size_ratio":[1,2],"label_style":"s","prefer":[],"style":{"x":1}})", ignored);
  ASSERT_TRUE(policy) << policy.error().to_string();
  EXPECT_EQ(std::vector<std::string>(ignored.begin(), ignored.end()),
            (std::vector<std::string>{"0.4.at", "0.8.?.q", "style"}));
}

TEST(CuesJson, ReaderFrontEndsAgree) {
  const Agreement cases[] = {
      {&disagreement<model::CueRecord>, R"(["c","l","a","",["e1","start"],{"event_id":"e2"},false,true,[2,4]])"},
      {&disagreement<model::CueRecord>, R"(["c","l","a"])"},
      {&disagreement<model::CueRecord>, R"({"id":"c","size_ratio":{"n":1,"d":0}})"},
      {&disagreement<model::CueRecord>, R"({"id":"c","target_layout_id":"l","source_assignment_id":"a","start":["e"],"end":["e"],"linked":true})"},
      {&disagreement<model::CueSource>, R"(["s","a","l",["e1"],["e2"]])"},
      {&disagreement<model::CueSource>, R"({"rest_bars":-1})"},
      {&disagreement<model::CuePolicy>, R"(["p","m",[6,8],"s",null,2])"},
      {&disagreement<model::CuePolicy>, R"({"id":"p","mode":"m","size_ratio":[1,1],"label_style":"s","lead_bars":1.5})"},
  };
  run(cases);
}

TEST(CuesJson, RoundTrip) {
  const model::Anchor from{"e1", "start"};
  const model::Anchor to{"e2", "end"};
  round_trip_all(model::CueSource{"s", "a", "l", from, to, 0}, model::CueSource{"s", "a", "l", from, to, 4294967295u},
                 model::CueRecord{"c", "l", "a", "", from, to, false, false, std::nullopt},
                 model::CueRecord{"c", "l", "a", "Ob.", from, to, true, true, rational::Rational{2, 3}},
                 model::CuePolicy{"p", "auto", {3, 4}, "italic", {}, {}, {}},
                 model::CuePolicy{"p", "auto", {1, 1}, "", 0u, 2u, std::vector<std::string>{}},
                 model::CuePolicy{"p", "auto", {1, 2}, "", {}, {}, std::vector<std::string>{"melodic"}});
}

TEST(CuesJson, PolicyWithoutPreferencesPrefersMelodicThenSameFamily) {
  model::CuePolicy policy{"p", "auto", {3, 4}, "italic", {}, {}, {}};
  EXPECT_EQ(model::cue_preferences(policy), (std::vector<std::string>{"melodic", "same_family"}));
  policy.prefer = std::vector<std::string>{};
  EXPECT_TRUE(model::cue_preferences(policy).empty());
}

}  // namespace
