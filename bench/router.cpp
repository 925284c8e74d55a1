// The command body router: the cost of a lookup, of a full-size batch whose
// children do nothing, and of remapping a command's ids against a large map.

#include <benchmark/benchmark.h>
#include <fmt/format.h>

#include <string>

#include "command/musical_child.h"
#include "command/route_table.h"
#include "command/router.h"
#include "json/reader.h"
#include "model/document.h"

namespace {

json::Value parsed(const std::string& text) { return *json::parse(text); }

void BM_RouteSetTitleNoOp(benchmark::State& state) {
  model::Document doc;
  doc.document_id = "doc";
  doc.title = "Same";
  const json::Value command = parsed(R"({"type":"set_title","title":"Same"})");
  for (auto _ : state) benchmark::DoNotOptimize(command::apply_command_body(doc, command, "c1", nullptr));
}
BENCHMARK(BM_RouteSetTitleNoOp);

void BM_BatchOf4096Lyrics(benchmark::State& state) {
  auto previous = command::replace_route(
      "set_lyric", command::make_route<command::CallForm::DocumentCommand>(
                       [](model::Document&, const json::Value&) { return command::Outcome(command::Applied{}); }));
  std::string children;
  for (int k = 0; k < 4096; ++k) children += fmt::format(R"({}{{"type":"set_lyric","n":{}}})", k ? "," : "", k);
  const json::Value command = parsed(fmt::format(R"({{"type":"command_batch","commands":[{}]}})", children));
  model::Document doc;
  for (auto _ : state) benchmark::DoNotOptimize(command::apply_command_body(doc, command, "c1", nullptr));
  command::replace_route("set_lyric", std::move(previous));
}
BENCHMARK(BM_BatchOf4096Lyrics)->Unit(benchmark::kMicrosecond);

void BM_RemapPitchIds(benchmark::State& state) {
  const auto events = static_cast<int>(state.range(0));
  command::IdMap event_map;
  for (int k = 0; k < events; ++k) event_map.emplace(fmt::format("e{}", k), fmt::format("n{}", k));
  std::string ids;
  for (int k = 0; k < 1000; ++k) ids += fmt::format(R"({}"e{}_p0")", k ? "," : "", k * 7 % events);
  const json::Value command = parsed(fmt::format(R"({{"type":"set_pitch","pitch_ids":[{}]}})", ids));
  for (auto _ : state) {
    json::Value copy = command;
    command::remap_command_value(copy, "", event_map, {}, {}, {}, {}, {});
    benchmark::DoNotOptimize(copy);
  }
}
BENCHMARK(BM_RemapPitchIds)->Arg(1000)->Arg(100000)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
