#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "command/edit_echo.h"
#include "command/result.h"
#include "core/model/document/fixture.h"
#include "core/model/lookups_pitch/fixture.h"
#include "json/reader.h"
#include "json/writer.h"

namespace {

using lookups_fixture::p;

json::Value envelope(std::string_view type) {
  return *json::parse(R"({"mode":"apply","command":{"type":")" + std::string(type) + R"("}})");
}

json::Value applied(std::vector<std::string> ids) { return command::result_ok("c1", "applied", 0, 1, std::move(ids)); }

void set_pitches(model::Document& doc, std::string_view id, std::vector<pitch::Pitch> pitches) {
  for (auto& shared : doc.events.write()) {
    if (shared->id == id) {
      shared.write().pitches = std::move(pitches);
      return;
    }
  }
  FAIL() << "no event " << id;
}

std::size_t attack_count(const json::Value& echo) { return echo.get("plan")->get("attacks")->as_array().size(); }

TEST(EditEcho, TransposedChordSoundsEachNoteOnce) {
  const model::Document before = [] {
    model::Document d = document_fixture::small_score();
    set_pitches(d, "e10", {p("C", 5), p("E", 5), p("G", 5)});
    return d;
  }();
  model::Document after = before;
  set_pitches(after, "e10", {p("D", 5), p("F", 5, 1), p("A", 5)});
  const auto echo = command::build_edit_echo(before, after, applied({"e10"}), envelope("transpose_events"));
  ASSERT_TRUE(echo.has_value());
  EXPECT_EQ(json::to_compact(*echo->get("labels")), "[\"D5\",\"F\u266F5\",\"A5\"]");
  EXPECT_EQ(json::to_compact(echo->get("plan")->get("attacks")->as_array()[0]),
            R"({"assignment_id":"a_piano","duration_s":0.5,"event_id":"e10","gm_program":0,)"
            R"("instrument_id":"instrument_piano","midi":74,"start_s":0.0,"velocity":80})");
  EXPECT_EQ(attack_count(*echo), 3u);
  EXPECT_EQ(json::to_compact(*echo->get("plan")->get("cursor_events")), "[]");
  EXPECT_EQ(echo->get("plan")->get("notated_span_s")->as_double_value(), 0.5);
  EXPECT_EQ(echo->get("inversion"), nullptr);
}

// Nine right-hand notes of the small score, moved to nine different pitches.
std::vector<std::string> kRightHand = {"e10", "e11", "e12", "e20", "e21", "e22", "e30", "e31", "e32"};

TEST(EditEcho, MoreThanEightAttacksGiveNoEcho) {
  const model::Document before = document_fixture::small_score();
  for (std::size_t count : {8u, 9u}) {
    SCOPED_TRACE(count);
    model::Document after = before;
    std::vector<std::string> ids(kRightHand.begin(), kRightHand.begin() + static_cast<std::ptrdiff_t>(count));
    for (std::size_t i = 0; i < count; ++i) {
      set_pitches(after, ids[i], {p(std::string(1, "CDEFGAB"[i % 7]), 2 + static_cast<int>(i / 7))});
    }
    const auto echo = command::build_edit_echo(before, after, applied(ids), envelope("transpose"));
    if (count == 8) {
      ASSERT_TRUE(echo.has_value());
      EXPECT_EQ(attack_count(*echo), 8u);
    } else {
      EXPECT_FALSE(echo.has_value());
    }
  }
}

TEST(EditEcho, UnchangedRestAndUnspellableEventsSoundNothing) {
  const model::Document before = document_fixture::small_score();
  struct Case {
    const char* name;
    std::vector<std::string> ids;
    std::vector<pitch::Pitch> e11_after;  // empty: e11 unchanged
    std::size_t attacks;                  // 0: no echo
  };
  const Case cases[] = {
      {"same pitch set again", {"e10"}, {}, 0},
      {"rest and unchanged note", {"r1", "e10"}, {}, 0},
      {"unison doubled in one event", {"e11"}, {p("G", 4), p("G", 4)}, 1},
      {"quarter tone", {"e11"}, {pitch::Pitch{"E", 5, {1, 2}}}, 0},
      {"quarter tone beside a note", {"e11"}, {pitch::Pitch{"E", 5, {1, 2}}, p("B", 4)}, 1},
      {"unknown step", {"e11"}, {p("H", 4)}, 0},
      {"no affected ids", {}, {p("G", 4)}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    model::Document after = before;
    if (!c.e11_after.empty()) set_pitches(after, "e11", c.e11_after);
    const auto echo = command::build_edit_echo(before, after, applied(c.ids), envelope("set_pitch"));
    if (c.attacks == 0) {
      EXPECT_FALSE(echo.has_value());
    } else {
      ASSERT_TRUE(echo.has_value());
      EXPECT_EQ(attack_count(*echo), c.attacks);
      EXPECT_EQ(echo->get("labels")->as_array().size(), c.attacks);
    }
  }
}

TEST(EditEcho, TransposingInstrumentsSoundAtTheirInterval) {
  const model::Document before = lookups_fixture::wind_duo();
  model::Document after = before;
  set_pitches(after, "cl_1_0", {p("C", 5)});  // clarinet in B-flat
  set_pitches(after, "cl_3_0", {p("C", 5)});  // clarinet in A from bar 3
  const auto echo = command::build_edit_echo(before, after, applied({"cl_1_0", "cl_3_0"}), envelope("shift_pitch_steps"));
  ASSERT_TRUE(echo.has_value());
  const json::Array& attacks = echo->get("plan")->get("attacks")->as_array();
  ASSERT_EQ(attacks.size(), 2u);
  EXPECT_EQ(attacks[0].get("midi")->as_unsigned(), 70u);
  EXPECT_EQ(attacks[0].get("instrument_id")->as_string(), "instrument_clarinet_bb");
  EXPECT_EQ(attacks[1].get("midi")->as_unsigned(), 69u);
  EXPECT_EQ(attacks[1].get("instrument_id")->as_string(), "instrument_clarinet_a");
  EXPECT_EQ(attacks[1].get("assignment_id")->as_string(), "a_cl");
  EXPECT_EQ(json::to_compact(*echo->get("labels")), R"(["C5","C5"])");
}

TEST(EditEcho, InversionOnlyWhenEveryChordHasTheSamePitches) {
  const model::Document before = document_fixture::small_score();
  model::Document same = before;
  set_pitches(same, "e10", {p("E", 4), p("G", 4), p("C", 5)});
  set_pitches(same, "e20", {p("E", 4), p("G", 4), p("C", 5)});
  const auto echo = command::build_edit_echo(before, same, applied({"e10", "missing", "e20"}), envelope("invert_chords"));
  ASSERT_TRUE(echo.has_value());
  ASSERT_NE(echo->get("inversion"), nullptr);
  EXPECT_TRUE(echo->get("inversion")->get("position")->is_null() || echo->get("inversion")->get("position")->is_number());
  EXPECT_TRUE(echo->get("inversion")->get("notes")->is_array());

  model::Document different = same;
  set_pitches(different, "e20", {p("G", 4), p("C", 5), p("E", 5)});
  const auto echo2 = command::build_edit_echo(before, different, applied({"e10", "e20"}), envelope("invert_chords"));
  ASSERT_TRUE(echo2.has_value());
  EXPECT_EQ(echo2->get("inversion"), nullptr);
}

TEST(EditEcho, WalksStopOnceEveryWantedEventIsFound) {
  const model::Document before = document_fixture::small_score();
  model::Document after = before;
  set_pitches(after, "e10", {p("D", 5)});
  const std::uint64_t start = command::edit_echo_events_visited();
  ASSERT_TRUE(command::build_edit_echo(before, after, applied({"e10"}), envelope("set_pitch")).has_value());
  // e10 is the first event: one look in each walk.
  EXPECT_EQ(command::edit_echo_events_visited() - start, 2u);
}

TEST(EditEcho, OnlyAppliedEchoedEditsFillTheThreadSlot) {
  const model::Document before = document_fixture::small_score();
  model::Document after = before;
  set_pitches(after, "e10", {p("D", 5)});
  struct Case {
    const char* status;
    const char* mode;
    const char* type;
    bool echo;
  };
  const Case cases[] = {
      {"applied", "apply", "set_pitch", true},        {"rejected", "apply", "set_pitch", false},
      {"preview", "preview", "set_pitch", false},     {"applied", "preview", "set_pitch", false},
      {"applied", "apply", "respell_enharmonic", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.status << " " << c.mode << " " << c.type);
    command::EDIT_ECHO = json::Value("left over");
    const json::Value result = command::result_ok("c1", c.status, 0, 1, {"e10"});
    const json::Value env =
        *json::parse(std::string(R"({"mode":")") + c.mode + R"(","command":{"type":")" + c.type + R"("}})");
    command::settle_edit_echo(before, after, result, env);
    EXPECT_EQ(command::EDIT_ECHO.has_value(), c.echo);
  }
}

TEST(EditEcho, EchoedCommandTypes) {
  for (std::string_view t : {"transpose_events", "invert_chords", "set_pitch", "transpose", "shift_pitch_steps"}) {
    EXPECT_TRUE(command::echoes_pitch_edit(t)) << t;
  }
  for (std::string_view t : {"respell_enharmonic", "insert_event", "Set_pitch"}) {
    EXPECT_FALSE(command::echoes_pitch_edit(t)) << t;
  }
}

}  // namespace
