// Cost of document versions that share an events table: copying a version
// should cost a pointer copy, changing one event a copy of the list of
// pointers and of that event, and comparing two versions one pass over the
// pointers plus the events that differ. Each is measured beside the cost of
// the same work on a plain list of events.

#include <benchmark/benchmark.h>
#include <fmt/format.h>

#include <cstddef>
#include <string>
#include <vector>

#include "model/events_table.h"

namespace {

constexpr std::size_t kEvents = 100'000;

std::vector<model::Event> make_events() {
  std::vector<model::Event> out;
  out.reserve(kEvents);
  for (std::size_t i = 0; i < kEvents; ++i)
    out.push_back(model::Event{{},
                               fmt::format("e{}", i),
                               fmt::format("m{}", i / 16),
                               "v1",
                               {static_cast<std::int32_t>(i % 16), 16},
                               {1, 16},
                               "note",
                               {pitch::Pitch{"C", 4, {0, 1}}},
                               model::Provenance::user(),
                               std::nullopt});
  return out;
}

const model::EventsTable& shared_table() {
  static const model::EventsTable table = model::collect_events(make_events());
  return table;
}

const std::vector<model::Event>& plain_events() {
  static const std::vector<model::Event> events = make_events();
  return events;
}

void BM_CopyVersion_Shared(benchmark::State& state) {
  for (auto _ : state) {
    model::EventsTable copy = shared_table();
    benchmark::DoNotOptimize(copy);
  }
}
BENCHMARK(BM_CopyVersion_Shared);

void BM_CopyVersion_Plain(benchmark::State& state) {
  for (auto _ : state) {
    std::vector<model::Event> copy = plain_events();
    benchmark::DoNotOptimize(copy);
  }
}
BENCHMARK(BM_CopyVersion_Plain)->Unit(benchmark::kMillisecond);

void BM_ChangeOneEvent_Shared(benchmark::State& state) {
  for (auto _ : state) {
    model::EventsTable version = shared_table();
    model::entries_mut(version)[kEvents / 2].write().kind = std::string("rest");
    benchmark::DoNotOptimize(version);
  }
}
BENCHMARK(BM_ChangeOneEvent_Shared)->Unit(benchmark::kMicrosecond);

void BM_CompareVersionsOneApart_Shared(benchmark::State& state) {
  model::EventsTable version = shared_table();
  model::entries_mut(version)[kEvents - 1].write().kind = std::string("rest");
  for (auto _ : state) benchmark::DoNotOptimize(version == shared_table());
}
BENCHMARK(BM_CompareVersionsOneApart_Shared)->Unit(benchmark::kMicrosecond);

void BM_CompareVersionsOneApart_Plain(benchmark::State& state) {
  std::vector<model::Event> version = plain_events();
  version[kEvents - 1].kind = std::string("rest");
  for (auto _ : state) benchmark::DoNotOptimize(version == plain_events());
}
BENCHMARK(BM_CompareVersionsOneApart_Plain)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
