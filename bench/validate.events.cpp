// The events stage on the synthetic orchestral score (40 staves, 400 bars,
// about 200,000 events) after a one-note pitch edit: with this thread's cache
// holding the table before the edit (the window comparison), and with the
// cache emptied first (the walk over every event); and one note deleted and
// put back, which the window serves by checking the note's bar and voice.

#include <benchmark/benchmark.h>
#include <fmt/format.h>

#include <cstdlib>
#include <utility>

#include "persist/events_checked.h"
#include "persist/events_stage.h"
#include "orchestral_score.h"
#include "synthetic_score.h"

namespace {


// The score and the same score with one note in the middle raised an octave.
const std::pair<model::Document, model::Document>& score_and_edit() {
  static const auto both = [] {
    model::Document before = bench::orchestral_score();
    model::Document after = before;
    auto& entries = model::entries_mut(after.events);
    model::Event& e = entries[entries.size() / 2].write();
    if (e.pitches.empty()) e.pitches.push_back(pitch::Pitch{"C", 4, {0, 1}});
    e.pitches[0].octave += 1;
    return std::pair{std::move(before), std::move(after)};
  }();
  return both;
}

void run_stage(const model::Document& d) {
  auto stage = persist::events_stage_begin(d);
  if (!stage || !persist::events_stage_finish(d, *stage)) std::abort();
  benchmark::DoNotOptimize(stage);
}

// Each run checks the edit against the table checked just before: back and forth.
void BM_EventsStagePitchEditWarm(benchmark::State& state) {
  const auto& [before, after] = score_and_edit();
  persist::events_checked_slot().reset();
  run_stage(before);
  bool forward = true;
  for (auto _ : state) {
    run_stage(forward ? after : before);
    forward = !forward;
  }
  state.counters["events"] = static_cast<double>(after.events->size());
}
BENCHMARK(BM_EventsStagePitchEditWarm)->Unit(benchmark::kMicrosecond);

// The score without the note in the middle.
const model::Document& score_without_one() {
  static const model::Document less = [] {
    model::Document d = score_and_edit().first;
    auto& entries = model::entries_mut(d.events);
    entries.erase(entries.begin() + static_cast<std::ptrdiff_t>(entries.size() / 2));
    return d;
  }();
  return less;
}

void BM_EventsStageDeleteRestoreWarm(benchmark::State& state) {
  const model::Document& whole = score_and_edit().first;
  const model::Document& less = score_without_one();
  persist::events_checked_slot().reset();
  run_stage(whole);
  bool forward = true;
  for (auto _ : state) {
    run_stage(forward ? less : whole);
    forward = !forward;
  }
  state.counters["window_hits"] = static_cast<double>(persist::events_window_hits());
}
BENCHMARK(BM_EventsStageDeleteRestoreWarm)->Unit(benchmark::kMicrosecond);

void BM_EventsStagePitchEditFullPath(benchmark::State& state) {
  const auto& [before, after] = score_and_edit();
  for (auto _ : state) {
    state.PauseTiming();
    persist::events_checked_slot().reset();
    state.ResumeTiming();
    run_stage(after);
  }
  state.counters["events"] = static_cast<double>(after.events->size());
}
BENCHMARK(BM_EventsStagePitchEditFullPath)->Unit(benchmark::kMillisecond);

}  // namespace
