// Loading a durable history of eight snapshots of the orchestral score (40
// staves, 400 bars) whose chunks are mostly shared: every chunk inflated and
// hashed, every snapshot verified, on one thread and on the worker pool.
// The process-wide verification sets are emptied before each load.

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>

#include "history/capture_shared.h"
#include "history/runtime_load.h"
#include "history/runtime_write.h"
#include "history/validated_payloads.h"
#include "engraving/engrave_threads.h"
#include "orchestral_score.h"
#include "sqlite/connection.h"

namespace {

struct Stored {
  sqlite::Connection db;
  model::Document live;
};

Stored& stored() {
  static Stored* s = [] {
    auto opened = sqlite::Connection::open_in_memory();
    auto* made = new Stored{std::move(*opened), bench::score()};
    (void)made->db.execute_batch(
        "CREATE TABLE command_receipts (command_id TEXT PRIMARY KEY, canonical TEXT NOT NULL, result_json TEXT NOT "
        "NULL);");
    model::Document& d = made->live;
    for (int k = 0; k < 8; ++k) {
      ++d.revision;
      auto s = history::capture_shared(d);
      if (!s) std::abort();
      d.undo_stack.push_back({"c" + std::to_string(k), *s});
      d = bench::one_note_edit(d, k);
    }
    if (!history::write_runtime(made->db, d)) std::abort();
    return made;
  }();
  return *s;
}

void BM_HistoryLoad(benchmark::State& state) {
  Stored& s = stored();
  setenv(engraving::kEngraveThreadsVar, std::to_string(state.range(0)).c_str(), 1);
  for (auto _ : state) {
    state.PauseTiming();
    history::clear_verified_chunks();
    history::validated_payloads().clear();
    model::Document target = bench::score();
    target.document_id = s.live.document_id;
    state.ResumeTiming();
    auto loaded = history::load_runtime(s.db, target);
    if (!loaded || !*loaded) state.SkipWithError("load failed");
    benchmark::DoNotOptimize(target.undo_stack.size());
  }
  unsetenv(engraving::kEngraveThreadsVar);
}
BENCHMARK(BM_HistoryLoad)->Arg(1)->Arg(4)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
