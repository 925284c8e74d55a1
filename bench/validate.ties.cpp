// The tie stage on the synthetic score: every voice's notes tied in pairs,
// a slur over every bar. Full check, snapshot hit, and the delta path after a
// one-event edit (each delta iteration is two runs: there and back).
#include <benchmark/benchmark.h>

#include "persist/ties.h"
#include "persist/ties_delta.h"
#include "synthetic_score.h"

namespace {

model::Document tied_score() {
  model::Document d = bench::score_with_bars(bench::kScoreBars);
  for (int s = 0; s < bench::kScoreStaves; ++s) bench::add_staff(d, s, fmt::format("a{}", s / 2));
  std::vector<model::SharedEvent> events =
      bench::evenly_spaced_events(bench::kScoreStaves, bench::kScoreBars, [](model::Event& e, int s, int, int) {
        e.pitches = {pitch::Pitch{std::string(1, static_cast<char>('A' + s % 7)), 4, {0, 1}}};
      });
  std::string first_of_bar;
  for (std::size_t i = 0; i + 1 < events.size(); ++i) {
    const model::Event& e = *events[i];
    const model::Event& next = *events[i + 1];
    if (e.offset.n == 0) first_of_bar = e.id;
    if (e.voice_id != next.voice_id || e.measure_id != next.measure_id) {
      d.slurs.push_back({"sl" + e.id, first_of_bar, e.id});
      continue;
    }
    if (i % 2 == 0) d.ties.push_back({"t" + e.id, e.id, next.id});
  }
  model::extend(d.events, std::move(events));
  return d;
}

void report(const model::Document& before, const model::Document& after, std::vector<std::string> touched) {
  persist::ties_delta_slot() = persist::TiesDelta{before.events.weak(), after.events.weak(), std::move(touched)};
}

void BM_TiesFull(benchmark::State& state) {
  const model::Document d = tied_score();
  for (auto _ : state) benchmark::DoNotOptimize(persist::validate_ties_uncached(d));
  state.counters["ties"] = static_cast<double>(d.ties.size());
}
BENCHMARK(BM_TiesFull)->Unit(benchmark::kMillisecond);

void BM_TiesSnapshotHit(benchmark::State& state) {
  const model::Document d = tied_score();
  persist::ties_delta_slot().reset();
  if (!persist::validate_ties(d)) state.SkipWithError("the score must pass");
  for (auto _ : state) benchmark::DoNotOptimize(persist::validate_ties(d));
}
BENCHMARK(BM_TiesSnapshotHit)->Unit(benchmark::kMillisecond);

// As above with notation records on every tenth event (ghost heads): the tie
// end displays are compared through that table.
void BM_TiesSnapshotHitWithNotation(benchmark::State& state) {
  model::Document d = tied_score();
  for (std::size_t i = 0; i < d.events->size(); i += 10) d.event_zudadava[(*d.events)[i]->id].ghost = true;
  persist::ties_delta_slot().reset();
  if (!persist::validate_ties(d)) state.SkipWithError("the score must pass");
  for (auto _ : state) benchmark::DoNotOptimize(persist::validate_ties(d));
}
BENCHMARK(BM_TiesSnapshotHitWithNotation)->Unit(benchmark::kMillisecond);

// Two documents a one-note edit apart, checked in turn: each run takes the
// delta from the other's table.
void BM_TiesDelta(benchmark::State& state) {
  const model::Document a = tied_score();
  model::Document b = a;
  const std::string id = (*a.events)[a.events->size() / 2]->id;
  b.event_mut(id)->provenance.detail = "edited";
  persist::ties_delta_slot().reset();
  if (!persist::validate_ties(a)) state.SkipWithError("the score must pass");
  report(a, b, {id});  // the first run builds the snapshot's anchor index
  benchmark::DoNotOptimize(persist::validate_ties(b));
  report(b, a, {id});
  benchmark::DoNotOptimize(persist::validate_ties(a));
  for (auto _ : state) {
    report(a, b, {id});
    benchmark::DoNotOptimize(persist::validate_ties(b));
    report(b, a, {id});
    benchmark::DoNotOptimize(persist::validate_ties(a));
  }
  state.counters["delta_runs"] = static_cast<double>(persist::ties_delta_hits());
}
BENCHMARK(BM_TiesDelta)->Unit(benchmark::kMillisecond);

// As above, but the edit also adds an event at the front, so every other
// event moves by one position in each run.
void BM_TiesDeltaShifted(benchmark::State& state) {
  const model::Document a = tied_score();
  model::Document b = a;
  const std::string id = (*a.events)[a.events->size() / 2]->id;
  b.event_mut(id)->provenance.detail = "edited";
  model::Event front = *(*a.events)[0];
  front.id = "front";
  front.kind = "rest";
  front.pitches.clear();
  if (!model::insert(b.events, 0, std::move(front))) state.SkipWithError("insert failed");
  persist::ties_delta_slot().reset();
  if (!persist::validate_ties(a)) state.SkipWithError("the score must pass");
  report(a, b, {"front", id});
  benchmark::DoNotOptimize(persist::validate_ties(b));
  report(b, a, {"front", id});
  benchmark::DoNotOptimize(persist::validate_ties(a));
  for (auto _ : state) {
    report(a, b, {"front", id});
    benchmark::DoNotOptimize(persist::validate_ties(b));
    report(b, a, {"front", id});
    benchmark::DoNotOptimize(persist::validate_ties(a));
  }
  state.counters["delta_runs"] = static_cast<double>(persist::ties_delta_hits());
}
BENCHMARK(BM_TiesDeltaShifted)->Unit(benchmark::kMillisecond);

// The first delta run after a full check: the snapshot's anchor index is built.
void BM_TiesDeltaFirstRun(benchmark::State& state) {
  const model::Document a = tied_score();
  model::Document b = a;
  const std::string id = (*a.events)[a.events->size() / 2]->id;
  b.event_mut(id)->provenance.detail = "edited";
  for (auto _ : state) {
    state.PauseTiming();
    persist::ties_delta_slot().reset();
    model::Document fresh = a;
    fresh.ties.push_back({"extra", (*a.events)[0]->id, (*a.events)[1]->id});
    benchmark::DoNotOptimize(persist::validate_ties(fresh));  // takes the snapshot away from a
    benchmark::DoNotOptimize(persist::validate_ties(a));
    report(a, b, {id});
    state.ResumeTiming();
    benchmark::DoNotOptimize(persist::validate_ties(b));
  }
}
BENCHMARK(BM_TiesDeltaFirstRun)->Unit(benchmark::kMillisecond);

}  // namespace
