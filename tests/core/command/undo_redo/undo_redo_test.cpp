// Undo and redo through the dispatch road over set_pitch edits: content
// round trips, the redo stack after a new edit, the undo window and its
// marks, carets from the trails, refusals that leave the score alone,
// previews, the revision limit, and expired retries.

#include <gtest/gtest.h>

#include <string>

#include "command/dispatch_road.h"
#include "command/edit_echo.h"
#include "command/receipts.h"
#include "command/undo_redo.h"
#include "core/command/set_pitch/fixture.h"
#include "core/history/budget/budget_fixture.h"
#include "core/persist/gate/gate_fixture.h"
#include "history/capture_shared.h"
#include "history/traversal_memo.h"
#include "json/writer.h"
#include "schema/canonical.h"

namespace {

using pitch_rows_fixture::set_pitch_command;

std::string member_text(const json::Value& r, std::string_view key) {
  const json::Value* m = r.get(key);
  return m && m->is_string() ? m->as_string() : "";
}

std::string first_error(const json::Value& r, std::string_view key) {
  const json::Value* errors = r.get("errors");
  if (!errors || !errors->is_array() || errors->as_array().empty()) return "";
  return member_text(errors->as_array().front(), key);
}

json::Value typed(std::string_view type) { return json::Value(json::Object{{"type", json::Value(type)}}); }

model::Caret caret_at(std::string voice, std::string measure, int beat) {
  model::Caret c;
  c.voice_id = std::move(voice);
  c.measure_id = std::move(measure);
  c.offset = *rational::Rational::make(beat, 4);
  return c;
}

class UndoRedo : public testing::Test {
 protected:
  json::Value dispatch(const json::Value& env) { return command::dispatch_json(live, env, gate_fixture::contract()); }
  json::Value run(std::string_view id, const json::Value& cmd, std::string_view mode = "apply") {
    return dispatch(command::envelope(id, live.document_id, live.revision, mode, cmd));
  }
  json::Value edit(std::string_view id, std::string_view pitch_id, std::string_view step, int octave) {
    json::Value r = run(id, set_pitch_command(pitch_id, step, octave));
    EXPECT_EQ(member_text(r, "status"), "applied") << json::to_compact(r);
    return r;
  }
  std::string digest() {
    auto d = command::content_digest(live);
    EXPECT_TRUE(d.has_value());
    return d ? *d : "";
  }

