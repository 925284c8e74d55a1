// JSON forms of the per-event notation records: every default left out, the
// grace's three required keys, null for the optional members only, the
// percussion member pairs, the table by event id in id order; tracking of
// unknown keys at every depth; and the readers agreeing.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "jobs/answer_cache/fingerprint.h"
#include "model/notation_json.h"
#include "support/record_cases.h"

namespace {

using namespace record_cases;
using zudadava::EventZudadava;
using zudadava::Grace;
using zudadava::UnpitchedDisplay;

constexpr std::string_view kFull =
    R"({"notehead":"x","unpitched_display":{"step":"E","octave":4},"unpitched_extra":[[{"step":"G","octave":5},null]]})";

TEST(NotationJson, EventRecords) {
  const Case cases[] = {
      {&read_back<EventZudadava>, "{}", "{}"},
      {&read_back<EventZudadava>, "[]", "{}"},
      {&read_back<EventZudadava>, R"({"cue_silent":false,"ghost":false,"unpitched_extra":[]})", "{}"},
      {&read_back<EventZudadava>, R"({"grace":null,"notehead":null,"unpitched_display":null})", "{}"},
      {&read_back<EventZudadava>, kFull, kFull},
      {&read_back<EventZudadava>,
       R"({"ghost":true,"unpitched_extra":[[["A",-1],"x"],[{"octave":9,"step":"B"},null]],"cue_silent":true,)"
       R"("grace":["p",0,false,[25,1],null,null,true,true]})",
       R"({"grace":{"anchor_event_id":"p","order":0,"slash":false,"steal_time_previous":{"n":25,"d":1},"unmeasured":true,"after":true},)"
       R"("cue_silent":true,"unpitched_extra":[[{"step":"A","octave":-1},"x"],[{"step":"B","octave":9},null]],"ghost":true})"},
      {&read_back<EventZudadava>, R"([null,true])", R"({"cue_silent":true})"},
      // The booleans and the list take no null.
      {&read_back<EventZudadava>, R"({"ghost":null})", "invalid type: null, expected a boolean at line 1 column 13"},
      {&read_back<EventZudadava>, R"({"unpitched_extra":null})", "invalid type: null, expected a sequence at line 1 column 23"},
      {&read_back<EventZudadava>, R"({"cue_silent":true,"cue_silent":true})", "duplicate field `cue_silent` at line 1 column 31"},
      {&read_back<EventZudadava>, R"("x")", "invalid type: string \"x\", expected struct EventZudadava at line 1 column 3"},
      {&read_back<EventZudadava>, R"([null,false,null,null,[],false,1])", "trailing characters at line 1 column 32"},
      // A top-level key of another record is skipped.
      {&read_back<EventZudadava>, R"({"order":3,"ghost":true})", R"({"ghost":true})"},
      // Percussion member pairs hold exactly two values.
      {&read_back<EventZudadava>, R"({"unpitched_extra":[[{"step":"E","octave":4}]]})",
       "invalid length 1, expected a tuple of size 2 at line 1 column 45"},
      {&read_back<EventZudadava>, R"({"unpitched_extra":[[]]})", "invalid length 0, expected a tuple of size 2 at line 1 column 22"},
      {&read_back<EventZudadava>, R"({"unpitched_extra":[[{"step":"E","octave":4},null,"x"]]})",
       "trailing characters at line 1 column 51"},
      {&read_back<EventZudadava>, R"({"unpitched_extra":[{"step":"E","octave":4}]})",
       "invalid type: map, expected a tuple of size 2 at line 1 column 20"},
      {&read_back<EventZudadava>, R"({"unpitched_extra":[[{"step":"E","octave":4},7]]})",
       "invalid type: integer `7`, expected a string at line 1 column 46"},
  };
  run(cases);
}

TEST(NotationJson, Graces) {
  constexpr std::string_view smallest = R"({"anchor_event_id":"e1","order":0,"slash":false})";
  const Case cases[] = {
      {&read_back<Grace>, smallest, smallest},
      {&read_back<Grace>, R"(["e1",2,true])", R"({"anchor_event_id":"e1","order":2,"slash":true})"},
      {&read_back<Grace>, R"({"anchor_event_id":"e1","order":0,"slash":false,"after":false,"unmeasured":false,"make_time":null})",
       smallest},
      // Rationals are reduced; no range is checked here.
      {&read_back<Grace>,
       R"({"after":true,"make_time":{"n":-6,"d":4},"steal_time_following":[300,2],"slash":true,"order":65535,"anchor_event_id":""})",
       R"({"anchor_event_id":"","order":65535,"slash":true,"steal_time_following":{"n":150,"d":1},"make_time":{"n":-3,"d":2},"after":true})"},
      {&read_back<Grace>, R"(["e1",2])", "invalid length 2, expected struct Grace with 8 elements at line 1 column 8"},
      {&read_back<Grace>, R"([])", "invalid length 0, expected struct Grace with 8 elements at line 1 column 2"},
      {&read_back<Grace>, R"({"anchor_event_id":"e1","order":1})", "missing field `slash` at line 1 column 34"},
      {&read_back<Grace>, R"({"slash":true})", "missing field `anchor_event_id` at line 1 column 14"},
      {&read_back<Grace>, R"({"anchor_event_id":"e1","order":65536,"slash":true})",
       "invalid value: integer `65536`, expected u16 at line 1 column 37"},
      {&read_back<Grace>, R"({"anchor_event_id":"e1","order":-1,"slash":true})",
       "invalid value: integer `-1`, expected u16 at line 1 column 34"},
      {&read_back<Grace>, R"({"anchor_event_id":"e1","order":1,"slash":1})",
       "invalid type: integer `1`, expected a boolean at line 1 column 43"},
      {&read_back<Grace>, R"({"anchor_event_id":"e1","order":1,"slash":true,"make_time":{"n":1,"d":0}})",
       "rational denominator must be positive at line 1 column 73"},
      {&read_back<Grace>, R"({"anchor_event_id":"e1","order":1,"slash":true,"after":null})",
       "invalid type: null, expected a boolean at line 1 column 59"},
      {&read_back<Grace>, R"(["e1",1,true,null,null,null,false,false,1])", "trailing characters at line 1 column 41"},
      {&read_back<UnpitchedDisplay>, R"({"step":"E"})", "missing field `octave` at line 1 column 12"},
      {&read_back<UnpitchedDisplay>, R"(["E"])", "invalid length 1, expected struct UnpitchedDisplay with 2 elements at line 1 column 5"},
      {&read_back<UnpitchedDisplay>, R"(["E",4])", R"({"step":"E","octave":4})"},
      {&read_back<UnpitchedDisplay>, R"({"step":"E","octave":2147483648})",
       "invalid value: integer `2147483648`, expected i32 at line 1 column 31"},
  };
  run(cases);
}

std::string read_table(std::string_view text) {
  auto v = records::from_json<zudadava::EventZudadavaTable, zudadava::EventZudadavaTableCodec>(text);
  if (!v) return v.error().to_string();
  return records::to_json<zudadava::EventZudadavaTable, zudadava::EventZudadavaTableCodec>(*v);
}

TEST(NotationJson, Table) {
  const Case cases[] = {
      {&read_table, "{}", "{}"},
      // Written in ascending id order; of an id given twice the later wins.
      {&read_table, R"({"e2":{"ghost":true},"e10":{},"e1":{"cue_silent":true},"e2":{"notehead":"diamond"}})",
       R"({"e1":{"cue_silent":true},"e10":{},"e2":{"notehead":"diamond"}})"},
      {&read_table, R"({"e1":[]})", R"({"e1":{}})"},
      {&read_table, R"({"e1":null})", "invalid type: null, expected struct EventZudadava at line 1 column 10"},
      {&read_table, R"([])", "invalid type: sequence, expected a map at line 1 column 0"},
  };
  run(cases);

  // Equal tables give equal text whatever order they were filled in.
  zudadava::EventZudadavaTable a, b;
  for (int i = 0; i < 40; ++i) a["e" + std::to_string(i)].ghost = i % 2 == 0;
  for (int i = 39; i >= 0; --i) b["e" + std::to_string(i)].ghost = i % 2 == 0;
  EXPECT_EQ((records::to_json<zudadava::EventZudadavaTable, zudadava::EventZudadavaTableCodec>(a)),
            (records::to_json<zudadava::EventZudadavaTable, zudadava::EventZudadavaTableCodec>(b)));
}

TEST(NotationJson, TrackingReportsEveryDepth) {
  records::IgnoredKeySet ignored;
  auto table = records::from_json_tracked<zudadava::EventZudadavaTable, zudadava::EventZudadavaTableCodec>(
      R"({"e1":{"order":3,"grace":{"anchor_event_id":"p","order":1,"slash":true,"x":1,"make_time":{"n":1,"d":2,"w":0}},)"
      R"("unpitched_display":{"step":"E","octave":4,"colour":"red"},)"
      R"("unpitched_extra":[[{"step":"G","octave":5},null],[{"step":"A","octave":5,"q":[1]},"x"]]}})",
      ignored);
  ASSERT_TRUE(table) << table.error().to_string();
  EXPECT_EQ(std::vector<std::string>(ignored.begin(), ignored.end()),
            (std::vector<std::string>{"e1.grace.?.make_time.?.w", "e1.grace.?.x", "e1.order",
                                      "e1.unpitched_display.?.colour", "e1.unpitched_extra.1.0.q"}));
}

TEST(NotationJson, ReaderFrontEndsAgree) {
  const Agreement cases[] = {
      {&disagreement<EventZudadava>, "{}"},
      {&disagreement<EventZudadava>, "[]"},
      {&disagreement<EventZudadava>, kFull},
      {&disagreement<EventZudadava>, R"({"grace":["e1",2,true],"order":1})"},
      {&disagreement<EventZudadava>, R"({"unpitched_extra":[[{"step":"E","octave":4}]]})"},
      {&disagreement<EventZudadava>, R"({"ghost":null})"},
      {&disagreement<Grace>, R"(["e1",2])"},
      {&disagreement<Grace>, R"({"anchor_event_id":"e1","order":65536,"slash":true})"},
      {&disagreement<Grace>, R"({"anchor_event_id":"e1","order":1,"slash":true,"steal_time_previous":[4,0]})"},
      {&disagreement<UnpitchedDisplay>, R"({"step":"E"})"},
  };
  run(cases);

  // A parsed pair with a third element fails at once.
  auto tree = json::parse(R"({"unpitched_extra":[[{"step":"E","octave":4},null,"x"]]})");
  ASSERT_TRUE(tree);
  auto v = records::from_value<EventZudadava>(*tree);
  ASSERT_FALSE(v);
  EXPECT_EQ(v.error().to_string(), "invalid length 3, expected fewer elements in array");
}

TEST(NotationJson, EqualityAndDefaults) {
  Grace before{"p", 1, true, std::nullopt, std::nullopt, std::nullopt, false, false};
  Grace after = before;
  after.after = true;
  EXPECT_NE(before, after);

  EventZudadava one, other;
  one.unpitched_extra = {{{"E", 4}, std::nullopt}, {{"G", 5}, "x"}};
  other.unpitched_extra = {{{"G", 5}, "x"}, {{"E", 4}, std::nullopt}};
  EXPECT_NE(one, other);

  EventZudadava defaults;
  defaults.cue_silent = false;
  defaults.unpitched_extra.clear();
  EXPECT_EQ(defaults, EventZudadava{});
  EXPECT_EQ(records::to_json(EventZudadava{}), "{}");

  // The fingerprint sees the same omissions as the text.
  auto read = records::from_json<EventZudadava>(R"({"ghost":false,"unpitched_extra":[],"grace":null})");
  ASSERT_TRUE(read);
  EXPECT_EQ(jobs::answer_cache::fingerprint(*read).value(), jobs::answer_cache::fingerprint(EventZudadava{}).value());
  EXPECT_NE(jobs::answer_cache::fingerprint(one).value(), jobs::answer_cache::fingerprint(other).value());

  round_trip_all(EventZudadava{}, one,
                 EventZudadava{Grace{"p", 7, false, rational::Rational{1, 3}, rational::Rational{0, 1},
                                     rational::Rational{1, 8}, true, true},
                               true, "so", UnpitchedDisplay{"", -2147483647 - 1}, {}, true},
                 before, UnpitchedDisplay{"C", 0});
}

}  // namespace
