#include "command/musical_child.h"
#include "core/command/router/router_fixture.h"

namespace {

using namespace router_test;
using test_support::ScopedRoute;

std::string admission(std::string_view child, bool entry_allowed) {
  auto refusal = command::validate_musical_child(parse(child), entry_allowed);
  return refusal ? refusal->code + ": " + refusal->message : "admitted";
}

TEST(ValidateMusicalChild, AdmitsTheAllowListAndEntryCommandsOnRequest) {
  struct Case {
    const char* child;
    bool entry_allowed;
    const char* expected;
  };
  const Case cases[] = {
      {R"({"type":"set_pitch"})", false, "admitted"},
      {R"({"type":"add_graphic"})", false, "admitted"},
      {R"({"type":"add_player"})", false, "admitted"},
      {R"({"type":"add_player","mode":"empty"})", false, "admitted"},
      {R"({"type":"add_player","mode":3})", false, "admitted"},
      {R"({"type":"add_player","mode":"from_template"})", false,
       "unsupported_command: musical transactions support empty add_player only"},
      {R"({"type":"add_player","mode":"Empty"})", true,
       "unsupported_command: musical transactions support empty add_player only"},
      {R"({"type":"insert_event"})", false,
       "unsupported_command: insert_event is not permitted in a musical transaction"},
      {R"({"type":"insert_event"})", true, "admitted"},
      {R"({"type":"paste"})", true, "admitted"},
      {R"({"type":"set_staff_type"})", true,
       "unsupported_command: set_staff_type is not permitted in a musical transaction"},
      {R"({"type":"edit_concert_view"})", true,
       "unsupported_command: edit_concert_view is not permitted in a musical transaction"},
      {R"({})", false, "unsupported_command:  is not permitted in a musical transaction"},
      {R"({"type":["set_pitch"]})", true, "unsupported_command:  is not permitted in a musical transaction"},
  };
  for (const Case& c : cases) EXPECT_EQ(admission(c.child, c.entry_allowed), c.expected) << c.child;
}

TEST(ApplyMusicalChild, PassesSettledResultsAndRefusesOnesThatNeedAChoice) {
  Recorder pitch;
  pitch.answers = {command::Applied{"applied", {"e1"}}, command::Applied{"no_op", {}},
                   command::Applied{"preview", {"e1"}}};
  ScopedRoute route("set_pitch", pitch.route());
  model::Document doc = score();
  const json::Value child = parse(R"({"type":"set_pitch"})");
  EXPECT_EQ(describe(command::apply_musical_child(doc, child, "c3_1")), "applied [e1]");
  EXPECT_EQ(describe(command::apply_musical_child(doc, child, "c3_2")), "no_op []");
  EXPECT_EQ(describe(command::apply_musical_child(doc, child, "c3_3")),
            "rejected unsupported_command: nested musical edit requires a separate user choice");
  EXPECT_EQ(pitch.calls.at(2).command_id, "c3_3");
  EXPECT_EQ(describe(command::apply_musical_child(doc, parse(R"({"type":"set_staff_type"})"), "c4")),
            "rejected unsupported_command: set_staff_type is not permitted in a musical transaction");
  EXPECT_EQ(pitch.calls.size(), 3u);
}

TEST(ApplyMusicalChild, AnEditInsideAnEditIsRefused) {
  model::Document doc = score();
  const json::Value nested = parse(
      R"({"type":"edit_concert_view","edit":{"type":"edit_projection_source","edit":{"type":"set_title"}}})");
  EXPECT_EQ(describe(command::apply_musical_child(doc, nested, "c1")),
            "rejected unsupported_command: edit_concert_view is not permitted in a musical transaction");
}

std::string remapped(std::string_view value_json, std::string_view member = "") {
  const command::IdMap events{{"e1", "n1"}, {"e12", "n12"}};
  const command::IdMap staffs{{"s1", "t1"}};
  const command::IdMap voices{{"v1", "w1"}};
  const command::IdMap assignments{{"a1", "b1"}};
  const command::IdMap layouts{{"l1", "k1"}};
  const command::KeyedIdMap keyed{{"span:sp1", "sp9"}, {"text:tx1", "tx9"}, {"lyric:ly1", "ly9"},
                                  {"chord:ch1", "ch9"}};
  json::Value value = parse(value_json);
  command::remap_command_value(value, member, events, staffs, voices, assignments, layouts, keyed);
  return json::to_compact(value);
}

TEST(RemapCommandValue, RewritesIdsByTheMemberTheySitUnder) {
  struct Case {
    const char* input;
    const char* expected;
  };
  const Case cases[] = {
      {R"({"event_ids":["e1","e5"]})", R"({"event_ids":["n1","e5"]})"},
      {R"({"to_event":"e1","from_event":"e12","anchor_event_id":"e1","target_ids":["e12"]})",
       R"({"anchor_event_id":"n1","from_event":"n12","target_ids":["n12"],"to_event":"n1"})"},
      {R"({"staff_id":"s1","voice_ids":["v1"],"assignment_id":"a1","layout_id":"l1"})",
       R"({"assignment_id":"b1","layout_id":"k1","staff_id":"t1","voice_ids":["w1"]})"},
      {R"({"span_id":"sp1","text_id":"tx1","lyric_id":"ly1","chord_id":"ch1"})",
       R"({"chord_id":"ch9","lyric_id":"ly9","span_id":"sp9","text_id":"tx9"})"},
      {R"({"chord_id":"sp1","span_id":"ch1"})", R"({"chord_id":"sp1","span_id":"ch1"})"},
      {R"({"pitch_id":"e12_p3","pitch_ids":["e1_p0","e1x_p0","e5_p1"]})",
       R"({"pitch_id":"n12_p3","pitch_ids":["n1_p0","e1x_p0","e5_p1"]})"},
      {R"({"id":"e1","other":"s1","event_id":7,"edit":{"event_id":"e1","staff_ids":["s1",null]}})",
       R"({"edit":{"event_id":"n1","staff_ids":["t1",null]},"event_id":7,"id":"e1","other":"s1"})"},
      {R"("e1")", R"("e1")"},
  };
  for (const Case& c : cases) EXPECT_EQ(remapped(c.input), c.expected) << c.input;
}

TEST(RemapCommandValue, PitchIdsTakeTheLongestOldEventId) {
  const command::IdMap events{{"x", "a"}, {"x_p1", "b"}, {"x_p1_p2", "c"}};
  json::Value value = parse(R"({"pitch_ids":["x_p1_p2_p3","x_p1_p9","x_p0","x_p","y_p1"]})");
  command::remap_command_value(value, "", events, {}, {}, {}, {}, {});
  EXPECT_EQ(json::to_compact(value), R"({"pitch_ids":["c_p3","b_p9","a_p0","a_p","y_p1"]})");
}

TEST(RemapCommandValue, EmptyMapsChangeNothing) {
  json::Value value = parse(R"({"event_id":"e1","pitch_id":"e1_p0","chord_id":"ch1"})");
  const json::Value before = value;
  command::remap_command_value(value, "", {}, {}, {}, {}, {}, {});
  EXPECT_EQ(value, before);
}

}  // namespace