  model::Document live = gate_fixture::clean_score();
};

TEST_F(UndoRedo, RoundTripsRestoreEachStateWhileTheRevisionAdvances) {
  const std::string d0 = digest();
  edit("c1", "e10_p0", "D", 5);
  const std::string d1 = digest();
  edit("c2", "e12_p0", "A", 4);
  const std::string d2 = digest();
  ASSERT_NE(d0, d1);
  ASSERT_NE(d1, d2);
  ASSERT_EQ(live.undo_stack.size(), 2u);
  ASSERT_EQ(live.history.applied_groups.size(), 2u);

  struct Step {
    const char* id;
    const char* type;
    const std::string& digest;
  } steps[] = {{"u1", "undo", d1}, {"u2", "undo", d0}, {"r1", "redo", d1}, {"u3", "undo", d0},
               {"r2", "redo", d1}, {"r3", "redo", d2}};
  for (const Step& s : steps) {
    SCOPED_TRACE(s.id);
    const std::uint64_t revision = live.revision;
    const json::Value r = run(s.id, typed(s.type));
    ASSERT_EQ(member_text(r, "status"), "applied") << json::to_compact(r);
    EXPECT_EQ(live.revision, revision + 1);
    EXPECT_EQ(r.get("current_revision")->as_unsigned(), revision + 1);
    EXPECT_EQ(json::to_compact(*r.get("affected_ids")), "[\"" + live.document_id + "\"]");
    EXPECT_EQ(digest(), s.digest);
    EXPECT_TRUE(live.receipts.contains(s.id));
    EXPECT_EQ(r.get("history_window"), nullptr);
  }
  EXPECT_EQ(live.undo_stack.size(), 2u);
  EXPECT_TRUE(live.redo_stack.empty());
  const json::Value none = run("r4", typed("redo"));
  EXPECT_EQ(first_error(none, "code"), "missing_target");
  EXPECT_EQ(first_error(none, "message"), "nothing to redo");
}

// Undo and redo of fresh edits restore the states the commit remembered;
// those must be exactly what the payloads decode to.
TEST_F(UndoRedo, RememberedStatesEqualTheDecodedPayloads) {
  live.caret = caret_at("v_rh", "m2", 1);
  edit("c1", "e10_p0", "D", 5);
  const auto& group = live.history.applied_groups.back();
  for (const history::Snapshot* s : std::vector<const history::Snapshot*>{&live.undo_stack.back().snapshot, &group.before, &group.after}) {
    auto kept = history::recalled_state(*s);
    ASSERT_NE(kept, nullptr);
    auto decoded = history::Snapshot::restore_for(*s, live.document_id);
    ASSERT_TRUE(decoded) << decoded.error();
    EXPECT_TRUE(*kept == *decoded) << s->revision;
  }
  // Without the memo the same steps give the same documents.
  const std::string d1 = digest();
  ASSERT_EQ(member_text(run("u1", typed("undo")), "status"), "applied");
  const model::Document via_memo = live;
  ASSERT_EQ(member_text(run("r1", typed("redo")), "status"), "applied");
  history::forget_states();
  ASSERT_EQ(member_text(run("u2", typed("undo")), "status"), "applied");
  EXPECT_EQ(live.events, via_memo.events);
  EXPECT_EQ(live.caret, via_memo.caret);
  ASSERT_EQ(member_text(run("r2", typed("redo")), "status"), "applied");
  EXPECT_EQ(digest(), d1);
}

TEST_F(UndoRedo, ANewEditEmptiesTheRedoStack) {
  edit("c1", "e10_p0", "D", 5);
  ASSERT_EQ(member_text(run("u1", typed("undo")), "status"), "applied");
  ASSERT_EQ(live.redo_stack.size(), 1u);
  edit("c2", "e12_p0", "A", 4);
  EXPECT_TRUE(live.redo_stack.empty());
  EXPECT_EQ(first_error(run("r1", typed("redo")), "message"), "nothing to redo");
  // The undo stack holds the edit before the undo, the undo's own step
  // having been consumed, and the new edit.
  ASSERT_EQ(member_text(run("u2", typed("undo")), "status"), "applied");
  const json::Value last = run("u3", typed("undo"));
  EXPECT_EQ(first_error(last, "message"), "nothing to undo") << json::to_compact(last);
}

TEST_F(UndoRedo, AnUndoIntoEvictedHistoryIsExplained) {
  edit("c1", "e10_p0", "D", 5);
  // A synthetic stack of 1001 entries sharing one snapshot: the cap drops one.
  std::vector<model::HistoryEntry> stack(1001, live.undo_stack.back());
  const command::UndoWindowTrim trim = command::bound_undo_history(stack);
  EXPECT_EQ(trim.evicted, 1u);
  EXPECT_EQ(trim.retained, 1000u);
  EXPECT_EQ(trim.evicted_bytes, 0u);  // the dropped entry shared everything
  auto report = command::record_window_eviction(live, trim, "undo");
  ASSERT_TRUE(report);
  EXPECT_EQ(json::to_compact(*report),
            fmt::format(R"({{"byte_budget":67108864,"cap":1000,"evicted":1,"evicted_bytes":0,"evicted_total":1,)"
                        R"("kind":"undo_window","retained":1000,"retained_bytes":{},"stack":"undo"}})",
                        trim.retained_bytes));
  EXPECT_FALSE(command::record_window_eviction(live, command::UndoWindowTrim{0, 0, 3, 0}, "undo"));

  ASSERT_EQ(member_text(run("u1", typed("undo")), "status"), "applied");
  const model::Document before = live;
  const json::Value refused = run("u2", typed("undo"));
  EXPECT_EQ(member_text(refused, "status"), "rejected");
  EXPECT_EQ(first_error(refused, "code"), "history_window_truncated");
  EXPECT_EQ(first_error(refused, "message"),
            "undo passes the retained window: the oldest snapshots are not kept (1 evicted, at most 1000 retained)");
  EXPECT_TRUE(live == before);
  // The redo stack has no such refusal.
  ASSERT_EQ(member_text(run("r1", typed("redo")), "status"), "applied");
  live.receipts.insert_or_assign("quillmark.redo.window", live.receipts.at("quillmark.undo.window"));
  EXPECT_EQ(first_error(run("r2", typed("redo")), "message"), "nothing to redo");
}

TEST_F(UndoRedo, OnlyAMarkWithAPositiveWholeCountCounts) {
  struct Case {
    const char* mark;
    const char* message;
  } cases[] = {
      {R"({"evicted":0})", "nothing to undo"},
      {R"({"evicted":-2})", "nothing to undo"},
      {R"({"evicted":1.5})", "nothing to undo"},
      {R"({"bytes_evicted":9})", "nothing to undo"},
      {R"({"evicted":3,"bytes_evicted":-1})",
       "undo passes the retained window: the oldest snapshots are not kept (3 evicted, at most 1000 retained)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mark);
    model::Document d = gate_fixture::clean_score();
    d.receipts.insert_or_assign("quillmark.undo.window",
                                model::Receipt::make("", model::ReceiptResult(gate_fixture::parse(c.mark))));
    EXPECT_EQ(command::undo_window_refusal(d).message, c.message);
  }
}

TEST_F(UndoRedo, TheThousandAndFirstRedoEntryIsReportedAndMarked) {
  edit("c1", "e10_p0", "D", 5);
  live.redo_stack.assign(1000, live.undo_stack.back());
  const json::Value r = run("u1", typed("undo"));
  ASSERT_EQ(member_text(r, "status"), "applied") << json::to_compact(r);
  const json::Value* window = r.get("history_window");
  ASSERT_NE(window, nullptr) << json::to_compact(r);
  EXPECT_EQ(member_text(*window, "stack"), "redo");
  EXPECT_EQ(window->get("evicted")->as_unsigned(), 1u);
  EXPECT_EQ(window->get("retained")->as_unsigned(), 1000u);
  EXPECT_EQ(live.redo_stack.size(), 1000u);
  EXPECT_EQ(live.receipts.at("quillmark.redo.window").result.member("evicted").as_unsigned(), 1u);
  EXPECT_EQ(command::window_watermark(live, "quillmark.redo.window")->first, 1u);
  // The stored receipt carries the report too.
  EXPECT_NE(live.receipts.at("u1").result.value().get("history_window"), nullptr);
}

TEST_F(UndoRedo, ByteTrimStopsAtTheFloor) {
  std::vector<model::HistoryEntry> stack;
  for (int k = 0; k < 60; ++k) stack.push_back({"c" + std::to_string(k), budget_fixture::sized(2 * budget_fixture::kMiB, k)});
  const command::UndoWindowTrim trim = command::bound_undo_history(stack);
  EXPECT_EQ(trim.evicted, 10u);
  EXPECT_EQ(trim.retained, 50u);
  ASSERT_EQ(stack.size(), 50u);
  EXPECT_EQ(stack.front().command_id, "c10");
  EXPECT_EQ(trim.evicted_bytes, 10 * (2 * budget_fixture::kMiB + 32));
  EXPECT_EQ(trim.retained_bytes, 50 * (2 * budget_fixture::kMiB + 32));
}

TEST_F(UndoRedo, CaretsComeBackFromTheTrails) {
  edit("c1", "e10_p0", "D", 5);
  const model::Caret before = caret_at("v_rh", "m1", 1), after = caret_at("v_rh", "m2", 2);
  const model::Caret stale = caret_at("v_gone", "m1", 3), elsewhere = caret_at("v_lh", "m3", 0);
  live.caret_trail = {{"c1", before, after}, {"c0", stale, stale}};
  live.caret = elsewhere;
  ASSERT_EQ(member_text(run("u1", typed("undo")), "status"), "applied");
  EXPECT_EQ(live.caret, before);
  EXPECT_EQ(live.caret_trail.size(), 2u);  // put back
  ASSERT_EQ(member_text(run("r1", typed("redo")), "status"), "applied");
  EXPECT_EQ(live.caret, after);

  // A recorded caret in a voice the music lacks: the live caret stays.
  live.caret_trail = {{"c1", stale, stale}};
  live.caret = elsewhere;
  ASSERT_EQ(member_text(run("u2", typed("undo")), "status"), "applied");
  EXPECT_EQ(live.caret, elsewhere);

  // The tuplet trail brings the pending tuplet back on undo, unchecked.
  ASSERT_EQ(member_text(run("r2", typed("redo")), "status"), "applied");
  model::pending::PendingTuplet tuplet{gate_fixture::parse(R"({"actual":3,"normal":2})")};
  live.tuplet_caret_trail = {{"c1", tuplet, stale, after}};
  ASSERT_EQ(member_text(run("u3", typed("undo")), "status"), "applied");
  EXPECT_EQ(live.pending_tuplet, tuplet);
  EXPECT_EQ(live.caret, stale);
  live.pending_tuplet.reset();
  ASSERT_EQ(member_text(run("r3", typed("redo")), "status"), "applied");
  EXPECT_EQ(live.caret, after);
  EXPECT_FALSE(live.pending_tuplet.has_value());
}

TEST_F(UndoRedo, RestoreMusicMovesAStrandedCaretToTheLastBar) {
  model::Document restored = gate_fixture::clean_score();
  restored.measures.pop_back();  // m3 goes
  std::swap(restored.measures[0].order, restored.measures[1].order);  // m1 is now last by order
  live.caret = caret_at("v_lh", "m3", 2);
  live.receipts.insert_or_assign("c9", model::Receipt::make("x", model::ReceiptResult()));
  live.saved_revision = 4;
  command::restore_music(live, restored);
  EXPECT_EQ(live.caret, caret_at("v_lh", "m1", 0));
  EXPECT_TRUE(live.receipts.contains("c9"));
  EXPECT_EQ(live.saved_revision, 4u);
  EXPECT_EQ(live.measures.size(), 2u);
}

TEST_F(UndoRedo, FailedStepsLeaveTheDocumentAsItWas) {
  edit("c1", "e10_p0", "D", 5);
  ASSERT_EQ(member_text(run("u1", typed("undo")), "status"), "applied");
  ASSERT_EQ(member_text(run("r1", typed("redo")), "status"), "applied");
  ASSERT_EQ(member_text(run("u2", typed("undo")), "status"), "applied");
  // Damage the top of each stack: a payload that no longer matches its
  // digest, and a redo entry of another score.
  live.undo_stack.push_back(live.redo_stack.back());
  live.undo_stack.back().snapshot.digest = std::string(64, '0');
  live.redo_stack.back().snapshot.document_id = "another-score";
  const model::Document before = live;
  const json::Value undo = run("u3", typed("undo"));
  EXPECT_EQ(member_text(undo, "status"), "rejected");
  EXPECT_EQ(first_error(undo, "code"), "invalid_history") << json::to_compact(undo);
  EXPECT_TRUE(live == before);
  const json::Value redo = run("r2", typed("redo"));
  EXPECT_EQ(first_error(redo, "code"), "invalid_history");
  EXPECT_EQ(first_error(redo, "message"), "history document identity differs from live score");
  EXPECT_TRUE(live == before);
  EXPECT_FALSE(live.receipts.contains("u3"));
}

TEST_F(UndoRedo, PreviewAnswersWithoutTouchingTheScore) {
  edit("c1", "e10_p0", "D", 5);
  const model::Document before = live;
  const json::Value r = run("u1", typed("undo"), "preview");
  EXPECT_EQ(member_text(r, "status"), "preview") << json::to_compact(r);
  EXPECT_EQ(r.get("current_revision")->as_unsigned(), before.revision);
  EXPECT_EQ(live.undo_stack, before.undo_stack);
  EXPECT_EQ(live.redo_stack, before.redo_stack);
  EXPECT_EQ(live.events, before.events);
  EXPECT_FALSE(live.receipts.contains("u1"));
}

TEST_F(UndoRedo, TheLastAdvancingRevision) {
  edit("c1", "e10_p0", "D", 5);
  live.revision = 9007199254740990;
  const json::Value r = run("u1", typed("undo"));
  ASSERT_EQ(member_text(r, "status"), "applied") << json::to_compact(r);
  EXPECT_EQ(live.revision, 9007199254740991u);
  for (const char* type : {"undo", "redo"}) {
    const json::Value refused = run(std::string("x_") + type, typed(type));
    EXPECT_EQ(first_error(refused, "code"), "numeric_overflow");
    EXPECT_EQ(first_error(refused, "message"), "revision overflow");
  }
}

TEST_F(UndoRedo, ExpiredRetriesAreRefusedFromTheTombstones) {
  const json::Value env = command::envelope("c7", live.document_id, live.revision, "apply", typed("undo"));
  live.history.tombstones.emplace("c7", schema::canonical_sha256(env));
  EXPECT_EQ(first_error(dispatch(env), "code"), "history_expired");
  live.history.tombstones["c7"] = std::string(64, 'f');
  const json::Value other = dispatch(env);
  EXPECT_EQ(first_error(other, "code"), "command_id_collision");
  EXPECT_EQ(first_error(other, "message"), "expired command id reused with a different payload");
}

TEST_F(UndoRedo, TheEditEchoIsTakenOnce) {
  command::EDIT_ECHO.reset();
  EXPECT_FALSE(command::take_edit_echo());
  edit("c1", "e10_p0", "D", 5);
  EXPECT_TRUE(command::take_edit_echo());
  EXPECT_FALSE(command::take_edit_echo());
}

}  // namespace
