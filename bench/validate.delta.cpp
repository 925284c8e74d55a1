// A command's one-note pitch edit of the synthetic 200,000-event score judged
// the way the dispatcher judges it (the candidate against the document it
// came from), with this thread's caches warm from the previous command and,
// beside it, on a new thread whose caches are all empty; then the full check
// a commit runs. Each accepted candidate becomes the next command's document.

#include <benchmark/benchmark.h>

#include <chrono>
#include <thread>

#include "persist/validate.h"
#include "gate_score.h"
#include "synthetic_score.h"

namespace {

using rational::Rational;
using bench::contract;



// The next command's candidate: the document with one note's octave changed,
// a different note each time.
class PitchEdits {
 public:
  explicit PitchEdits(const model::Document& doc) : size_(doc.events->size()) {}
  model::Document next(const model::Document& doc) {
    model::Document candidate = doc;
    at_ = (at_ + 7919) % size_;
    model::entries_mut(candidate.events)[at_].write().pitches[0].octave = 3 + static_cast<int>(++count_ % 3);
    return candidate;
  }

 private:
  std::size_t size_;
  std::size_t at_ = 0;
  std::size_t count_ = 0;
};

template <class Check>
double seconds_on_new_thread(Check check) {
  double seconds = 0;
  std::thread([&] {
    const auto start = std::chrono::steady_clock::now();
    check();
    seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  }).join();
  return seconds;
}

void BM_DeltaAfterPitchEditWarm(benchmark::State& state) {
  model::Document doc = bench::gate_score();
  if (auto r = persist::validate_candidate_cached(doc, contract()); !r) state.SkipWithError(r.error().c_str());
  PitchEdits edits(doc);
  for (auto _ : state) {
    state.PauseTiming();
    model::Document candidate = edits.next(doc);
    state.ResumeTiming();
    auto r = persist::validate_candidate_delta(doc, candidate, contract());
    state.PauseTiming();
    if (!r || !*r) state.SkipWithError("the edit was not clean");
    doc = std::move(candidate);
    state.ResumeTiming();
  }
}
BENCHMARK(BM_DeltaAfterPitchEditWarm)->Unit(benchmark::kMillisecond);

// The same check where no cache helps: a new thread per check.
void BM_DeltaAfterPitchEditNoCache(benchmark::State& state) {
  model::Document doc = bench::gate_score();
  PitchEdits edits(doc);
  for (auto _ : state) {
    model::Document candidate = edits.next(doc);
    bool clean = false;
    state.SetIterationTime(seconds_on_new_thread([&] {
      auto r = persist::validate_candidate_delta(doc, candidate, contract());
      clean = r && *r;
    }));
    if (!clean) state.SkipWithError("the edit was not clean");
    doc = std::move(candidate);
  }
}
BENCHMARK(BM_DeltaAfterPitchEditNoCache)->UseManualTime()->Unit(benchmark::kMillisecond);

// The commit's full check of the edited document, caches warm (0) or none (1).
void BM_FullCheckAfterPitchEdit(benchmark::State& state) {
  const bool no_cache = state.range(0) != 0;
  model::Document doc = bench::gate_score();
  if (auto r = persist::validate_candidate_cached(doc, contract()); !r) state.SkipWithError(r.error().c_str());
  PitchEdits edits(doc);
  for (auto _ : state) {
    model::Document candidate = edits.next(doc);
    persist::Check r;
    const auto check = [&] { r = persist::validate_document_with(candidate, contract(), false); };
    if (no_cache) {
      state.SetIterationTime(seconds_on_new_thread(check));
    } else {
      const auto start = std::chrono::steady_clock::now();
      check();
      state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
    if (!r) state.SkipWithError(r.error().c_str());
    doc = std::move(candidate);
  }
}
BENCHMARK(BM_FullCheckAfterPitchEdit)->Arg(0)->Arg(1)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
