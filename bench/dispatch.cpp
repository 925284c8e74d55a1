// set_pitch on the synthetic 200,000-event score: through the whole
// in-memory dispatch road (no store, no history), beside the bare handler on
// a copied document, and the road with the validation caches cleared before
// each command. The copy and the candidate check are also timed alone so the
// road's cost can be split.

#include <benchmark/benchmark.h>
#include <fmt/format.h>

#include "command/dispatch_road.h"
#include "command/set_pitch.h"
#include "json/reader.h"
#include "persist/thread_caches.h"
#include "persist/validate.h"
#include "schema/contract.h"
#include "synthetic_score.h"

namespace {

using rational::Rational;

model::Document score() {
  model::Document d = bench::score_with_bars(bench::kScoreBars);
  d.assignments.push_back(model::Assignment{"a0", model::Instrument{"instrument_x", "Part", "", {}}, std::nullopt});
  for (int s = 0; s < bench::kScoreStaves; ++s) bench::add_staff(d, s, "a0");
  model::extend(d.events,
                bench::evenly_spaced_events(bench::kScoreStaves, bench::kScoreBars, [](model::Event& e, int, int, int) {
                  e.pitches.push_back(pitch::Pitch{"C", 5, Rational{0, 1}});
                }));
  return d;
}

const schema::ContractSchema& contract() {
  static const schema::ContractSchema schema = *schema::ContractSchema::load();
  return schema;
}

// Alternates D5 and C5 so every command is a real edit.
json::Value edit(int n) {
  return *json::parse(fmt::format(
      R"({{"type":"set_pitch","pitch_id":"e20_200_3_p0","pitch":{{"step":"{}","octave":5,"alter":{{"n":0,"d":1}}}}}})",
      n % 2 ? "C" : "D"));
}

void road(benchmark::State& state, bool clear_caches) {
  model::Document live = score();
  const json::Value commands[2] = {edit(0), edit(1)};
  int n = 0;
  for (auto _ : state) {
    if (clear_caches) {
      state.PauseTiming();
      persist::clear_thread_caches();
      state.ResumeTiming();
    }
    const json::Value env =
        command::envelope(fmt::format("c{}", n), live.document_id, live.revision, "apply", commands[n % 2]);
    const json::Value r = command::dispatch_json(live, env, contract());
    const json::Value* status = r.get("status");
    if (!status || !status->is_string() || status->as_string() != "applied") {
      state.SkipWithError("the road did not apply the edit");
      break;
    }
    ++n;
  }
}

void BM_DispatchRoadWarm(benchmark::State& state) { road(state, false); }
void BM_DispatchRoadCachesCleared(benchmark::State& state) { road(state, true); }

void BM_BareHandlerOnCopy(benchmark::State& state) {
  const model::Document live = score();
  const json::Value commands[2] = {edit(0), edit(1)};
  int n = 0;
  for (auto _ : state) {
    model::Document copy = live;
    auto outcome = command::set_pitch(copy, commands[n++ % 2]);
    if (!std::holds_alternative<command::Applied>(outcome)) state.SkipWithError("set_pitch refused");
    benchmark::DoNotOptimize(outcome);
  }
}

void BM_CopyOnly(benchmark::State& state) {
  const model::Document live = score();
  for (auto _ : state) {
    model::Document copy = live;
    benchmark::DoNotOptimize(copy);
  }
}

void BM_WarmCandidateCheckOnly(benchmark::State& state) {
  model::Document base = score();
  if (auto r = persist::validate_candidate_cached(base, contract()); !r) state.SkipWithError(r.error().c_str());
  int n = 0;
  for (auto _ : state) {
    state.PauseTiming();
    model::Document candidate = base;
    (void)command::set_pitch(candidate, edit(n++));
    state.ResumeTiming();
    auto r = persist::validate_candidate_cached(candidate, contract());
    if (!r) state.SkipWithError(r.error().c_str());
    state.PauseTiming();
    base = std::move(candidate);
    state.ResumeTiming();
  }
}

BENCHMARK(BM_DispatchRoadWarm)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_BareHandlerOnCopy)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_DispatchRoadCachesCleared)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_CopyOnly)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_WarmCandidateCheckOnly)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace

BENCHMARK_MAIN();
