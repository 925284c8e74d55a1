// Pitch references: split at the last "_p", a strict decimal row index, and
// exactly one event with that id holding the row.

#include "command/pitch_reference.h"

#include <gtest/gtest.h>

#include <ostream>

#include "fixture.h"

namespace {

using namespace pitch_rows_fixture;

struct ReferenceCase {
  const char* name;
  std::string reference;
  std::string event_id;  // empty: refused
  std::uint64_t index = 0;
  std::string code = "missing_target";
};

void PrintTo(const ReferenceCase& c, std::ostream* os) { *os << c.name; }

// e10 (one pitch), x_p2 (three pitches), and two events "dup", one holding a
// single pitch and one a chord of two; "twin" twice with one pitch each.
model::Document references_score() {
  model::Document d = notation_fixture::score();
  model::push(d.events, notation_fixture::note("x_p2", "m2", {}, {P("C", 4), P("E", 4), P("G", 4)}));
  model::push(d.events, notation_fixture::note("dup", "m2", {}, {P("C", 4)}));
  model::push(d.events, notation_fixture::note("dup", "m2", {}, {P("C", 4), P("E", 4)}));
  model::push(d.events, notation_fixture::note("twin", "m2", {}, {P("C", 4)}));
  model::push(d.events, notation_fixture::note("twin", "m2", {}, {P("D", 4)}));
  return d;
}

class ResolvePitch : public ::testing::TestWithParam<ReferenceCase> {};

TEST_P(ResolvePitch, RowOrRefusal) {
  const auto& c = GetParam();
  const auto got = command::resolve_pitch(references_score().events, c.reference);
  if (c.event_id.empty()) {
    ASSERT_FALSE(got.has_value()) << got->event_id;
    EXPECT_EQ(got.error().code, c.code);
    const std::string message = c.code == "missing_target"
                                    ? fmt::format("no pitch {} in this document", c.reference)
                                    : fmt::format("pitch id {} matches several events", c.reference);
    EXPECT_EQ(got.error().message, message);
  } else {
    ASSERT_TRUE(got.has_value()) << got.error().message;
    EXPECT_EQ(*got, (command::PitchRow{c.event_id, c.index}));
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ResolvePitch,
    ::testing::Values(ReferenceCase{"plain", "e10_p0", "e10", 0}, ReferenceCase{"plus_sign", "e10_p+0", "e10", 0},
                      ReferenceCase{"leading_zeros", "x_p2_p002", "x_p2", 2},
                      ReferenceCase{"split_at_the_last_p", "x_p2_p1", "x_p2", 1},
                      ReferenceCase{"only_the_event_holding_the_row_counts", "dup_p1", "dup", 1},
                      ReferenceCase{"two_events_hold_the_row", "dup_p0", "", 0, "ambiguous_assignment"},
                      ReferenceCase{"twins", "twin_p0", "", 0, "ambiguous_assignment"},
                      ReferenceCase{"no_marker", "e10", ""}, ReferenceCase{"empty", "", ""},
                      ReferenceCase{"no_digits", "e10_p", ""}, ReferenceCase{"plus_alone", "e10_p+", ""},
                      ReferenceCase{"two_plus_signs", "e10_p++0", ""}, ReferenceCase{"negative", "e10_p-0", ""},
                      ReferenceCase{"trailing_text", "e10_p0x", ""}, ReferenceCase{"space", "e10_p 0", ""},
                      ReferenceCase{"row_past_the_chord", "e10_p1", ""},
                      ReferenceCase{"largest_index", "e10_p18446744073709551615", ""},
                      ReferenceCase{"index_overflows", "e10_p18446744073709551616", ""},
                      ReferenceCase{"unknown_event", "nope_p0", ""}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
