#include "chord_playback/effective.h"
#include "command/router_settings.h"
#include "core/command/router/router_fixture.h"

namespace {

using namespace router_test;

TEST(SetTitleAndComposer, ReplaceTheTextOrReportNoOp) {
  struct Case {
    const char* current;
    const char* command;
    const char* expected;
    const char* after;
  };
  const Case cases[] = {
      {"Old", R"({"type":"set_title","title":"New"})", "applied [doc_1]", "New"},
      {"Old", R"({"type":"set_title","title":"Old"})", "no_op []", "Old"},
      {"Old", R"({"type":"set_title"})", "applied [doc_1]", ""},
      {"", R"({"type":"set_title"})", "no_op []", ""},
      {"", R"({"type":"set_title","title":12})", "no_op []", ""},
  };
  for (const Case& c : cases) {
    model::Document doc = score();
    doc.title = c.current;
    EXPECT_EQ(describe(run(doc, c.command)), c.expected) << c.command;
    EXPECT_EQ(doc.title, c.after);
  }
  model::Document doc = score();
  EXPECT_EQ(describe(run(doc, R"({"type":"set_composer","composer":"Clara"})")), "applied [doc_1]");
  EXPECT_EQ(doc.composer, "Clara");
  EXPECT_EQ(doc.title, "");
}

TEST(SetLayoutOffset, RefusesBadMembersInOrder) {
  struct Case {
    const char* command;
    const char* expected;
  };
  const Case cases[] = {
      {R"({"type":"set_layout_offset","object_id":"e1","x":1,"y":2})", "rejected schema_invalid: layout_id"},
      {R"({"type":"set_layout_offset","layout_id":"layout_score","object_id":5,"x":"a"})",
       "rejected schema_invalid: object_id"},
      {R"({"type":"set_layout_offset","layout_id":"layout_score","object_id":"e1","x":1.5,"y":2})",
       "rejected schema_invalid: x"},
      {R"({"type":"set_layout_offset","layout_id":"layout_score","object_id":"e1","x":9223372036854775808,"y":2})",
       "rejected schema_invalid: x"},
      {R"({"type":"set_layout_offset","layout_id":"layout_score","object_id":"e1","x":1})",
       "rejected schema_invalid: y"},
      {R"({"type":"set_layout_offset","layout_id":"layout_score","object_id":"e1","x":1,"y":2,"mode":null})",
       "rejected schema_invalid: mode"},
      {R"({"type":"set_layout_offset","layout_id":"layout_score","object_id":"e1","x":1,"y":2,"mode":"Soft"})",
       "rejected schema_invalid: mode"},
      {R"({"type":"set_layout_offset","layout_id":"nowhere","object_id":"e9","x":1,"y":2})",
       "rejected missing_target: missing object e9"},
      {R"({"type":"set_layout_offset","layout_id":"nowhere","object_id":"e1","x":1,"y":2})",
       "rejected missing_target: missing layout nowhere"},
  };
  for (const Case& c : cases) {
    model::Document doc = score();
    const model::Document before = doc;
    EXPECT_EQ(describe(run(doc, c.command)), c.expected) << c.command;
    EXPECT_EQ(doc, before);
  }
}

TEST(SetLayoutOffset, AddsReplacesOrKeepsTheEntry) {
  model::Document doc = score();
  EXPECT_EQ(describe(run(doc, R"({"type":"set_layout_offset","layout_id":"layout_score","object_id":"e1",
      "x":-9223372036854775808,"y":4})")),
            "applied [e1]");
  const auto& offsets = doc.layouts.at(0).offsets;
  ASSERT_EQ(offsets.size(), 1u);
  EXPECT_EQ(offsets[0], (model::LayoutOffset{"e1", INT64_MIN, 4, pins::PinMode::Hard}));
  EXPECT_EQ(describe(run(doc, R"({"type":"set_layout_offset","layout_id":"layout_score","object_id":"e1",
      "x":-9223372036854775808,"y":4,"mode":"hard"})")),
            "no_op []");
  EXPECT_EQ(describe(run(doc, R"({"type":"set_layout_offset","layout_id":"layout_score","object_id":"e1",
      "x":-9223372036854775808,"y":4,"mode":"soft"})")),
            "applied [e1]");
  EXPECT_EQ(describe(run(doc, R"({"type":"set_layout_offset","layout_id":"layout_score","object_id":"e2",
      "x":1,"y":1})")),
            "applied [e2]");
  ASSERT_EQ(offsets.size(), 2u);
  EXPECT_EQ(offsets[0].mode, pins::PinMode::Soft);
  EXPECT_EQ(offsets[1].object_id, "e2");
}

TEST(SetChordPlayback, RefusesBadSettings) {
  struct Case {
    const char* command;
    const char* expected;
  };
  const Case cases[] = {
      {R"({"type":"set_chord_playback","volume":3,"zoom":1})",
       "rejected schema_invalid: unknown chord playback field volume"},
      {R"({"type":"set_chord_playback","enabled":"yes"})", "rejected schema_invalid: enabled must be a boolean"},
      {R"({"type":"set_chord_playback","root_on_beat_one":1})",
       "rejected schema_invalid: root_on_beat_one must be a boolean"},
      {R"({"type":"set_chord_playback","sound":"organ"})",
       "rejected schema_invalid: sound must be piano, guitar or pad"},
      {R"({"type":"set_chord_playback","style":"Block"})", "rejected schema_invalid: style must be block or comping"},
      {R"({"type":"set_chord_playback","register_center_midi":23})",
       "rejected schema_invalid: register center must be 24 through 96"},
      {R"({"type":"set_chord_playback","register_center_midi":97})",
       "rejected schema_invalid: register center must be 24 through 96"},
      {R"({"type":"set_chord_playback","register_center_midi":60.5})",
       "rejected schema_invalid: register center must be 24 through 96"},
      {R"({"type":"set_chord_playback","register_center_midi":-60})",
       "rejected schema_invalid: register center must be 24 through 96"},
  };
  for (const Case& c : cases) {
    model::Document doc = score();
    EXPECT_EQ(describe(run(doc, c.command)), c.expected) << c.command;
    EXPECT_FALSE(doc.chord_playback.has_value());
  }
}

TEST(SetChordPlayback, StoresOnlyAChange) {
  model::Document doc = score();
  const auto start = chord_playback::effective(doc);
  EXPECT_EQ(describe(run(doc, fmt::format(R"({{"type":"set_chord_playback","sound":"{}","enabled":{}}})", start.sound,
                                          start.enabled))),
            "no_op []");
  EXPECT_FALSE(doc.chord_playback.has_value());
  for (int midi : {24, 96}) {
    EXPECT_EQ(describe(run(doc, fmt::format(R"({{"type":"set_chord_playback","register_center_midi":{},
        "style":"comping"}})", midi))),
              "applied [chord_symbol_playback]");
    ASSERT_TRUE(doc.chord_playback.has_value());
    EXPECT_EQ(doc.chord_playback->register_center_midi, midi);
    EXPECT_EQ(doc.chord_playback->style, "comping");
    EXPECT_EQ(doc.chord_playback->sound, start.sound);
  }
}

TEST(TransposeFollowUp, LeavesEventsAloneForOtherIntervals) {
  for (const char* interval : {R"({"diatonic_steps":1,"semitones":1})", R"({"diatonic_steps":0,"semitones":2})",
                               R"("up")"}) {
    model::Document doc = score();
    const model::Document before = doc;
    command::respell_after_semitone_transpose(
        doc, parse(fmt::format(R"({{"type":"transpose_events","interval":{}}})", interval)),
        command::Applied{"applied", {"e1", "e9"}});
    EXPECT_EQ(doc, before) << interval;
  }
}

}  // namespace
