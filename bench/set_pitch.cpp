// set_pitch on long tie chains: one note per bar, each tied to the next, the
// middle note changed (alternately D5 and C5, so every run changes the whole
// chain). The walk, the tie-list rewrite and the writes are meant to stay
// linear in the chain's length.

#include "command/set_pitch.h"

#include <benchmark/benchmark.h>
#include <fmt/format.h>

#include "json/reader.h"
#include "synthetic_score.h"

namespace {

enum class Ties { WholeChord, Listed, AcrossInstrumentChange };

model::Document tied_chain(int notes, Ties kind) {
  const bool listed = kind == Ties::Listed;
  model::Document d = bench::score_with_bars(notes);
  model::Assignment guitar;
  guitar.id = "a1";
  guitar.instrument.definition_id = "instrument_guitar";
  d.assignments.push_back(guitar);
  bench::add_staff(d, 0, "a1");
  std::vector<model::SharedEvent> events;
  events.reserve(static_cast<std::size_t>(notes));
  for (int i = 0; i < notes; ++i) {
    auto e = bench::score_event(fmt::format("n{}", i), i, 0, {0, 1}, {1, 1});
    e.pitches = {pitch::Pitch{"C", 5, {0, 1}}, pitch::Pitch{"E", 5, {0, 1}}};
    events.emplace_back(std::move(e));
  }
  d.events = model::EventsTable(std::move(events));
  for (int i = 0; i + 1 < notes; ++i) {
    const std::string id = fmt::format("t{}", i);
    d.ties.push_back(model::Tie{id, fmt::format("n{}", i), fmt::format("n{}", i + 1)});
    if (listed) d.tie_pitches[id] = {pitch::Pitch{"C", 5, {0, 1}}};
  }
  if (kind == Ties::AcrossInstrumentChange)  // the same guitar again, so the chain goes on through it
    d.time_scoped_assignments.push_back(model::TimeScopedAssignment{
        "change", "a1", guitar.instrument, model::Anchor{fmt::format("n{}", notes - 1), "start"}});
  return d;
}

json::Value command_for(int notes, const char* step) {
  return *json::parse(fmt::format(
      R"({{"type":"set_pitch","pitch_id":"n{}_p0","pitch":{{"step":"{}","octave":5,"alter":{{"n":0,"d":1}}}}}})",
      notes / 2, step));
}

void run(benchmark::State& state, Ties kind) {
  const int notes = static_cast<int>(state.range(0));
  model::Document d = tied_chain(notes, kind);
  const json::Value up = command_for(notes, "D");
  const json::Value down = command_for(notes, "C");
  bool raise = true;
  for (auto _ : state) {
    auto outcome = command::set_pitch(d, raise ? up : down);
    if (!std::holds_alternative<command::Applied>(outcome)) state.SkipWithError("set_pitch refused");
    benchmark::DoNotOptimize(outcome);
    raise = !raise;
  }
  state.SetComplexityN(notes);
}

void BM_SetPitchWholeChordTies(benchmark::State& state) { run(state, Ties::WholeChord); }
void BM_SetPitchListedTies(benchmark::State& state) { run(state, Ties::Listed); }
void BM_SetPitchAcrossInstrumentChange(benchmark::State& state) { run(state, Ties::AcrossInstrumentChange); }

BENCHMARK(BM_SetPitchWholeChordTies)
    ->RangeMultiplier(8)
    ->Range(512, 262144)
    ->Complexity()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SetPitchListedTies)->RangeMultiplier(8)->Range(512, 262144)->Complexity()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SetPitchAcrossInstrumentChange)
    ->RangeMultiplier(8)
    ->Range(512, 262144)
    ->Complexity()
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
