// Undo and redo of the newest edit on the synthetic orchestral score (about
// 200,000 events) and on a 10,000-event one, beside a naive undo in the same
// run: one zlib stream of the whole previous state, inflated and read with
// the typed reader.

#include <benchmark/benchmark.h>
#include <zlib.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "command/undo_redo.h"
#include "history/budget.h"
#include "history/capture_shared.h"
#include "history/traversal_memo.h"
#include "model/document_json.h"
#include "orchestral_score.h"
#include "persist/persisted_document.h"
#include "records/api.h"

namespace {

// The score before and after one committed note edit, as the commit leaves
// it: the undo entry holding the state before and the group with both.
struct Edited {
  model::Document before;  // the score before the edit
  model::Document after;   // after it, with its history
  // As the commit leaves the thread: both states remembered.
  void remember() const {
    const auto& group = after.history.applied_groups.back();
    history::remember_state(group.before, before);
    history::remember_state(group.after, after);
  }
};

const Edited& edited(int bars) {
  static std::map<int, Edited> made;
  auto it = made.find(bars);
  if (it != made.end()) return it->second;
  model::Document live = bars == bench::kScoreBars ? bench::score() : bench::orchestral_score(bars);
  live.revision = 1;
  auto before = history::capture_live_shared(live);
  if (!before) std::abort();
  model::Document next = live;
  next.event_mut(fmt::format("e20_{}_3", bars / 2))->pitches[0].octave = 2;
  next.revision = 2;
  auto after = history::capture_live_shared(next);
  if (!after) std::abort();
  next.undo_stack.push_back({"c1", *before});
  if (!history::record_group(next, "c1", *before, *after)) std::abort();
  return made.emplace(bars, Edited{std::move(live), std::move(next)}).first->second;
}

// Warm: on the thread that committed the edit. Cold: the thread's memo of
// remembered states is empty, so the snapshot is inflated, parsed and
// validated.
void undo_then(benchmark::State& state, bool redo, bool cold = false) {
  const Edited& made = edited(static_cast<int>(state.range(0)));
  const model::Document& start = made.after;
  for (auto _ : state) {
    state.PauseTiming();
    model::Document d = start;
    if (cold) history::forget_states();
    else made.remember();
    if (redo && !command::undo_redo_live(d, "undo")) state.SkipWithError("undo refused");
    if (cold) history::forget_states();
    state.ResumeTiming();
    auto outcome = command::undo_redo_live(d, redo ? "redo" : "undo");
    if (!outcome) state.SkipWithError(outcome.error().message.c_str());
    benchmark::DoNotOptimize(d.revision);
    state.PauseTiming();
    // The music really is the state on the far side of the step.
    if (!(d.events == (redo ? made.after : made.before).events)) state.SkipWithError("wrong music restored");
    { model::Document dropped = std::move(d); }
    state.ResumeTiming();
  }
  state.counters["events"] = static_cast<double>(start.events->size());
}

void BM_UndoNewestEdit(benchmark::State& state) { undo_then(state, false); }
BENCHMARK(BM_UndoNewestEdit)->Arg(bench::kScoreBars)->Arg(20)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_RedoNewestEdit(benchmark::State& state) { undo_then(state, true); }
BENCHMARK(BM_RedoNewestEdit)->Arg(bench::kScoreBars)->Arg(20)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_UndoNewestEditCold(benchmark::State& state) { undo_then(state, false, true); }
BENCHMARK(BM_UndoNewestEditCold)->Arg(bench::kScoreBars)->Arg(20)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_RedoNewestEditCold(benchmark::State& state) { undo_then(state, true, true); }
BENCHMARK(BM_RedoNewestEditCold)->Arg(bench::kScoreBars)->Arg(20)->Unit(benchmark::kMillisecond)->UseRealTime();

// The naive undo: the whole previous state as one zlib stream, inflated and
// read back into a document.
void BM_NaiveUndoOneZlibStream(benchmark::State& state) {
  const model::Document& previous = edited(static_cast<int>(state.range(0))).before;
  const std::string text = records::to_json(previous);
  uLongf bound = compressBound(text.size());
  std::vector<Bytef> stream(bound);
  if (compress2(stream.data(), &bound, reinterpret_cast<const Bytef*>(text.data()), text.size(), 6) != Z_OK)
    std::abort();
  stream.resize(bound);
  for (auto _ : state) {
    std::string out(text.size(), '\0');
    uLongf length = out.size();
    if (uncompress(reinterpret_cast<Bytef*>(out.data()), &length, stream.data(), stream.size()) != Z_OK)
      state.SkipWithError("inflate failed");
    auto document = persist::decode_persisted_document(out, "naive undo");
    if (!document) state.SkipWithError(document.error().c_str());
    benchmark::DoNotOptimize(document);
    state.PauseTiming();
    { auto dropped = std::move(document); }
    state.ResumeTiming();
  }
  state.counters["raw_bytes"] = static_cast<double>(text.size());
}
BENCHMARK(BM_NaiveUndoOneZlibStream)->Arg(bench::kScoreBars)->Arg(20)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
