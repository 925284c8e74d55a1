// The wrapper every command body runs through: the saved revision stays, and
// accidental display overrides go when their pitch changed its alteration.

#include <gtest/gtest.h>

#include "command/command_body.h"
#include "core/command/dispatch/road_fixture.h"

namespace {

using namespace road_fixture;

model::AccidentalDisplay display(std::string id, std::string event, std::uint64_t index) {
  model::AccidentalDisplay d;
  d.id = std::move(id);
  d.event_id = std::move(event);
  d.pitch_index = index;
  d.parentheses = true;
  return d;
}

std::vector<std::string> display_ids(const model::Document& d) {
  std::vector<std::string> ids;
  for (const auto& r : d.accidental_displays) ids.push_back(r.id);
  return ids;
}

std::string set_pitch(std::string_view pitch_id, std::string_view step, int octave, int alter) {
  return fmt::format(R"({{"type":"set_pitch","pitch_id":"{}","pitch":{{"step":"{}","octave":{},"alter":{{"n":{},"d":1}}}}}})",
                     pitch_id, step, octave, alter);
}

// e13 is F5 and e12 is E5; every case also keeps an override on another note
// and one naming a pitch that does not exist.
TEST(CommandBody, OverridesGoOnlyWhenTheAlterationChanged) {
  struct Case {
    const char* name;
    std::string command;
    std::vector<std::string> kept;
  } cases[] = {
      {"F to F sharp", set_pitch("e13_p0", "F", 5, 1), {"d12", "d_gone"}},
      {"F up an octave", set_pitch("e13_p0", "F", 6, 0), {"d13", "d12", "d_gone"}},
      {"E to F, both natural", set_pitch("e12_p0", "F", 5, 0), {"d13", "d12", "d_gone"}},
      {"failed edit", set_pitch("e99_p0", "F", 5, 1), {"d13", "d12", "d_gone"}},
      {"not a pitch edit", R"({"type":"retune","event":"e13"})", {"d13", "d12", "d_gone"}},
  };
  BodyHandler retune("retune", [](model::Document& d, const json::Value&) -> command::Outcome {
    d.event_mut("e13")->pitches[0].alter = rational::Rational{1, 1};
    return command::Applied{};
  });
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    model::Document doc = notation_fixture::score();
    doc.accidental_displays = {display("d13", "e13", 0), display("d12", "e12", 0), display("d_gone", "e11", 4)};
    command::apply_command(doc, parse(c.command), "c1");
    EXPECT_EQ(display_ids(doc), c.kept);
  }
}

TEST(CommandBody, EventGoneAfterTheEditKeepsItsOverride) {
  BodyHandler body("set_pitch", [](model::Document& d, const json::Value&) -> command::Outcome {
    std::erase_if(d.events.write(), [](const model::SharedEvent& e) { return e->id == "e13"; });
    return command::Applied{};
  });
  model::Document doc = notation_fixture::score();
  doc.accidental_displays = {display("d13", "e13", 0)};
  command::apply_command(doc, parse(R"({"type":"set_pitch"})"), "c1");
  EXPECT_EQ(display_ids(doc), std::vector<std::string>{"d13"});
}

TEST(CommandBody, SavedRevisionIsNotTheBodysToChange) {
  for (bool succeed : {true, false}) {
    SCOPED_TRACE(succeed);
    BodyHandler body("save_marker", [succeed](model::Document& d, const json::Value&) -> command::Outcome {
      d.saved_revision = 42;
      if (succeed) return command::Applied{};
      return command::fail("invalid_relation", "no");
    });
    model::Document doc = notation_fixture::score();
    doc.saved_revision = 7;
    command::apply_command(doc, parse(R"({"type":"save_marker"})"), "c1");
    EXPECT_EQ(doc.saved_revision, 7u);
  }
}

}  // namespace
