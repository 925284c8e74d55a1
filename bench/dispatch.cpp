// set_pitch on the synthetic 200,000-event score: through the whole
// in-memory dispatch road (no store, no history), beside the bare handler on
// a copied document, and the road with the validation caches cleared before
// each command. The copy, the candidate check and each step of the road
// (BM_Split*, on the same edits of the same score) are also timed alone so
// the road's cost can be split.

#include <benchmark/benchmark.h>
#include <fmt/format.h>

#include "command/commit_applied.h"
#include "command/dispatch_road.h"
#include "command/edit_echo.h"
#include "command/road_candidate.h"
#include "command/set_pitch.h"
#include "json/reader.h"
#include "persist/thread_caches.h"
#include "persist/validate.h"
#include "receipt_delta/lists.h"
#include "schema/contract.h"
#include "gate_score.h"
#include "synthetic_score.h"

namespace {


model::Document score() { return bench::gate_score(); }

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
  // The first command on a new document takes every full path; warm means
  // after it. The untimed command keeps the edits alternating.
  if (!clear_caches) {
    const json::Value env = command::envelope("warm", live.document_id, live.revision, "apply", commands[n++]);
    (void)command::dispatch_json(live, env, contract());
  }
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

// ---- the road split into its steps. Each iteration edits the document the
// previous one produced, so the caches stay as warm as on the road.

struct SplitInput {
  model::Document live = score();
  json::Value commands[2] = {edit(0), edit(1)};
  int n = 1;

  command::EnvelopeFacts facts() const {
    return {fmt::format("c{}", n), live.document_id, live.revision, "apply", "set_pitch"};
  }
  const json::Value& command() const { return commands[n % 2]; }

  // The live document after one whole road step (D5), its candidate checked.
  SplitInput() {
    const json::Value env = command::envelope("warm", live.document_id, live.revision, "apply", edit(0));
    (void)command::dispatch_json(live, env, contract());
  }
};

// The working copy and the candidate made from it.
void BM_SplitCopies(benchmark::State& state) {
  SplitInput in;
  for (auto _ : state) {
    model::Document working = in.live;
    model::Document candidate = command::make_candidate(working, "set_pitch");
    benchmark::DoNotOptimize(candidate);
    state.PauseTiming();
    {
      model::Document dropped = std::move(working);
      model::Document dropped_candidate = std::move(candidate);
    }
    state.ResumeTiming();
  }
}

// The command body on a candidate.
void BM_SplitBody(benchmark::State& state) {
  SplitInput in;
  for (auto _ : state) {
    state.PauseTiming();
    model::Document candidate = command::make_candidate(in.live, "set_pitch");
    state.ResumeTiming();
    auto outcome = command::set_pitch(candidate, in.command());
    if (!std::holds_alternative<command::Applied>(outcome)) state.SkipWithError("set_pitch refused");
    state.PauseTiming();
    in.live = std::move(candidate);
    ++in.n;
    state.ResumeTiming();
  }
}

// Copy, body and settlement: settlement is this less the two above.
void BM_SplitCopyBodySettlement(benchmark::State& state) {
  SplitInput in;
  for (auto _ : state) {
    const auto facts = in.facts();
    const command::RoadCall call{in.command(), facts, in.live.revision, false};
    auto road = command::run_and_settle(in.live, call);
    if (!road) state.SkipWithError("the body refused");
    state.PauseTiming();
    in.live = std::move(road->candidate);
    ++in.n;
    state.ResumeTiming();
  }
}

// The validation of a settled candidate (timing, graces, the candidate check
// and the rest).
void BM_SplitValidation(benchmark::State& state) {
  SplitInput in;
  for (auto _ : state) {
    state.PauseTiming();
    const auto facts = in.facts();
    const command::RoadCall call{in.command(), facts, in.live.revision, false};
    auto road = command::run_and_settle(in.live, call);
    state.ResumeTiming();
    if (auto valid = command::validate_settled(in.live, *road, call, contract(), false); !valid)
      state.SkipWithError("the candidate failed");
    state.PauseTiming();
    in.live = std::move(road->candidate);
    ++in.n;
    state.ResumeTiming();
  }
}

// Answer collection and the commit onto the working document.
void BM_SplitCommit(benchmark::State& state) {
  SplitInput in;
  for (auto _ : state) {
    state.PauseTiming();
    const auto facts = in.facts();
    const command::RoadCall call{in.command(), facts, in.live.revision, false};
    const json::Value env = command::envelope(facts.command_id, in.live.document_id, in.live.revision, "apply",
                                              in.command());
    auto road = command::run_and_settle(in.live, call);
    (void)command::validate_settled(in.live, *road, call, contract(), false);
    model::Document working = in.live;
    state.ResumeTiming();
    command::collect_for_answer(working, *road, call);
    benchmark::DoNotOptimize(command::commit_applied(working, std::move(*road), call, env, "digest"));
    state.PauseTiming();
    in.live = std::move(working);
    ++in.n;
    state.ResumeTiming();
  }
}

// The created, deleted and changed ids, and the edit echo, between the live
// document and the committed working copy.
void change_lists_or_echo(benchmark::State& state, bool echo) {
  SplitInput in;
  for (auto _ : state) {
    state.PauseTiming();
    model::Document working = in.live;
    const json::Value env = command::envelope(fmt::format("c{}", in.n), working.document_id, working.revision,
                                              "apply", in.command());
    const json::Value result = command::dispatch_json(working, env, contract());
    state.ResumeTiming();
    if (echo)
      benchmark::DoNotOptimize(command::build_edit_echo(in.live, working, result, env));
    else
      benchmark::DoNotOptimize(receipt_delta::lists(in.live, working));
    state.PauseTiming();
    in.live = std::move(working);
    ++in.n;
    state.ResumeTiming();
  }
}

void BM_SplitChangeLists(benchmark::State& state) { change_lists_or_echo(state, false); }
void BM_SplitEcho(benchmark::State& state) { change_lists_or_echo(state, true); }

BENCHMARK(BM_DispatchRoadWarm)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_BareHandlerOnCopy)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_DispatchRoadCachesCleared)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_CopyOnly)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_WarmCandidateCheckOnly)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_SplitCopies)->Unit(benchmark::kMicrosecond)->Iterations(20)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_SplitBody)->Unit(benchmark::kMicrosecond)->Iterations(20)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_SplitCopyBodySettlement)->Unit(benchmark::kMicrosecond)->Iterations(20)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_SplitValidation)->Unit(benchmark::kMicrosecond)->Iterations(20)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_SplitCommit)->Unit(benchmark::kMicrosecond)->Iterations(20)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_SplitChangeLists)->Unit(benchmark::kMicrosecond)->Iterations(20)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_SplitEcho)->Unit(benchmark::kMicrosecond)->Iterations(20)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace

BENCHMARK_MAIN();
