// The whole-document notation check: each rule with its exact message on a
// small score, and the per-thread cache of the last accepted state.

#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <thread>

#include "fixture.h"
#include "model/grace_validation.h"

namespace {

using model::Document;
using notation_fixture::note;
using notation_fixture::P;
using notation_fixture::score;
using notation_fixture::technique;
using rational::Rational;

// Each full check runs on a thread of its own, so no earlier acceptance can
// answer for it.
std::expected<void, std::string> check_fresh(const Document& d) {
  std::expected<void, std::string> result;
  std::thread([&] { result = zudadava::validate_graces(d); }).join();
  return result;
}

// A grace note g<n> in voice v1 at the principal's place, flagged and given
// its timing record.
zudadava::Grace& add_grace(Document& d, const std::string& id, const std::string& principal, std::uint16_t order,
                           Rational duration = {1, 16}) {
  const model::Event* p = d.event(principal);
  model::Event g = note(id, p ? p->measure_id : "m1", p ? p->offset : Rational{0, 1}, {P("D", 5)});
  g.duration = duration;
  g.flags = {"grace"};
  model::push(d.events, g);
  auto& grace = d.event_zudadava[id].grace.emplace();
  grace.anchor_event_id = principal;
  grace.order = order;
  return grace;
}

model::DrumMapEntry drum_row(std::string assignment, std::string instrument) {
  model::DrumMapEntry row;
  row.id = "dm_" + instrument;
  row.assignment_id = std::move(assignment);
  row.instrument_ref = std::move(instrument);
  row.name = "Snare";
  row.display_step = "C";
  row.display_octave = 5;
  row.notehead = "normal";
  row.midi_key = 38;
  return row;
}

model::Event& mut(Document& d, std::string_view id) { return *d.event_mut(id); }

struct Case {
  const char* name;
  std::function<void(Document&)> change;
  std::string error;  // empty: passes
};

void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

class GraceValidation : public ::testing::TestWithParam<Case> {};

TEST_P(GraceValidation, FirstBrokenRuleOrSuccess) {
  Document d = score();
  d.assignments.push_back(model::Assignment{.id = "a2", .instrument = {}, .player_id = std::nullopt});
  GetParam().change(d);
  notation_fixture::expect_outcome(check_fresh(d), GetParam().error);
}

const auto kSubColumn = "grace g1 must be a pitched sub-column at its principal note in the same voice";

INSTANTIATE_TEST_SUITE_P(
    Rules, GraceValidation,
    ::testing::Values(
        Case{"plain_score", [](Document&) {}, ""},
        // percussion map rows
        Case{"same_instrument_other_assignment",
             [](Document& d) { d.drum_maps = {drum_row("a1", "snare"), drum_row("a2", "snare")}; }, ""},
        Case{"same_pair_twice", [](Document& d) { d.drum_maps = {drum_row("a1", "snare"), drum_row("a1", "snare")}; },
             "duplicate drum map entry for snare"},
        Case{"row_notehead",
             [](Document& d) {
               d.drum_maps = {drum_row("a1", "snare")};
               d.drum_maps[0].notehead = "Diamond";
             },
             "drum map snare has an unknown notehead shape Diamond"},
        Case{"row_step_small_letter",
             [](Document& d) {
               d.drum_maps = {drum_row("a1", "snare")};
               d.drum_maps[0].display_step = "a";
             },
             "drum map snare has an invalid display_step a"},
        Case{"row_step_two_letters",
             [](Document& d) {
               d.drum_maps = {drum_row("a1", "snare")};
               d.drum_maps[0].display_step = "AB";
             },
             "drum map snare has an invalid display_step AB"},
        Case{"row_octave_10",
             [](Document& d) {
               d.drum_maps = {drum_row("a1", "snare")};
               d.drum_maps[0].display_octave = 10;
             },
             "drum map snare has display_octave outside 0..9"},
        Case{"row_octave_negative",
             [](Document& d) {
               d.drum_maps = {drum_row("a1", "snare")};
               d.drum_maps[0].display_octave = -1;
             },
             "drum map snare has display_octave outside 0..9"},
        Case{"row_key_128",
             [](Document& d) {
               d.drum_maps = {drum_row("a1", "snare")};
               d.drum_maps[0].midi_key = 128;
             },
             "drum map snare has midi_key outside 0..127"},
        Case{"row_key_negative",
             [](Document& d) {
               d.drum_maps = {drum_row("a1", "snare")};
               d.drum_maps[0].midi_key = -1;
             },
             "drum map snare has midi_key outside 0..127"},
        Case{"row_missing_assignment", [](Document& d) { d.drum_maps = {drum_row("a9", "snare")}; },
             "drum map snare names a missing assignment a9"},
        // event flags, heads and durations
        Case{"grace_flag_twice", [](Document& d) { mut(d, "e11").flags = {"grace", "grace"}; },
             "event e11 has an unknown or duplicate notation flag"},
        Case{"unknown_flag", [](Document& d) { mut(d, "e11").flags = {"hidden", "accent"}; },
             "event e11 has an unknown or duplicate notation flag"},
        Case{"every_flag_once", [](Document& d) { mut(d, "e11").flags = {"hidden", "cue_size", "authored_exception"}; },
             ""},
        Case{"dead_note_head_is_x", [](Document& d) { d.guitar_techniques = {technique("gt", "dead_note", "e11")}; },
             ""},
        Case{"unknown_explicit_head", [](Document& d) { d.event_zudadava["e11"].notehead = "blob"; },
             "event e11 has an unknown notehead shape blob"},
        Case{"zero_duration", [](Document& d) { mut(d, "e12").duration = Rational{0, 1}; },
             "event e12 needs a positive notated duration"},
        Case{"flag_without_record", [](Document& d) { mut(d, "e12").flags = {"grace"}; },
             "event e12 grace flag and timing record disagree"},
        Case{"record_without_flag",
             [](Document& d) { d.event_zudadava["e12"].grace.emplace().anchor_event_id = "e13"; },
             "event e12 grace flag and timing record disagree"},
        // pairing with the principal
        Case{"grace_passes", [](Document& d) { add_grace(d, "g1", "e11", 1); }, ""},
        Case{"missing_principal", [](Document& d) { add_grace(d, "g1", "gone", 1); },
             "grace g1 has a missing principal anchor"},
        Case{"other_voice",
             [](Document& d) {
               add_grace(d, "g1", "e11", 1);
               mut(d, "g1").voice_id = "v2";
             },
             kSubColumn},
        Case{"other_measure",
             [](Document& d) {
               add_grace(d, "g1", "e11", 1);
               mut(d, "g1").measure_id = "m2";
             },
             kSubColumn},
        Case{"other_offset",
             [](Document& d) {
               add_grace(d, "g1", "e11", 1);
               mut(d, "g1").offset = Rational{1, 8};
             },
             kSubColumn},
        Case{"principal_is_rest",
             [](Document& d) {
               add_grace(d, "g1", "e11", 1);
               mut(d, "e11").kind = "rest";
             },
             kSubColumn},
        Case{"principal_is_grace",
             [](Document& d) {
               add_grace(d, "g0", "e11", 1);
               add_grace(d, "g1", "g0", 1);
             },
             kSubColumn},
        Case{"unpitched_without_display",
             [](Document& d) {
               add_grace(d, "g1", "e11", 1);
               mut(d, "g1").pitches.clear();
             },
             kSubColumn},
        Case{"unpitched_with_display",
             [](Document& d) {
               add_grace(d, "g1", "e11", 1);
               mut(d, "g1").pitches.clear();
               d.event_zudadava["g1"].unpitched_display = zudadava::UnpitchedDisplay{"E", 4};
             },
             ""},
        Case{"bad_step",
             [](Document& d) {
               add_grace(d, "g1", "e11", 1);
               mut(d, "g1").pitches = {P("D", 5), P("H", 5)};
             },
             "invalid grace pitch: UnsupportedTuning"},
        Case{"bad_alteration",
             [](Document& d) {
               add_grace(d, "g1", "e11", 1);
               mut(d, "g1").pitches[0].alter = Rational{1, 0};
             },
             "invalid grace pitch alteration in g1"},
        // ties
        Case{"after_grace_at_tie_start",
             [](Document& d) {
               add_grace(d, "g1", "e11", 1).after = true;
               d.ties = {model::Tie{"t1", "e11", "e12"}};
             },
             "attach after-grace to the end of a tied chain, not its start"},
        Case{"after_grace_at_tie_end",
             [](Document& d) {
               add_grace(d, "g1", "e11", 1).after = true;
               d.ties = {model::Tie{"t1", "e10", "e11"}};
             },
             ""},
        Case{"before_grace_at_continuation",
             [](Document& d) {
               add_grace(d, "g1", "e11", 1);
               d.ties = {model::Tie{"t1", "e10", "e11"}};
             },
             "attach grace to the start of a tied chain, not a continuation"},
        Case{"before_grace_where_listed_pitches_do_not_cover_the_note",
             [](Document& d) {
               add_grace(d, "g1", "e11", 1);
               d.ties = {model::Tie{"t1", "e10", "e11"}};
               d.tie_pitches["t1"] = {P("C", 5)};  // e11 sounds D5: its attack is heard
             },
             ""},
        Case{"before_grace_at_enharmonic_continuation",
             [](Document& d) {
               add_grace(d, "g1", "e11", 1);
               d.ties = {model::Tie{"t1", "e10", "e11"}};
               d.tie_pitches["t1"] = {P("C", 5, 2)};  // C double sharp sounds as D
             },
             "attach grace to the start of a tied chain, not a continuation"},
        Case{"grace_tied",
             [](Document& d) {
               add_grace(d, "g1", "e11", 1);
               d.ties = {model::Tie{"t1", "g1", "e12"}};
             },
             "grace ties are not metrical sustain relations"},
        // orders and timing settings
        Case{"before_and_after_share_order",
             [](Document& d) {
               add_grace(d, "g1", "e11", 1);
               add_grace(d, "g2", "e11", 1).after = true;
             },
             "duplicate grace order at e11"},
        Case{"steal_previous_100", [](Document& d) { add_grace(d, "g1", "e11", 1).steal_time_previous = Rational{100, 1}; },
             ""},
        Case{"steal_previous_over_100",
             [](Document& d) { add_grace(d, "g1", "e11", 1).steal_time_previous = Rational{201, 2}; },
             "grace steal-time percentage must be in 0..100"},
        Case{"steal_following_negative",
             [](Document& d) { add_grace(d, "g1", "e11", 1).steal_time_following = Rational{-1, 1}; },
             "grace steal-time percentage must be in 0..100"},
        Case{"make_time_zero", [](Document& d) { add_grace(d, "g1", "e11", 1).make_time = Rational{0, 1}; },
             "grace make-time must be positive"},
        // groups
        Case{"default_shares_add_to_25",
             [](Document& d) {
               add_grace(d, "g1", "e11", 1, {1, 16});
               add_grace(d, "g2", "e11", 2, {1, 8});
             },
             ""},
        Case{"following_shares_over_100",
             [](Document& d) {
               add_grace(d, "g1", "e11", 1).steal_time_following = Rational{60, 1};
               add_grace(d, "g2", "e11", 2).steal_time_following = Rational{60, 1};
             },
             "grace group at e11 steals more than its donor duration"},
        Case{"before_and_after_groups_counted_apart",
             [](Document& d) {
               add_grace(d, "g1", "e11", 1).steal_time_following = Rational{60, 1};
               auto& after = add_grace(d, "g2", "e11", 2);
               after.after = true;
               after.steal_time_following = Rational{60, 1};
             },
             ""},
        Case{"no_preceding_note",
             [](Document& d) { add_grace(d, "g1", "e10", 1).steal_time_previous = Rational{50, 1}; },
             "grace group at e10 has no preceding duration to steal"},
        Case{"after_group_needs_no_preceding_note",
             [](Document& d) {
               auto& g = add_grace(d, "g1", "e10", 1);
               g.steal_time_previous = Rational{50, 1};
               g.after = true;
             },
             ""},
        Case{"unreduced_principal_offset",
             [](Document& d) {
               mut(d, "e11").offset = Rational{2, 8};  // as stored, not reduced
               add_grace(d, "g1", "e11", 1).steal_time_previous = Rational{50, 1};
             },
             ""},
        Case{"previous_bar_is_donor",
             [](Document& d) { add_grace(d, "g1", "e20", 1).steal_time_previous = Rational{50, 1}; }, ""},
        Case{"principal_time_unknown",
             [](Document& d) {
               model::push(d.events, note("x1", "m9", Rational{0, 1}, {P("C", 5)}));
               add_grace(d, "g1", "x1", 1).steal_time_previous = Rational{50, 1};
             },
             "invalid grace principal time"},
        // table keys
        Case{"record_of_deleted_event", [](Document& d) { d.event_zudadava["gone"].ghost = true; },
             "zudadava has missing event gone"}),
    [](const auto& info) { return std::string(info.param.name); });

struct GraceCache : ::testing::Test {
  // Each test starts on a thread with an empty cache.
  template <class F>
  void on_fresh_thread(F&& body) {
    std::thread(std::forward<F>(body)).join();
  }
};

TEST_F(GraceCache, UnchangedAndClonedDocumentsAreHits) {
  on_fresh_thread([] {
    Document d = score();
    add_grace(d, "g1", "e11", 1);
    ASSERT_TRUE(zudadava::validate_graces(d));
    EXPECT_EQ(zudadava::graces_delta_hits(), 0u);
    ASSERT_TRUE(zudadava::validate_graces(d));
    EXPECT_EQ(zudadava::graces_delta_hits(), 1u);
    const Document clone = d;
    ASSERT_TRUE(zudadava::validate_graces(clone));
    EXPECT_EQ(zudadava::graces_delta_hits(), 2u);
  });
}

TEST_F(GraceCache, PitchEditOfAnUnrelatedNoteIsAHit) {
  on_fresh_thread([] {
    Document d = score();
    add_grace(d, "g1", "e11", 1);
    ASSERT_TRUE(zudadava::validate_graces(d));
    Document edited = d;
    mut(edited, "e13").pitches = {P("G", 5)};
    mut(edited, "e13").kind = "rest";
    ASSERT_TRUE(zudadava::validate_graces(edited));
    EXPECT_EQ(zudadava::graces_delta_hits(), 1u);
  });
}

TEST_F(GraceCache, ChangesThatMatterRunTheFullCheck) {
  on_fresh_thread([] {
    Document d = score();
    add_grace(d, "g1", "e11", 1);
    ASSERT_TRUE(zudadava::validate_graces(d));

    Document principal_changed = d;  // timing fields equal, but a grace hangs on it
    mut(principal_changed, "e11").kind = "rest";
    EXPECT_EQ(zudadava::validate_graces(principal_changed).error(), kSubColumn);

    Document duration_changed = d;  // no grace nearby, but a timing field changed
    mut(duration_changed, "e13").duration = Rational{0, 1};
    EXPECT_EQ(zudadava::validate_graces(duration_changed).error(), "event e13 needs a positive notated duration");

    Document table_changed = d;
    table_changed.event_zudadava["gone"].ghost = true;
    EXPECT_EQ(zudadava::validate_graces(table_changed).error(), "zudadava has missing event gone");

    Document event_added = d;
    model::push(event_added.events, note("e14", "m1", Rational{1, 1}, {P("C", 5)}));
    event_added.events.write().back().write().duration = Rational{0, 1};
    EXPECT_FALSE(zudadava::validate_graces(event_added));

    EXPECT_EQ(zudadava::graces_delta_hits(), 0u);
    EXPECT_TRUE(zudadava::validate_graces(d));  // still the accepted state
    EXPECT_EQ(zudadava::graces_delta_hits(), 1u);
  });
}

TEST_F(GraceCache, FailuresAreNotRememberedAndThreadsKeepTheirOwnCache) {
  Document bad = score();
  bad.event_zudadava["gone"].ghost = true;
  Document good = score();
  on_fresh_thread([&] {
    EXPECT_FALSE(zudadava::validate_graces(bad));
    EXPECT_FALSE(zudadava::validate_graces(bad));
    ASSERT_TRUE(zudadava::validate_graces(good));
    ASSERT_TRUE(zudadava::validate_graces(good));
    EXPECT_EQ(zudadava::graces_delta_hits(), 1u);
  });
  on_fresh_thread([&] {
    ASSERT_TRUE(zudadava::validate_graces(good));
    EXPECT_EQ(zudadava::graces_delta_hits(), 0u);
  });
}

}  // namespace
