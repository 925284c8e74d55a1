// A synthetic orchestral score (40 staves, 400 bars, about 200,000 events):
// copying the document, writing it whole, the history's second snapshot
// after one event edit (text cache), reading it typed and path-tracking,
// RapidJSON's DOM parse of the same text for scale, and score-time lookups
// with and without an installed measure clock.

#include <benchmark/benchmark.h>
#include <fmt/format.h>
#include <rapidjson/document.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "model/document_json.h"
#include "model/measure_clock.h"
#include "model/score_time.h"
#include "model/text_cache.h"
#include "records/api.h"
#include "orchestral_score.h"
#include "synthetic_score.h"

namespace {

using bench::orchestral_score;


const model::Document& score() {
  static const model::Document d = orchestral_score();
  return d;
}

const std::string& score_text() {
  static const std::string t = records::to_json(score());
  return t;
}

void BM_Copy(benchmark::State& state) {
  for (auto _ : state) {
    model::Document copy = score();
    benchmark::DoNotOptimize(copy);
  }
  state.counters["events"] = static_cast<double>(score().events->size());
}
BENCHMARK(BM_Copy)->Unit(benchmark::kMicrosecond);

void BM_WriteWhole(benchmark::State& state) {
  std::size_t bytes = 0;
  for (auto _ : state) {
    std::string text = records::to_json(score());
    bytes = text.size();
    benchmark::DoNotOptimize(text);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(bytes * state.iterations()));
}
BENCHMARK(BM_WriteWhole)->Unit(benchmark::kMillisecond);

// The history's writer: bytes counted on the serialize cursor, large
// fragments kept by reference instead of copied.
class HistoryLikeOutput : public records::ByteOutput {
 public:
  bool write(std::string_view bytes) override {
    bytes_.append(bytes);
    model::advance_serialize_cursor(bytes.size());
    return true;
  }
  bool write_raw_fragment(std::string_view fragment) override {
    if (fragment.size() < 4096) return write(fragment);
    kept_.push_back(fragment);
    model::advance_serialize_cursor(fragment.size());
    return true;
  }

 private:
  std::string bytes_;
  std::vector<std::string_view> kept_;
};

std::size_t recorded_snapshot(const model::Document& d) {
  HistoryLikeOutput out;
  auto [match, ok, next] = model::with_json_cache_recorded([&] {
    records::StreamSink s(out);
    records::Codec<model::Document>::write(s, d);
    s.flush();
    return s.ok();
  });
  return match.size() + next.size() + (ok ? 0 : 1);
}

// A snapshot on a thread whose cache holds nothing yet.
void BM_WriteFirstSnapshot(benchmark::State& state) {
  for (auto _ : state) {
    std::size_t spans = 0;
    std::thread fresh([&] { spans = recorded_snapshot(score()); });
    fresh.join();
    benchmark::DoNotOptimize(spans);
  }
}
BENCHMARK(BM_WriteFirstSnapshot)->Unit(benchmark::kMillisecond);

// As the history does: the previous version is kept, one event changes in a
// copy, and the new version is written inside the recorded scope.
void BM_WriteSecondSnapshotCached(benchmark::State& state) {
  model::Document previous = score();
  recorded_snapshot(previous);
  int flip = 0;
  for (auto _ : state) {
    state.PauseTiming();
    model::Document next = previous;
    next.event_mut("e20_200_3")->pitches[0].octave = 2 + (flip++ % 5);
    state.ResumeTiming();
    benchmark::DoNotOptimize(recorded_snapshot(next));
    state.PauseTiming();
    previous = std::move(next);
    state.ResumeTiming();
  }
  state.counters["spliced"] = static_cast<double>(model::events_spliced());
}
BENCHMARK(BM_WriteSecondSnapshotCached)->Unit(benchmark::kMillisecond);

void BM_ReadTyped(benchmark::State& state) {
  const std::string& text = score_text();
  for (auto _ : state) {
    auto d = records::from_json<model::Document>(text);
    if (!d) state.SkipWithError("read failed");
    benchmark::DoNotOptimize(d);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(text.size() * state.iterations()));
}
BENCHMARK(BM_ReadTyped)->Unit(benchmark::kMillisecond);

void BM_ReadTracking(benchmark::State& state) {
  const std::string& text = score_text();
  for (auto _ : state) {
    records::IgnoredKeySet ignored;
    auto d = records::from_json_tracked<model::Document>(text, ignored);
    if (!d) state.SkipWithError("read failed");
    benchmark::DoNotOptimize(d);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(text.size() * state.iterations()));
}
BENCHMARK(BM_ReadTracking)->Unit(benchmark::kMillisecond);

void BM_RapidJsonDomParse(benchmark::State& state) {
  const std::string& text = score_text();
  for (auto _ : state) {
    rapidjson::Document dom;
    dom.Parse(text.c_str(), text.size());
    if (dom.HasParseError()) state.SkipWithError("parse failed");
    benchmark::DoNotOptimize(dom);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(text.size() * state.iterations()));
}
BENCHMARK(BM_RapidJsonDomParse)->Unit(benchmark::kMillisecond);

void time_lookups(benchmark::State& state) {
  const model::Document& d = score();
  std::uint64_t i = 0;
  for (auto _ : state) {
    const auto& m = d.measures[(i * 7919) % d.measures.size()];
    auto t = model::time_at(d, m.id, {1, 2});
    benchmark::DoNotOptimize(t);
    ++i;
  }
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()));
}

void BM_TimeAtWithoutClock(benchmark::State& state) { time_lookups(state); }
BENCHMARK(BM_TimeAtWithoutClock);

void BM_TimeAtWithClock(benchmark::State& state) {
  auto scope = model::measure_clock_scope(score());
  time_lookups(state);
}
BENCHMARK(BM_TimeAtWithClock);

}  // namespace

BENCHMARK_MAIN();
