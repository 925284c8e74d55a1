// JSON forms of passages (lenient, offsets checked as read), selection object
// references and selection filters (strict: unknown members refused), their
// internally tagged scopes and predicates read through a buffered copy, the
// strict passage of a passage scope checked after it is read, and matches.

#include <gtest/gtest.h>

#include <string>

#include "model/selection_records_json.h"
#include "playback_cases.h"
#include "support/record_cases.h"

namespace {

using namespace record_cases;

TEST(SelectionJson, Passages) {
  using P = passage::PassageSelection;
  constexpr std::string_view kPassage =
      R"({"start":{"measure_id":"m1","offset":{"n":0,"d":1}},"end":{"measure_id":"m4","offset":{"n":1,"d":2}},"staff_ids":["s1","s2"]})";
  const Case cases[] = {
      {&read_back<P>, R"({"staff_ids":["s1","s2"],"end":["m4",[2,4]],"start":{"measure_id":"m1","offset":{"n":0,"d":5},"note":1}})", kPassage},
      {&tree_read_back<P>, R"([["m1",[0,1]],["m4",{"n":2,"d":4}],["s1","s2"]])", kPassage},
      {&read_back<P>, R"({"start":["m4",[0,1]],"end":["m1",[0,1]],"staff_ids":[]})",
       R"({"start":{"measure_id":"m4","offset":{"n":0,"d":1}},"end":{"measure_id":"m1","offset":{"n":0,"d":1}},"staff_ids":[]})"},
      {&read_back<P>, "{}", "missing field `start` at line 1 column 2"},
      {&read_back<P>, R"({"start":["m",[0,1]],"end":["m",[0,1]]})", "missing field `staff_ids` at line 1 column 39"},
      {&read_back<P>, R"({"staff_ids":null})", "invalid type: null, expected a sequence at line 1 column 17"},
      {&read_back<P>, "[]", "invalid length 0, expected struct PassageSelection with 3 elements at line 1 column 2"},
      {&read_back<P>, R"([["m",[0,1]],["m",[0,1]]])", "invalid length 2, expected struct PassageSelection with 3 elements at line 1 column 25"},
      {&read_back<P>, R"({"start":["m1"]})", "invalid length 1, expected struct PassagePoint with 2 elements at line 1 column 15"},
      {&read_back<P>, R"({"start":"m1"})", "invalid type: string \"m1\", expected struct PassagePoint at line 1 column 13"},
      {&read_back<P>, R"({"end":{"measure_id":"m","offset":{"n":3,"d":0}}})", "rational denominator must be positive at line 1 column 48"},
      {&read_back<P>, R"({"start":["m",[0,1]],"start":1})", "duplicate field `start` at line 1 column 28"},
      {&tree_read_back<P>, R"({"start":["m",[0,1]],"end":["m",[0,1]],"staff_ids":[],"x":[]})",
       R"({"start":{"measure_id":"m","offset":{"n":0,"d":1}},"end":{"measure_id":"m","offset":{"n":0,"d":1}},"staff_ids":[]})"},
  };
  run(cases);
  EXPECT_EQ(tree_read_back<P>(R"([["m",[0,1]],["m",[0,1]],[],1])"), "invalid length 4, expected fewer elements in array");
  round_trip(P{{"m1", {0, 1}}, {"m2", {3, 4}}, {"s"}});
}

TEST(SelectionJson, ObjectReferences) {
  using R = selection::SelectionObjectRef;
  const Case cases[] = {
      {&tree_read_back<R>, R"({"kind":"chord_symbol","id":""})", R"({"kind":"chord_symbol","id":""})"},
      {&tree_read_back<R>, R"(["articulation","a1"])", R"({"kind":"articulation","id":"a1"})"},
      {&tree_read_back<R>, R"({"kind":"Note","id":"e"})", "unknown selection object kind Note"},
      {&tree_read_back<R>, R"({"kind":"chord symbol","id":"e"})", "unknown selection object kind chord symbol"},
      {&tree_read_back<R>, R"({"kind":3,"id":"e"})", "invalid type: integer `3`, expected a string"},
      {&tree_read_back<R>, R"({"kind":"note","id":"e","measure_id":"m"})", "unknown field `measure_id`, expected `kind` or `id`"},
      {&tree_read_back<R>, R"(["note","e",1])", "invalid length 3, expected fewer elements in array"},
      {&tree_read_back<R>, R"(["note"])", "invalid length 1, expected struct SelectionObjectRef with 2 elements"},
      {&tree_read_back<R>, R"({"id":5,"kind":"Nothing"})", "invalid type: integer `5`, expected a string"},
      {&tree_read_back<R>, R"({"id":"e"})", "missing field `kind`"},
      {&tree_read_back<R>, R"("note")", "invalid type: string \"note\", expected struct SelectionObjectRef"},
  };
  run(cases);
  const R ref{selection::SelectionObjectKind::Tie, "t1"};
  round_trip(ref);
  EXPECT_EQ(records::to_value(ref), *json::parse(R"({"id":"t1","kind":"tie"})"));
}

TEST(SelectionJson, Filters) {
  using F = selection::SelectionFilter;
  const Case cases[] = {
      {&tree_read_back<F>, R"({"scope":{"kind":"document","objects":[1]},"combine":"all","predicates":[]})",
       R"({"scope":{"kind":"document"},"combine":"all","predicates":[]})"},
      {&tree_read_back<F>, R"([["layout","L1"],"any",[["voice","v1"],{"value":"note","kind":"object_kind"}]])",
       R"({"scope":{"kind":"layout","layout_id":"L1"},"combine":"any","predicates":[{"kind":"voice","value":"v1"},{"kind":"object_kind","value":"note"}]})"},
      {&tree_read_back<F>, R"({"scope":{"kind":"objects","objects":[["note","e1"],{"id":"d1","kind":"dynamic"}]},"combine":"all","predicates":[]})",
       R"({"scope":{"kind":"objects","objects":[{"kind":"note","id":"e1"},{"kind":"dynamic","id":"d1"}]},"combine":"all","predicates":[]})"},
      {&tree_read_back<F>, "null", "invalid type: null, expected struct SelectionFilter"},
      {&tree_read_back<F>, R"({"scope":"document","combine":"all","predicates":[]})",
       "invalid type: string \"document\", expected internally tagged enum FilterScope"},
      {&tree_read_back<F>, R"({"scope":{"kind":"staves","staff_ids":[]},"combine":"all","predicates":[]})",
       "unknown variant `staves`, expected one of `document`, `objects`, `passage`, `voices`, `staffs`, `players`, `movements`, `layout`"},
      {&tree_read_back<F>, R"({"scope":{"kind":"layout","layout_id":"L","id":"x"},"combine":"all","predicates":[]})",
       "unknown field `id`, expected `layout_id`"},
      {&tree_read_back<F>, R"({"scope":{"layout_id":"L"},"combine":"all","predicates":[]})", "missing field `kind`"},
      {&tree_read_back<F>, R"({"scope":{"kind":3},"combine":"all","predicates":[]})", "invalid type: integer `3`, expected variant identifier"},
      {&tree_read_back<F>, R"({"scope":["voices"],"combine":"all","predicates":[]})",
       "invalid length 0, expected struct variant FilterScope::Voices with 1 element"},
      {&tree_read_back<F>, R"({"scope":["voices",["v"],1],"combine":"all","predicates":[]})", "invalid length 2, expected 1 element in sequence"},
      {&tree_read_back<F>, R"({"scope":["document",1],"combine":"all","predicates":[]})", "invalid length 1, expected 0 elements in sequence"},
      {&tree_read_back<F>, R"({"scope":["objects",[["note","e",1]]],"combine":"all","predicates":[]})",
       "invalid length 3, expected 2 elements in sequence"},
      {&tree_read_back<F>, R"({"scope":["voices",[1]],"combine":"all","predicates":[]})", "invalid type: integer `1`, expected a string"},
      {&tree_read_back<F>, R"({"scope":["document"],"combine":"All","predicates":[]})", "unknown selection combine All"},
      {&tree_read_back<F>, R"({"scope":["document"],"combine":"all","predicates":[{"kind":"object_kind","value":"Rest"}]})",
       "unknown selection object kind Rest"},
      {&tree_read_back<F>, R"({"scope":["document"],"combine":"all","predicates":[{"kind":"colour","value":"x"}]})",
       "unknown variant `colour`, expected one of `object_kind`, `voice`, `staff`"},
      {&tree_read_back<F>, R"({"scope":["document"],"combine":"all","predicates":[{"kind":"voice","value":"v","x":1}]})",
       "unknown field `x`, expected `value`"},
      {&tree_read_back<F>, R"({"scope":["document"],"combine":"all","predicates":{}})", "invalid type: map, expected a sequence"},
      {&tree_read_back<F>, R"({"scope":["document"],"combine":"all","predicates":[],"limit":1})",
       "unknown field `limit`, expected one of `scope`, `combine`, `predicates`"},
      {&tree_read_back<F>, R"({"scope":["document"],"combine":"all"})", "missing field `predicates`"},
      {&tree_read_back<F>, R"([["document"],"all"])", "invalid length 2, expected struct SelectionFilter with 3 elements"},
      {&tree_read_back<F>, R"([["document"],"all",[],1])", "invalid length 4, expected fewer elements in array"},
      // Of several bad members the first in key order reports.
      {&tree_read_back<F>, R"({"scope":"x","combine":"nope","predicates":[]})", "unknown selection combine nope"},
  };
  run(cases);
}

TEST(SelectionJson, FilterPassage) {
  using F = selection::SelectionFilter;
  auto with_passage = [](std::string_view passage) {
    return tree_read_back<F>(R"({"scope":{"kind":"passage","passage":)" + std::string(passage) + R"(},"combine":"all","predicates":[]})");
  };
  EXPECT_EQ(with_passage(R"({"start":{"measure_id":"m1","offset":{"n":2,"d":4}},"end":["m2",[0,7]],"staff_ids":["s"]})"),
            R"({"scope":{"kind":"passage","passage":{"start":{"measure_id":"m1","offset":{"n":1,"d":2}},)"
            R"("end":{"measure_id":"m2","offset":{"n":0,"d":1}},"staff_ids":["s"]}},"combine":"all","predicates":[]})");
  EXPECT_EQ(with_passage(R"({"start":["m1",[1,0]],"end":["m2",[1,-1]],"staff_ids":[]})"),
            "selection point denominator must be positive");
  // The structure is read before any offset is checked.
  EXPECT_EQ(with_passage(R"({"start":["m1",[1,0]],"end":["m2",[1,1]]})"), "missing field `staff_ids`");
  EXPECT_EQ(with_passage(R"({"start":["m1",{"n":1,"d":1,"x":0}],"end":["m2",[1,1]],"staff_ids":[]})"),
            "unknown field `x`, expected `n` or `d`");
  EXPECT_EQ(with_passage(R"({"start":["m1",[1,2,3]],"end":["m2",[1,1]],"staff_ids":[]})"),
            "invalid length 3, expected 2 elements in sequence");
  EXPECT_EQ(with_passage(R"({"start":{"measure_id":"m","offset":[1,1],"staff":1},"end":["m2",[1,1]],"staff_ids":[]})"),
            "unknown field `staff`, expected `measure_id` or `offset`");
  EXPECT_EQ(with_passage(R"({"start":["m",[2147483648,1]],"end":["m2",[1,1]],"staff_ids":[]})"),
            "invalid value: integer `2147483648`, expected i32");
  EXPECT_EQ(with_passage(R"({"start":["m",[1,1]],"end":["m2",[1,1]],"staff_ids":[],"note":1})"),
            "unknown field `note`, expected one of `start`, `end`, `staff_ids`");

  const F filter{selection::scope::Passage{{{"m1", {1, 2}}, {"m3", {0, 1}}, {"s1", "s2"}}}, selection::FilterCombine::Any,
                 {selection::predicate::ObjectKind{selection::SelectionObjectKind::Span}, selection::predicate::Staff{"s1"}}};
  round_trip(filter);
}

TEST(SelectionJson, Matches) {
  const selection::FilterMatch match{{selection::SelectionObjectKind::Note, "e1"}, "e1", "m7", {1, 2}, "s1", "v1"};
  EXPECT_EQ(records::to_json(match),
            R"({"object":{"kind":"note","id":"e1"},"anchor_event_id":"e1","measure_id":"m7","offset":{"n":1,"d":2},"staff_id":"s1","voice_id":"v1"})");
  round_trip(match);
  // A match fed back as a reference carries keys a reference refuses.
  EXPECT_EQ(tree_read_back<selection::SelectionObjectRef>(R"({"kind":"note","id":"e1","anchor_event_id":"e1"})"),
            "unknown field `anchor_event_id`, expected `kind` or `id`");
}

}  // namespace
