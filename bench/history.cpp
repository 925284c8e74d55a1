// The history's payload identity on the synthetic orchestral score (40
// staves, 400 bars, about 200,000 events): cutting and hashing the whole
// payload by the plain rule, against the reuse routes of the last capture
// after a one-note edit (span route with the head route behind it, and the
// head route alone), and an unchanged capture. Serialization is timed apart.

#include <benchmark/benchmark.h>
#include <fmt/format.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "history/chunk_cut.h"
#include "history/chunk_identity.h"
#include "history/last_capture.h"
#include "history/payload_bytes.h"
#include "history/payload_serialize.h"
#include "orchestral_score.h"

namespace {

using bench::one_note_edit;
using bench::score;

struct Written {
  history::SharedPayload payload;
  std::vector<model::SerializedSpan> records;
  std::vector<model::SerializedSpan> fragments;
};

Written write(const model::Document& d) {
  auto w = history::serialize_limited_with_spans(d);
  if (!w) std::abort();
  return Written{std::make_shared<history::PayloadBytes>(std::move(w->payload)), std::move(w->record_spans),
                 std::move(w->fragment_spans)};
}

void remember(const Written& w, const history::PayloadIdentity& id) {
  history::remember_with_spans(w.payload, id.digest, id.chunk_starts, w.fragments);
}

void BM_CutAndHashPlain(benchmark::State& state) {
  const Written w = write(score());
  std::size_t chunks = 0;
  for (auto _ : state) {
    std::uint64_t from = 0;
    std::vector<history::ChunkStart> starts;
    for (const auto& cut : history::cut_plain(*w.payload)) {
      starts.push_back({from, w.payload->sha256(from, cut.end)});
      from = cut.end;
    }
    benchmark::DoNotOptimize(history::chunk_digest_text(starts));
    chunks = starts.size();
  }
  state.counters["chunks"] = static_cast<double>(chunks);
  state.SetBytesProcessed(static_cast<std::int64_t>(w.payload->total * state.iterations()));
}
BENCHMARK(BM_CutAndHashPlain)->Unit(benchmark::kMillisecond);

// After a one-note edit, with the previous payload as the last capture.
void identity_after_edit(benchmark::State& state, bool with_spans) {
  model::Document previous = score();
  Written prev = write(previous);
  remember(prev, history::identity_with_spans(*prev.payload, prev.records));
  int flip = 0;
  const std::uint64_t span_hits = history::proven_span_hits();
  const std::uint64_t hits = history::last_capture_hits();
  for (auto _ : state) {
    state.PauseTiming();
    model::Document next = one_note_edit(previous, ++flip);
    Written w = write(next);
    const std::vector<model::SerializedSpan> none;
    state.ResumeTiming();
    history::PayloadIdentity id = history::identity_with_spans(*w.payload, with_spans ? w.records : none);
    benchmark::DoNotOptimize(id);
    state.PauseTiming();
    remember(w, id);
    previous = std::move(next);
    state.ResumeTiming();
  }
  state.counters["span_chunks"] = static_cast<double>(history::proven_span_hits() - span_hits) / state.iterations();
  state.counters["reused_digests"] = static_cast<double>(history::last_capture_hits() - hits) / state.iterations();
}

void BM_IdentityAfterEditSpanRoute(benchmark::State& state) { identity_after_edit(state, true); }
BENCHMARK(BM_IdentityAfterEditSpanRoute)->Unit(benchmark::kMillisecond);

void BM_IdentityAfterEditHeadRoute(benchmark::State& state) { identity_after_edit(state, false); }
BENCHMARK(BM_IdentityAfterEditHeadRoute)->Unit(benchmark::kMillisecond);

// The same document captured again: no hashing at all.
void BM_IdentityUnchanged(benchmark::State& state) {
  Written prev = write(score());
  remember(prev, history::identity_with_spans(*prev.payload, prev.records));
  Written again = write(score());
  bool unchanged = false;
  for (auto _ : state) {
    history::PayloadIdentity id = history::identity_with_spans(*again.payload, again.records);
    unchanged = id.unchanged;
    benchmark::DoNotOptimize(id);
  }
  state.counters["unchanged"] = unchanged ? 1 : 0;
}
BENCHMARK(BM_IdentityUnchanged)->Unit(benchmark::kMillisecond);

// The payload write itself after a one-note edit (the text cache splices).
void BM_SerializeAfterEdit(benchmark::State& state) {
  model::Document previous = score();
  write(previous);
  int flip = 0;
  for (auto _ : state) {
    state.PauseTiming();
    model::Document next = one_note_edit(previous, ++flip);
    state.ResumeTiming();
    benchmark::DoNotOptimize(write(next));
    state.PauseTiming();
    previous = std::move(next);
    state.ResumeTiming();
  }
}
BENCHMARK(BM_SerializeAfterEdit)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
