// Tuplet and instrument-change checks on the synthetic score: every bar of
// twelve events holds four triplets of eighths, every bar of eight events two
// beam groups; on the first staff each bar's first triplet is authored. The
// first staff of each player changes instrument every ten bars.
#include <benchmark/benchmark.h>

#include "persist/instrument_changes.h"
#include "persist/tuplets.h"
#include "synthetic_score.h"

namespace {

using rational::Rational;

model::Document tuplet_score() {
  model::Document d = bench::score_with_bars(bench::kScoreBars);
  for (int s = 0; s < bench::kScoreStaves; ++s) {
    d.assignments.push_back(model::Assignment{fmt::format("a{}", s / 2), {}, fmt::format("p{}", s / 2)});
    bench::add_staff(d, s, fmt::format("a{}", s / 2));
  }
  d.events = model::EventsTable(bench::evenly_spaced_events(bench::kScoreStaves, bench::kScoreBars,
                                                            [](model::Event& e, int, int, int) {
                                                              if (e.duration == Rational{1, 12})
                                                                e.tuplet = model::Tuplet{3, 2, Rational{1, 8}};
                                                            }));
  for (int s = 0; s < bench::kScoreStaves; ++s)
    for (int b = 0; b < bench::kScoreBars; ++b) {
      const int pattern = (s * 7 + b * 3) % 4;
      if (pattern == 1) {
        for (int t = 0; t < 4; ++t) {
          model::TupletRelation r{{}, 3, 2};
          for (int i = 0; i < 3; ++i) r.event_ids.push_back(fmt::format("e{}_{}_{}", s, b, t * 3 + i));
          if (s == 0 && t == 0)
            d.authored_exceptions.push_back(
                model::AuthoredException{fmt::format("x{}", b), "tuplet", r.event_ids, 3, 2, true});
          d.tuplets.push_back(std::move(r));
        }
      } else if (pattern == 3) {
        for (int g = 0; g < 2; ++g) {
          model::BeamGroup group{fmt::format("bg{}_{}_{}", s, b, g), {}, "auto"};
          for (int i = 0; i < 4; ++i) group.event_ids.push_back(fmt::format("e{}_{}_{}", s, b, g * 4 + i));
          d.beam_groups.push_back(std::move(group));
        }
      }
    }
  for (int s = 0; s < bench::kScoreStaves; s += 2)
    for (int b = 0; b < bench::kScoreBars; b += 10) {
      model::TimeScopedAssignment c;
      c.id = fmt::format("ic{}_{}", s, b);
      c.assignment_id = fmt::format("a{}", s / 2);
      c.anchor = model::Anchor{fmt::format("e{}_{}_0", s, b), "start"};
      d.time_scoped_assignments.push_back(std::move(c));
    }
  return d;
}

const model::Document& score() {
  static const model::Document d = tuplet_score();
  return d;
}

void BM_validate_tuplets(benchmark::State& state) {
  const model::Document& d = score();
  if (auto ok = persist::validate_tuplets(d); !ok) state.SkipWithError(ok.error().c_str());
  for (auto _ : state) benchmark::DoNotOptimize(persist::validate_tuplets(d));
  state.counters["relations"] = static_cast<double>(d.tuplets.size());
}
BENCHMARK(BM_validate_tuplets)->Unit(benchmark::kMillisecond);

void BM_validate_tuplets_in(benchmark::State& state) {
  const model::Document& d = score();
  persist::IdSet ids;
  for (const auto& e : *d.events) ids.insert(e->id);
  for (auto _ : state) benchmark::DoNotOptimize(persist::validate_tuplets_in(d, ids));
}
BENCHMARK(BM_validate_tuplets_in)->Unit(benchmark::kMillisecond);

void BM_validate_instrument_changes(benchmark::State& state) {
  const model::Document& d = score();
  if (auto ok = persist::validate_instrument_changes(d); !ok) state.SkipWithError(ok.error().c_str());
  for (auto _ : state) benchmark::DoNotOptimize(persist::validate_instrument_changes(d));
  state.counters["changes"] = static_cast<double>(d.time_scoped_assignments.size());
}
BENCHMARK(BM_validate_instrument_changes)->Unit(benchmark::kMillisecond);

}  // namespace
