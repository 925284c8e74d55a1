// The clean twin and the drop-off on the synthetic score: what the thread
// that remembers a candidate, compares a commit with the twin or hands a
// document over pays. Freeing happens on the engrave-drop thread and is not
// measured here.
#include <benchmark/benchmark.h>

#include <memory>

#include "engraving/drop.h"
#include "model/document.h"
#include "persist/clean_twin.h"
#include "schema/contract.h"
#include "synthetic_score.h"

namespace {

model::Document twin_score() {
  model::Document d = bench::score_with_bars(bench::kScoreBars);
  for (int s = 0; s < bench::kScoreStaves; ++s) bench::add_staff(d, s, "a0");
  d.events = model::EventsTable(
      bench::evenly_spaced_events(bench::kScoreStaves, bench::kScoreBars, [](model::Event&, int, int, int) {}));
  d.revision = 7;
  d.undo_stack.resize(200);
  return d;
}

const schema::ContractSchema& bench_schema() {
  static const schema::ContractSchema schema(json::Value(json::Object{{"type", json::Value("object")}}));
  return schema;
}

// Each round replaces the twin of the round before, which goes to the drop thread.
void BM_RememberCleanCandidate(benchmark::State& state) {
  model::Document candidate = twin_score();
  for (auto _ : state) persist::remember_clean_candidate(candidate, bench_schema());
  persist::forget_clean_candidate();
}
BENCHMARK(BM_RememberCleanCandidate)->Unit(benchmark::kMicrosecond);

// A committed document that shares the candidate's tables, as a commit's does.
void BM_CleanTwinMatches(benchmark::State& state) {
  model::Document candidate = twin_score();
  persist::remember_clean_candidate(candidate, bench_schema());
  const auto twin = persist::take_clean_candidate();
  model::Document committed = candidate;
  committed.revision += 1;
  for (auto _ : state) benchmark::DoNotOptimize(persist::clean_twin_matches(*twin, committed, bench_schema()));
}
BENCHMARK(BM_CleanTwinMatches)->Unit(benchmark::kMicrosecond);

// One hand-over: boxing a shared document and queueing it.
void BM_DropOffHandOver(benchmark::State& state) {
  auto document = std::make_shared<const model::Document>(twin_score());
  for (auto _ : state) engraving::drop_off(document);
}
BENCHMARK(BM_DropOffHandOver);

}  // namespace
