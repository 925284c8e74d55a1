// Command answers on hostile sizes: a batch of many children for the member
// check, many waiting questions, many task command ids, and an edit echo
// over a table where one id repeats. Each should grow linearly.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "command/edit_echo.h"
#include "command/extended_fields.h"
#include "command/needs_choice.h"
#include "command/result.h"
#include "command/task_transition.h"
#include "json/value.h"
#include "model/document.h"

namespace {

void BM_UnknownMemberBatch(benchmark::State& state) {
  json::Array children;
  for (int64_t i = 0; i < state.range(0); ++i) {
    children.push_back(json::Object{{"type", json::Value("set_caret")}, {"staff_id", json::Value("s")}});
  }
  const json::Value batch = json::Object{{"type", json::Value("command_batch")}, {"commands", std::move(children)}};
  const schema::ContractSchema schema(json::Value(json::Object{}));
  for (auto _ : state) benchmark::DoNotOptimize(command::extended_fields::unknown_member(batch, schema));
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_UnknownMemberBatch)->Range(1 << 10, 1 << 17)->Complexity();

void BM_NeedsChoiceEntries(benchmark::State& state) {
  std::vector<json::Value> entries;
  for (int64_t i = 0; i < state.range(0); ++i) entries.emplace_back(" question " + std::to_string(i));
  for (auto _ : state) benchmark::DoNotOptimize(command::needs_choice_entries(entries, {}));
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_NeedsChoiceEntries)->Range(1 << 10, 1 << 17)->Complexity();

void BM_TaskTransitionCommandIds(benchmark::State& state) {
  model::Document doc;
  model::TaskRecord task;
  task.id = "t1";
  task.state = "Running";
  doc.tasks.push_back(task);
  json::Array ids;
  for (int64_t i = 0; i < state.range(0); ++i) {
    const std::string id = "c" + std::to_string(i);
    doc.receipts.insert_or_assign(id, model::Receipt::make("{}", model::ReceiptResult(json::Object{
                                                                     {"status", json::Value("applied")}})));
    ids.emplace_back(id);
  }
  const json::Value command = json::Object{{"task_id", json::Value("t1")},
                                           {"event", json::Value("pause")},
                                           {"to", json::Value("Running")},
                                           {"updated_utc", json::Value("u")},
                                           {"expected_state_version", json::Value(0u)},
                                           {"command_ids", std::move(ids)}};
  const schema::ContractSchema schema(json::Value(json::Object{}));
  for (auto _ : state) {
    // Running -> Running is refused after the ids are merged, so the record
    // stays as it was for the next round.
    benchmark::DoNotOptimize(command::task_transition(doc, command, schema));
  }
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_TaskTransitionCommandIds)->Range(1 << 10, 1 << 17)->Complexity();

void BM_EditEchoRepeatedId(benchmark::State& state) {
  model::Document doc;
  for (int64_t i = 0; i < state.range(0); ++i) {
    model::Event e;
    e.id = "same";
    e.kind = "note";
    e.pitches.push_back(pitch::Pitch{"C", 4, {}});
    model::push(doc.events, std::move(e));
  }
  const json::Value result = command::result_ok("c", "applied", 0, 1, {"same", "other"});
  const json::Value envelope = json::Object{{"command", json::Object{{"type", json::Value("set_pitch")}}}};
  for (auto _ : state) benchmark::DoNotOptimize(command::build_edit_echo(doc, doc, result, envelope));
  state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_EditEchoRepeatedId)->Range(1 << 10, 1 << 20)->Complexity();

}  // namespace
