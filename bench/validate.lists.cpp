// Receipt id lists of a one-note pitch edit on the synthetic 200,000-event
// score, beside the plain comparison that writes and matches every compared
// member's JSON (the reference the tests check the lists against).

#include <benchmark/benchmark.h>
#include <fmt/format.h>

#include "../tests/support/receipt_lists_reference.h"
#include "receipt_delta/lists.h"
#include "orchestral_score.h"
#include "synthetic_score.h"

namespace {

using bench::orchestral_score;


struct Edit {
  model::Document before = orchestral_score();
  model::Document after = [this] {
    model::Document d = before;
    d.event_mut("e20_200_3")->pitches[0].octave += 1;
    return d;
  }();
};

const Edit& one_note_edit() {
  static const Edit edit;
  return edit;
}

void BM_ReceiptListsOneNoteEdit(benchmark::State& state) {
  const Edit& edit = one_note_edit();
  for (auto _ : state) benchmark::DoNotOptimize(receipt_delta::lists(edit.before, edit.after));
  state.counters["events"] = static_cast<double>(edit.before.events->size());
}
BENCHMARK(BM_ReceiptListsOneNoteEdit)->Unit(benchmark::kMicrosecond);

void BM_ReceiptListsOneNoteEditNaive(benchmark::State& state) {
  const Edit& edit = one_note_edit();
  for (auto _ : state) benchmark::DoNotOptimize(receipt_lists_reference::lists(edit.before, edit.after));
}
BENCHMARK(BM_ReceiptListsOneNoteEditNaive)->Unit(benchmark::kMillisecond);

}  // namespace
