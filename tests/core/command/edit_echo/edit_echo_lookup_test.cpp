// The echo looks the edited events up by id when no id repeats, and walks the
// tables otherwise; both must give the same echo.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "command/edit_echo.h"
#include "command/result.h"
#include "core/model/document/fixture.h"
#include "core/model/lookups_pitch/fixture.h"
#include "json/reader.h"
#include "json/writer.h"
#include "model/event_index.h"

namespace {

using lookups_fixture::p;

json::Value envelope(std::string_view type) {
  return *json::parse(R"({"mode":"apply","command":{"type":")" + std::string(type) + R"("}})");
}

void set_pitches(model::Document& doc, std::string_view id, std::vector<pitch::Pitch> pitches) {
  doc.event_mut(id)->pitches = std::move(pitches);
}

std::string echo_text(const model::Document& before, const model::Document& after, std::vector<std::string> ids,
                      std::string_view type) {
  const auto echo =
      command::build_edit_echo(before, after, command::result_ok("c1", "applied", 0, 1, std::move(ids)), envelope(type));
  return echo ? json::to_compact(*echo) : "<none>";
}

// The same document with a repeated id at its end, which sends the echo
// down the walk without changing what the walk finds first.
model::Document with_repeat(model::Document d) {
  model::push(d.events, document_fixture::note("l3", "m3", "v_lh", rational::Rational{0, 1}, "E", 2));
  return d;
}

TEST(EditEchoLookup, LookupsAndWalkGiveTheSameEcho) {
  const model::Document before = document_fixture::small_score();
  struct Case {
    const char* name;
    std::vector<std::pair<std::string, std::vector<pitch::Pitch>>> edits;
    std::vector<std::string> ids;
    const char* type;
  };
  const Case cases[] = {
      {"one note", {{"e21", {p("D", 5)}}}, {"e21"}, "set_pitch"},
      {"ids listed against table order", {{"e32", {p("A", 4)}}, {"e10", {p("B", 3)}}}, {"e32", "missing", "e10"},
       "transpose"},
      {"rest, unchanged and changed", {{"l2", {p("F", 3)}}}, {"r1", "e11", "l2"}, "transpose_events"},
      {"same sounding pitch twice", {{"e10", {p("G", 5)}}, {"e11", {p("G", 5)}}}, {"e11", "e10"}, "set_pitch"},
      {"chords for an inversion", {{"e10", {p("E", 4), p("G", 4), p("C", 5)}}, {"e20", {p("E", 4), p("G", 4), p("C", 5)}}},
       {"e20", "e10"}, "invert_chords"},
      {"nine attacks",
       {{"e10", {p("C", 2)}}, {"e11", {p("D", 2)}}, {"e12", {p("E", 2)}}, {"e20", {p("F", 2)}}, {"e21", {p("G", 2)}},
        {"e22", {p("A", 2)}}, {"e30", {p("B", 2)}}, {"e31", {p("C", 3)}}, {"e32", {p("D", 3)}}},
       {"e32", "e31", "e30", "e22", "e21", "e20", "e12", "e11", "e10"},
       "transpose"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    model::Document after = before;
    for (const auto& [id, pitches] : c.edits) set_pitches(after, id, pitches);
    const model::Document walked_before = with_repeat(before);
    const model::Document walked_after = with_repeat(after);
    ASSERT_FALSE(model::event_index(after.events)->has_repeats());
    ASSERT_TRUE(model::event_index(walked_after.events)->has_repeats());
    EXPECT_EQ(echo_text(before, after, c.ids, c.type), echo_text(walked_before, walked_after, c.ids, c.type));
  }
}

}  // namespace
