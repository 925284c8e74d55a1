// The C interface's own cost: set_pitch on the synthetic 200,000-event score
// through qm_zudadava_dispatch beside the same envelope through the dispatch
// road directly, and a query round trip on a small score (envelope checks,
// digest, router refusal).

#include <benchmark/benchmark.h>
#include <fmt/format.h>

#include "abi/handle.h"
#include "command/dispatch_road.h"
#include "json/reader.h"
#include "json/writer.h"
#include "qm_zudadava.h"
#include "schema/contract.h"
#include "gate_score.h"
#include "synthetic_score.h"

namespace {


model::Document score() { return bench::gate_score(); }

json::Value edit(int n) {
  return *json::parse(fmt::format(
      R"({{"type":"set_pitch","pitch_id":"e20_200_3_p0","pitch":{{"step":"{}","octave":5,"alter":{{"n":0,"d":1}}}}}})",
      n % 2 ? "C" : "D"));
}

bool applied(std::string_view answer) { return answer.find(R"("status":"applied")") != std::string_view::npos; }

// One edit through the interface; false when it was not applied.
bool interface_edit(QmZudadavaHandle* handle, const std::string& env) {
  uint8_t* out = nullptr;
  size_t len = 0;
  const int32_t status = qm_zudadava_dispatch(handle, reinterpret_cast<const uint8_t*>(env.data()), env.size(), &out, &len);
  const bool ok = status == 0 && applied(std::string_view(reinterpret_cast<char*>(out), len));
  qm_zudadava_buffer_free(out, len);
  return ok;
}

std::string envelope_text(int n, const std::string& document_id, std::uint64_t revision, const json::Value& command) {
  return json::to_compact(command::envelope(fmt::format("c{}", n), document_id, revision, "apply", command));
}

// The first edit of each copies the document a before side still shares and
// fills the validation caches; it runs before the timing starts.
void BM_SetPitchThroughInterface(benchmark::State& state) {
  QmZudadavaHandle* handle = qm_zudadava_open();
  *handle->document.take() = std::make_shared<model::Document>(score());
  const json::Value commands[2] = {edit(0), edit(1)};
  const std::string document_id = abi::document_snapshot(*handle)->document_id;
  std::uint64_t revision = abi::document_snapshot(*handle)->revision;
  int n = 0;
  if (!interface_edit(handle, envelope_text(n++, document_id, revision++, commands[0]))) state.SkipWithError("warm-up");
  for (auto _ : state) {
    state.PauseTiming();
    const std::string env = envelope_text(n, document_id, revision, commands[n % 2]);
    state.ResumeTiming();
    if (!interface_edit(handle, env)) {
      state.SkipWithError("the interface did not apply the edit");
      break;
    }
    ++revision;
    ++n;
  }
  qm_zudadava_close(handle);
}

void BM_SetPitchThroughRoad(benchmark::State& state) {
  const schema::ContractSchema schema = *schema::ContractSchema::load();
  model::Document live = score();
  const json::Value commands[2] = {edit(0), edit(1)};
  int n = 0;
  auto road_edit = [&](const std::string& env) {
    // The interface is handed text; parsing and writing it count.
    const json::Value envelope = *json::parse(env);
    const auto outcome = command::dispatch_json_with_store_and_cache(live, envelope, schema, std::nullopt, nullptr);
    return applied(json::to_compact(outcome.result));
  };
  if (!road_edit(envelope_text(n++, live.document_id, live.revision, commands[0]))) state.SkipWithError("warm-up");
  for (auto _ : state) {
    state.PauseTiming();
    const std::string env = envelope_text(n, live.document_id, live.revision, commands[n % 2]);
    state.ResumeTiming();
    if (!road_edit(env)) {
      state.SkipWithError("the road did not apply the edit");
      break;
    }
    ++n;
  }
}

void BM_QueryRoundTrip(benchmark::State& state) {
  QmZudadavaHandle* handle = qm_zudadava_open();
  const std::string env =
      R"({"base_revision":0,"command":{"args":{},"kind":"caret","type":"query"},"command_id":"q1",)"
      R"("document_id":"untitled","mode":"preview","provenance":{"origin":"user_confirmed",)"
      R"("source_digest":"aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa"},"schema_version":"1.0.0"})";
  for (auto _ : state) {
    uint8_t* out = nullptr;
    size_t len = 0;
    const int32_t status = qm_zudadava_dispatch(handle, reinterpret_cast<const uint8_t*>(env.data()), env.size(), &out, &len);
    qm_zudadava_buffer_free(out, len);
    if (status != 0) {
      state.SkipWithError("the query was not answered");
      break;
    }
  }
  qm_zudadava_close(handle);
}

BENCHMARK(BM_SetPitchThroughInterface)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SetPitchThroughRoad)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_QueryRoundTrip)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
