// Snapshots of the synthetic orchestral score: the first capture (cut, hash
// and parallel deflate of every chunk) beside one zlib stream at level 6 over
// the same JSON text, and the capture after a one-note edit (serialize with
// cached records, hash and deflate only the changed chunks) beside the cached
// JSON write of the same document.

#include <benchmark/benchmark.h>

#include <set>
#include <string>
#include <vector>

#include "history/capture_shared.h"
#include "history/last_capture.h"
#include "history/raw_deflate.h"
#include "history/state_twin.h"
#include "model/document_json.h"
#include "orchestral_score.h"
#include "records/api.h"

namespace {

void forget_thread_memos() {
  history::capture_cells::forget();
  history::forget_state_twin();
}

void BM_SnapshotFirstCapture(benchmark::State& state) {
  model::Document d = bench::score();
  std::uint64_t compressed = 0, raw = 0, chunks = 0;
  for (auto _ : state) {
    state.PauseTiming();
    forget_thread_memos();
    state.ResumeTiming();
    auto s = history::capture_live_shared(d, {});
    if (!s) state.SkipWithError(s.error().message.c_str());
    compressed = history::Snapshot::compressed_bytes(*s);
    raw = s->raw_bytes;
    chunks = s->chunk_count();
  }
  state.counters["compressed_bytes"] = static_cast<double>(compressed);
  state.counters["raw_bytes"] = static_cast<double>(raw);
  state.counters["chunks"] = static_cast<double>(chunks);
}
BENCHMARK(BM_SnapshotFirstCapture)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_ZlibSingleStreamLevel6(benchmark::State& state) {
  const std::string text = records::to_json(bench::score());
  std::size_t compressed = 0;
  for (auto _ : state) {
    std::vector<std::uint8_t> out = history::deflate_raw(text);
    compressed = out.size();
    benchmark::DoNotOptimize(out.data());
  }
  state.counters["compressed_bytes"] = static_cast<double>(compressed);
  state.counters["raw_bytes"] = static_cast<double>(text.size());
}
BENCHMARK(BM_ZlibSingleStreamLevel6)->Unit(benchmark::kMillisecond);

void BM_CaptureAfterOneNoteEdit(benchmark::State& state) {
  forget_thread_memos();
  model::Document previous = bench::score();
  auto first = history::capture_live_shared(previous, {});
  if (!first) {
    state.SkipWithError(first.error().message.c_str());
    return;
  }
  std::vector<model::HistoryEntry> undo{{"c0", *first}};
  std::uint64_t new_compressed = 0, new_chunks = 0;
  int flip = 0;
  for (auto _ : state) {
    state.PauseTiming();
    model::Document next = bench::one_note_edit(previous, ++flip);
    next.revision = previous.revision + 1;
    std::set<const history::Chunk*> before;
    for (const auto& c : *undo.back().snapshot.chunks) before.insert(c.get());
    state.ResumeTiming();
    auto s = history::capture_live_shared(next, history::HeldHistory{undo, {}, nullptr});
    state.PauseTiming();
    if (!s) {
      state.SkipWithError(s.error().message.c_str());
      break;
    }
    new_compressed = 0;
    new_chunks = 0;
    for (const auto& c : *s->chunks)
      if (!before.contains(c.get())) {
        new_compressed += c->deflate().size();
        ++new_chunks;
      }
    undo = {{"c", *s}};
    previous = std::move(next);
    state.ResumeTiming();
  }
  state.counters["new_chunks"] = static_cast<double>(new_chunks);
  state.counters["new_compressed_bytes"] = static_cast<double>(new_compressed);
}
BENCHMARK(BM_CaptureAfterOneNoteEdit)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_CachedJsonWriteAfterOneNoteEdit(benchmark::State& state) {
  model::Document previous = bench::score();
  benchmark::DoNotOptimize(records::to_json(previous));
  int flip = 0;
  for (auto _ : state) {
    state.PauseTiming();
    model::Document next = bench::one_note_edit(previous, ++flip);
    state.ResumeTiming();
    benchmark::DoNotOptimize(records::to_json(next));
    state.PauseTiming();
    previous = std::move(next);
    state.ResumeTiming();
  }
}
BENCHMARK(BM_CachedJsonWriteAfterOneNoteEdit)->Unit(benchmark::kMillisecond);

}  // namespace
