// The candidate check after a small edit of the synthetic 200,000-event score
// (40 staves, 400 bars): each iteration changes one note's pitch in a copy of
// the score, as a command does, and checks the copy. Also the issue report of
// a clean score, which walks every table once.

#include <benchmark/benchmark.h>
#include <fmt/format.h>

#include "persist/validate.h"
#include "gate_score.h"
#include "synthetic_score.h"

namespace {

using rational::Rational;
using bench::contract;



void BM_CandidateAfterPitchEdit(benchmark::State& state) {
  const model::Document base = bench::gate_score();
  if (auto r = persist::validate_candidate_cached(base, contract()); !r) state.SkipWithError(r.error().c_str());
  int octave = 0;
  for (auto _ : state) {
    state.PauseTiming();
    model::Document candidate = base;
    candidate.event_mut("e20_200_3")->pitches[0].octave = 3 + (++octave % 3);
    state.ResumeTiming();
    auto r = persist::validate_candidate_cached(candidate, contract());
    if (!r) state.SkipWithError(r.error().c_str());
    state.PauseTiming();
    { model::Document dropped = std::move(candidate); }
    state.ResumeTiming();
  }
}
BENCHMARK(BM_CandidateAfterPitchEdit)->Unit(benchmark::kMillisecond);

void BM_IssueReport(benchmark::State& state) {
  const model::Document d = bench::gate_score();
  for (auto _ : state) benchmark::DoNotOptimize(persist::validate_candidate_all(d, contract()));
}
BENCHMARK(BM_IssueReport)->Unit(benchmark::kMillisecond);

}  // namespace
