// Decoding a stored document on the synthetic orchestral score (about
// 200,000 events): the whole decode of the wrapper text beside the
// Document's path-tracking reader on the bare text, and the header pre-read
// alone. The score has a tie in every staff's bar. The drum variant makes
// the first four staves unpitched, shown on alternating kit pieces, so the
// kit-piece repair builds its event map and breaks their 1,600 ties.

#include <benchmark/benchmark.h>
#include <fmt/format.h>

#include <string>

#include "model/document_json.h"
#include "model/notation.h"
#include "persist/persisted_document.h"
#include "records/api.h"
#include "synthetic_score.h"

namespace {

model::Document decode_score(bool drums) {
  model::Document d = bench::score_with_bars(bench::kScoreBars);
  for (int s = 0; s < bench::kScoreStaves; ++s) {
    model::Assignment asg;
    asg.id = fmt::format("a{}", s);
    asg.instrument.display_name = fmt::format("Instrument {}", s);
    d.assignments.push_back(asg);
    bench::add_staff(d, s, asg.id);
  }
  static const char* const kSteps[] = {"C", "D", "E", "F", "G", "A", "B"};
  d.events = model::EventsTable(
      bench::evenly_spaced_events(bench::kScoreStaves, bench::kScoreBars, [&](model::Event& e, int s, int b, int i) {
        e.kind = (i % 9 == 8) ? "rest" : "note";
        if (e.kind != "note") return;
        if (drums && s < 4) {
          d.event_zudadava[e.id].unpitched_display = zudadava::UnpitchedDisplay{i % 2 ? "G" : "C", 5};
          return;
        }
        e.pitches.push_back(pitch::Pitch{kSteps[(s + b) % 7], 3 + (s % 4), {0, 1}});
      }));
  for (int s = 0; s < bench::kScoreStaves; ++s)
    for (int b = 0; b < bench::kScoreBars; ++b)
      d.ties.push_back(model::Tie{fmt::format("t{}_{}", s, b), fmt::format("e{}_{}_0", s, b), fmt::format("e{}_{}_1", s, b)});
  d.event_zudadava["e39_0_0"].notehead = "x";
  return d;
}

const model::Document& score() {
  static const model::Document d = decode_score(false);
  return d;
}

const std::string& stored_text() {
  static const std::string t = *persist::serialize_persisted_document(score());
  return t;
}

const std::string& stored_drums_text() {
  static const std::string t = *persist::serialize_persisted_document(decode_score(true));
  return t;
}

const std::string& bare_text() {
  static const std::string t = records::to_json(score());
  return t;
}

void BM_DecodeStoredDocument(benchmark::State& state) {
  const std::string& text = stored_text();
  for (auto _ : state) {
    auto d = persist::decode_persisted_document(text, "score snapshot");
    if (!d) state.SkipWithError(d.error().c_str());
    benchmark::DoNotOptimize(d);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(text.size() * state.iterations()));
  state.counters["events"] = static_cast<double>(score().events->size());
}
BENCHMARK(BM_DecodeStoredDocument)->Unit(benchmark::kMillisecond);

void BM_DecodeStoredDocumentWithDrums(benchmark::State& state) {
  const std::string& text = stored_drums_text();
  std::size_t ties = 0;
  for (auto _ : state) {
    auto d = persist::decode_persisted_document(text, "score snapshot");
    if (!d) state.SkipWithError(d.error().c_str());
    else ties = d->ties.size();
    benchmark::DoNotOptimize(d);
  }
  state.counters["ties_kept"] = static_cast<double>(ties);
}
BENCHMARK(BM_DecodeStoredDocumentWithDrums)->Unit(benchmark::kMillisecond);

void BM_ReadTrackingBare(benchmark::State& state) {
  const std::string& text = bare_text();
  for (auto _ : state) {
    records::IgnoredKeySet ignored;
    auto d = records::from_json_tracked<model::Document>(text, ignored);
    if (!d) state.SkipWithError("read failed");
    benchmark::DoNotOptimize(d);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(text.size() * state.iterations()));
}
BENCHMARK(BM_ReadTrackingBare)->Unit(benchmark::kMillisecond);

void BM_StoredHeaderPreRead(benchmark::State& state) {
  const std::string& text = stored_text();
  for (auto _ : state) {
    auto h = persist::read_stored_header(text);
    if (!h) state.SkipWithError("header failed");
    benchmark::DoNotOptimize(h);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(text.size() * state.iterations()));
}
BENCHMARK(BM_StoredHeaderPreRead)->Unit(benchmark::kMillisecond);

void BM_SerializeStoredDocument(benchmark::State& state) {
  for (auto _ : state) {
    auto t = persist::serialize_persisted_document(score());
    benchmark::DoNotOptimize(t);
  }
}
BENCHMARK(BM_SerializeStoredDocument)->Unit(benchmark::kMillisecond);

}  // namespace
