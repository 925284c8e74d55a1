// Sustain ties: the shared checks in their order, then the rule of each kind.
#include <gtest/gtest.h>

#include "core/persist/ties/fixture.h"
#include "persist/ties.h"

namespace {

using namespace ties_fixture;
using model::Document;
using Kind = model::SustainTieKind;

std::string reason(std::string_view r) { return "sustain tie s (" + std::string(r) + ")"; }

void hold(Document& d, Kind kind, std::string from, std::string to, std::vector<pitch::Pitch> pitches = {}) {
  d.sustain_ties.push_back({"s", kind, std::move(from), std::move(to), std::move(pitches)});
}

void grace_record(Document& d, const std::string& id, const std::string& principal, bool after = false) {
  zudadava::Grace g;
  g.anchor_event_id = principal;
  g.after = after;
  d.event_zudadava[id].grace = g;
}

// h: C5 held from beat 1 of m1 in v1; the case adds the rest.
void held(Document& d, std::vector<model::Event> more, std::string to, std::vector<pitch::Pitch> pitches = {}) {
  add(d, {note("h", "m1", "v1", R(0), {P("C", 5)})});
  add(d, std::move(more));
  hold(d, Kind::ArpeggioHold, "h", std::move(to), std::move(pitches));
}

class SustainTies : public ::testing::TestWithParam<Case> {};

TEST_P(SustainTies, GiveTheirAnswer) {
  Document d = score();
  GetParam().build(d);
  EXPECT_EQ(outcome(persist::validate_ties_uncached(d)), GetParam().error);
}

INSTANTIATE_TEST_SUITE_P(
    Shared, SustainTies,
    ::testing::Values(
        Case{"missing_from", [](Document& d) { hold(d, Kind::ArpeggioHold, "a", "b"); },
             reason("missing from_event anchor")},
        Case{"missing_to",
             [](Document& d) {
               add(d, {note("a", "m1", "v1", R(0), {P("C", 5)})});
               hold(d, Kind::ArpeggioHold, "a", "b");
             },
             reason("missing to_event anchor")},
        Case{"same_event", [](Document& d) { held(d, {}, "h"); }, reason("must join two distinct notes")},
        Case{"rest_endpoint", [](Document& d) { held(d, {rest("r", "m1", "v1", R(3, 4))}, "r"); },
             reason("must join two distinct notes")},
        Case{"other_player", [](Document& d) { held(d, {note("y", "m1", "v4", R(3, 4), {P("C", 5)})}, "y"); },
             reason("endpoints must belong to the same part")},
        Case{"held_pitch_not_at_endpoints",
             [](Document& d) { held(d, {note("y", "m1", "v1", R(3, 4), {P("C", 5)})}, "y", {P("D", 5)}); },
             reason("held pitches do not match endpoints")},
        Case{"held_pitch_repeated",
             [](Document& d) {
               held(d, {note("y", "m1", "v1", R(3, 4), {P("C", 5)})}, "y", {P("C", 5), P("B", 4, 1)});
             },
             reason("held pitches do not match endpoints")},
        Case{"all_pitches_differ_in_count",
             [](Document& d) { held(d, {note("y", "m1", "v1", R(3, 4), {P("C", 5), P("E", 5)})}, "y"); },
             reason("held pitches do not match endpoints")},
        Case{"unpitched_displays_differ",
             [](Document& d) {
               add(d, {note("a", "m1", "v1", R(0), {}), note("b", "m1", "v1", R(1, 4), {})});
               set_display(d, "a", "E", 4);
               set_display(d, "b", "F", 4);
               hold(d, Kind::ArpeggioHold, "a", "b");
             },
             reason("held pitches do not match endpoints")},
        Case{"repeats_an_ordinary_tie",
             [](Document& d) {
               add(d, {note("x", "m1", "v1", R(0), {P("C", 5)}), note("y", "m1", "v1", R(1, 4), {P("C", 5)})});
               d.ties.push_back({"t1", "x", "y"});
               hold(d, Kind::ArpeggioHold, "x", "y");
             },
             reason("duplicate or branching tie pair")},
        Case{"branches_from_a_tied_pitch",
             [](Document& d) {
               add(d, {note("x", "m1", "v1", R(0), {P("C", 5)}), note("y", "m1", "v1", R(1, 4), {P("C", 5)}),
                       note("z", "m1", "v1", R(1, 2), {P("C", 5)})});
               d.ties.push_back({"t1", "x", "y"});
               hold(d, Kind::ArpeggioHold, "x", "z");
             },
             reason("branching pitch tie")},
        Case{"branches_unpitched",
             [](Document& d) {
               add(d, {note("a", "m1", "v1", R(0), {}), note("b", "m1", "v1", R(1, 4), {}),
                       note("c", "m1", "v1", R(1, 2), {})});
               d.ties.push_back({"t1", "a", "b"});
               hold(d, Kind::ArpeggioHold, "a", "c");
             },
             reason("branching unpitched tie")},
        Case{"from_time_unknown_bar",
             [](Document& d) {
               add(d, {note("a", "m9", "v1", R(0), {P("C", 5)}), note("b", "m1", "v1", R(0), {P("C", 5)})});
               hold(d, Kind::ArpeggioHold, "a", "b");
             },
             reason("invalid from_event time")},
        Case{"to_time_unknown_bar", [](Document& d) { held(d, {note("y", "m9", "v1", R(0), {P("C", 5)})}, "y"); },
             reason("invalid to_event time")}),
    [](const auto& info) { return info.param.name; });

INSTANTIATE_TEST_SUITE_P(
    ArpeggioHold, SustainTies,
    ::testing::Values(
        Case{"tiled_by_its_voice",
             [](Document& d) {
               held(d, {note("e", "m1", "v1", R(1, 4), {P("E", 5)}), note("g", "m1", "v1", R(1, 2), {P("G", 5)}),
                        note("y", "m1", "v1", R(3, 4), {P("C", 5)})},
                    "y");
             },
             ""},
        Case{"into_next_bar",
             [](Document& d) {
               held(d, {note("e", "m1", "v1", R(1, 4), {P("E", 5)}, R(3, 4)), note("y", "m2", "v1", R(1, 4), {P("C", 5)}),
                        note("f", "m2", "v1", R(0), {P("F", 5)})},
                    "y");
             },
             ""},
        Case{"restrike_in_voice_and_part",
             [](Document& d) {
               held(d, {note("e", "m1", "v1", R(1, 4), {P("E", 5)}), note("g", "m1", "v1", R(1, 2), {P("C", 5)}),
                        note("y", "m1", "v1", R(3, 4), {P("C", 5)})},
                    "y");
             },
             reason("voice/part does not tile interval without restrike or silent gap")},
        Case{"gap_filled_by_other_staff",
             [](Document& d) {
               held(d, {note("e", "m1", "v1", R(1, 4), {P("E", 5)}), note("f", "m1", "v3", R(1, 2), {P("F", 3)}),
                        note("y", "m1", "v1", R(3, 4), {P("C", 5)})},
                    "y");
             },
             ""},
        Case{"gap_left_silent",
             [](Document& d) {
               held(d, {note("e", "m1", "v1", R(1, 4), {P("E", 5)}), note("y", "m1", "v1", R(3, 4), {P("C", 5)})}, "y");
             },
             reason("voice/part does not tile interval without restrike or silent gap")},
        Case{"rest_in_single_staff_part",
             [](Document& d) {
               add(d, {note("h4", "m1", "v4", R(0), {P("C", 5)}), note("e", "m1", "v4", R(1, 4), {P("E", 5)}),
                       rest("r", "m1", "v4", R(1, 2)), note("y", "m1", "v4", R(3, 4), {P("C", 5)})});
               hold(d, Kind::ArpeggioHold, "h4", "y");
             },
             reason("voice/part does not tile interval without restrike or silent gap")},
        Case{"lands_in_other_voice_while_sounding",
             [](Document& d) {
               add(d, {note("h", "m1", "v1", R(0), {P("C", 5)}, R(1, 2)), note("y", "m1", "v2", R(1, 4), {P("C", 5)})});
               hold(d, Kind::ArpeggioHold, "h", "y");
             },
             ""},
        Case{"lands_at_the_held_end", [](Document& d) { held(d, {note("y", "m1", "v1", R(1, 4), {P("C", 5)})}, "y"); },
             reason("arpeggio_hold must span strictly non-adjacent notes")},
        Case{"two_bars_ahead", [](Document& d) { held(d, {note("y", "m3", "v1", R(0), {P("C", 5)})}, "y"); },
             reason("arpeggio_hold exceeds adjacent-bar span limit")},
        Case{"grace_involved",
             [](Document& d) {
               add(d, {note("p", "m1", "v1", R(1, 4), {P("C", 5)})});
               held(d, {grace("g", "m1", "v1", R(1, 4), {P("C", 5)})}, "g");
               grace_record(d, "g", "p");
             },
             reason("arpeggio_hold cannot involve grace notes")},
        Case{"end_overflows",
             [](Document& d) {
               add(d, {note("a", "m1", "v1", R(1, 2147483647), {P("C", 5)}, R(1, 2147483646)),
                       note("b", "m1", "v1", R(3, 4), {P("C", 5)})});
               hold(d, Kind::ArpeggioHold, "a", "b");
             },
             reason("time overflow")}),
    [](const auto& info) { return info.param.name; });

// p: the principal (beat 2 of m1); g: its grace, built by the case.
void graced(Document& d, Kind kind, bool grace_first, bool after = false, model::Event principal = {}) {
  if (principal.id.empty()) principal = note("p", "m1", "v1", R(1, 4), {P("C", 5)});
  add(d, {std::move(principal), grace("g", "m1", "v1", R(1, 4), {P("C", 5)})});
  grace_record(d, "g", "p", after);
  if (grace_first) hold(d, kind, "g", "p");
  else hold(d, kind, "p", "g");
}

INSTANTIATE_TEST_SUITE_P(
    Graces, SustainTies,
    ::testing::Values(
        Case{"grace_to_principal", [](Document& d) { graced(d, Kind::GraceToPrincipal, true); }, ""},
        Case{"grace_to_principal_from_after_grace", [](Document& d) { graced(d, Kind::GraceToPrincipal, true, true); },
             reason("after-grace cannot form grace_to_principal")},
        Case{"grace_to_principal_reversed", [](Document& d) { graced(d, Kind::GraceToPrincipal, false); },
             reason("grace_to_principal must join leading grace to non-grace")},
        Case{"grace_to_principal_other_time",
             [](Document& d) {
               graced(d, Kind::GraceToPrincipal, true, false, note("p", "m1", "v1", R(1, 2), {P("C", 5)}));
             },
             reason("grace_to_principal must share principal score time")},
        Case{"principal_to_leading_grace",
             [](Document& d) {
               graced(d, Kind::PrincipalToLeadingGrace, false, false, note("p", "m1", "v1", R(0), {P("C", 5)}));
             },
             ""},
        Case{"principal_to_leading_grace_not_meeting",
             [](Document& d) { graced(d, Kind::PrincipalToLeadingGrace, false); },
             reason("principal_to_leading_grace must meet at exact boundary")},
        Case{"principal_to_after_grace",
             [](Document& d) {
               graced(d, Kind::PrincipalToLeadingGrace, false, true, note("p", "m1", "v1", R(0), {P("C", 5)}));
             },
             reason("after-grace cannot form principal_to_leading_grace")},
        Case{"principal_to_leading_grace_reversed", [](Document& d) { graced(d, Kind::PrincipalToLeadingGrace, true); },
             reason("principal_to_leading_grace must join non-grace to leading grace")},
        Case{"grace_to_grace",
             [](Document& d) {
               add(d, {note("p", "m1", "v1", R(1, 4), {P("C", 5)}), grace("g1", "m1", "v1", R(1, 4), {P("C", 5)}),
                       grace("g2", "m1", "v1", R(1, 4), {P("C", 5)})});
               grace_record(d, "g1", "p");
               grace_record(d, "g2", "p");
               hold(d, Kind::GraceToGrace, "g1", "g2");
             },
             ""},
        Case{"grace_to_non_grace", [](Document& d) { graced(d, Kind::GraceToGrace, true); },
             reason("grace_to_grace must join two leading graces")},
        Case{"grace_to_grace_other_time",
             [](Document& d) {
               add(d, {note("p", "m1", "v1", R(1, 4), {P("C", 5)}), grace("g1", "m1", "v1", R(1, 4), {P("C", 5)}),
                       grace("g2", "m1", "v1", R(1, 2), {P("C", 5)})});
               grace_record(d, "g1", "p");
               grace_record(d, "g2", "p");
               hold(d, Kind::GraceToGrace, "g1", "g2");
             },
             reason("grace_to_grace must share anchor score time")}),
    [](const auto& info) { return info.param.name; });

}  // namespace
