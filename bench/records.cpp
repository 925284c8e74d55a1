// Throughput of the typed record readers and writers on a large events table,
// beside the generic value-tree parse of the same text and nlohmann's dump of
// the same data.

#include <benchmark/benchmark.h>
#include <fmt/format.h>
#include <malloc.h>

#include <climits>
#include <cstdint>
#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <type_traits>
#include <vector>

#include "events_text.h"
#include "json/reader.h"
#include "json/writer.h"
#include "model/events_json.h"
#include "records/api.h"
#include "wide_records.h"

namespace {

using bench::events_text;
using bench::kEvents;

const std::vector<model::Event>& events() {
  static const std::vector<model::Event> v = bench::make_events();
  return v;
}

nlohmann::json to_nlohmann(const json::Value& v) {
  switch (v.kind()) {
    case json::Kind::Null: return nullptr;
    case json::Kind::Bool: return v.as_bool();
    case json::Kind::Unsigned: return v.as_unsigned();
    case json::Kind::Negative: return v.as_negative();
    case json::Kind::Double: return v.as_double_value();
    case json::Kind::String: return v.as_string();
    case json::Kind::Array: {
      nlohmann::json a = nlohmann::json::array();
      for (const auto& e : v.as_array()) a.push_back(to_nlohmann(e));
      return a;
    }
    case json::Kind::Object: {
      nlohmann::json o = nlohmann::json::object();
      for (const auto& [k, e] : v.as_object()) o[k] = to_nlohmann(e);
      return o;
    }
  }
  return nullptr;
}

// Every row is rated against the same text size, so the rates compare
// directly: bytes/s of that text, and seconds per event.
void rate(benchmark::State& state) {
  const auto n = static_cast<double>(state.iterations());
  state.counters["bytes/s"] =
      benchmark::Counter(static_cast<double>(events_text().size()) * n, benchmark::Counter::kIsRate);
  state.counters["per_event"] =
      benchmark::Counter(static_cast<double>(kEvents) * n, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_typed_read(benchmark::State& state) {
  const std::string& text = events_text();
  for (auto _ : state) {
    auto v = records::from_json<std::vector<model::Event>>(text);
    if (!v || v->size() != kEvents) state.SkipWithError("read failed");
    benchmark::DoNotOptimize(v);
  }
  rate(state);
}

void BM_tracked_read(benchmark::State& state) {
  const std::string& text = events_text();
  for (auto _ : state) {
    records::IgnoredKeySet ignored;
    auto v = records::from_json_tracked<std::vector<model::Event>>(text, ignored);
    if (!v || !ignored.empty()) state.SkipWithError("read failed");
    benchmark::DoNotOptimize(v);
  }
  rate(state);
}

void BM_typed_write(benchmark::State& state) {
  const auto& v = events();
  std::string out;
  for (auto _ : state) {
    out.clear();
    records::append_json(out, v);
    benchmark::DoNotOptimize(out.data());
  }
  if (out != events_text()) state.SkipWithError("write differs");
  rate(state);
}

void BM_value_tree_write(benchmark::State& state) {
  const auto& v = events();
  for (auto _ : state) {
    json::Value tree = records::to_value(v);
    benchmark::DoNotOptimize(tree);
  }
  rate(state);
}

void BM_generic_parse(benchmark::State& state) {
  const std::string& text = events_text();
  for (auto _ : state) {
    auto tree = json::parse(text);
    if (!tree) state.SkipWithError("parse failed");
    benchmark::DoNotOptimize(tree);
  }
  rate(state);
}

void BM_nlohmann_dump(benchmark::State& state) {
  const nlohmann::json tree = to_nlohmann(records::to_value(events()));
  for (auto _ : state) {
    std::string out = tree.dump();
    benchmark::DoNotOptimize(out.data());
  }
  rate(state);
}

// One wide record read typed and parsed generically from the same text: the
// cost of finding each key among many fields.
template <class W>
const std::string& wide_text() {
  static const std::string t = [] {
    if constexpr (std::is_same_v<W, bench::Wide177>) return records::to_json(bench::make_wide177());
    else return records::to_json(bench::make_wide30());
  }();
  return t;
}

template <class W>
void BM_wide_read(benchmark::State& state) {
  const std::string& text = wide_text<W>();
  for (auto _ : state) {
    auto v = records::from_json<W>(text);
    if (!v) state.SkipWithError("read failed");
    benchmark::DoNotOptimize(v);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(text.size()) * state.iterations());
}

template <class W>
void BM_wide_parse(benchmark::State& state) {
  const std::string& text = wide_text<W>();
  for (auto _ : state) {
    auto tree = json::parse(text);
    if (!tree) state.SkipWithError("parse failed");
    benchmark::DoNotOptimize(tree);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(text.size()) * state.iterations());
}

BENCHMARK(BM_wide_read<bench::Wide177>)->Name("BM_wide177_read")->Unit(benchmark::kMicrosecond)->MinTime(1.0);
BENCHMARK(BM_wide_parse<bench::Wide177>)->Name("BM_wide177_parse")->Unit(benchmark::kMicrosecond)->MinTime(1.0);
BENCHMARK(BM_wide_read<bench::Wide30>)->Name("BM_wide30_read")->Unit(benchmark::kMicrosecond)->MinTime(1.0);
BENCHMARK(BM_wide_parse<bench::Wide30>)->Name("BM_wide30_parse")->Unit(benchmark::kMicrosecond)->MinTime(1.0);

BENCHMARK(BM_typed_read)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);
BENCHMARK(BM_tracked_read)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);
BENCHMARK(BM_typed_write)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);
BENCHMARK(BM_value_tree_write)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);
BENCHMARK(BM_generic_parse)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);
BENCHMARK(BM_nlohmann_dump)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);

// Keeps the console output and remembers each benchmark's time per event (the
// median when repetitions are asked for, else the last run).
class TimeReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& run : runs) {
      if (run.error_occurred) continue;
      if (run.run_name.function_name.rfind("BM_wide", 0) == 0) {
        const bool wide_median = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
        Entry& w = wide_seconds[run.run_name.function_name];
        if (wide_median || (run.run_type == Run::RT_Iteration && !w.from_median))
          w = Entry{run.GetAdjustedRealTime() * 1e-6, wide_median};
        continue;
      }
      auto it = run.counters.find("per_event");
      if (it == run.counters.end()) continue;
      const bool median = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
      if (run.run_type != Run::RT_Iteration && !median) continue;
      Entry& e = seconds_per_event[run.run_name.function_name];
      if (median || !e.from_median) e = Entry{it->second.value, median};
    }
  }

  struct Entry {
    double s = 0;
    bool from_median = false;
  };
  std::map<std::string, Entry> seconds_per_event;
  std::map<std::string, Entry> wide_seconds;  // per read, in seconds
};

void print_summary(const TimeReporter& reporter) {
  auto secs = [&](const char* name) {
    auto it = reporter.seconds_per_event.find(name);
    return it == reporter.seconds_per_event.end() ? 0.0 : it->second.s * kEvents;
  };
  const double mb = static_cast<double>(events_text().size()) / 1e6;
  fmt::print("\n{} events, {:.1f} MB of compact JSON\n", kEvents, mb);
  fmt::print("{:<22} {:>10} {:>10}\n", "", "ns/event", "MB/s");
  const char* const rows[][2] = {{"typed read", "BM_typed_read"},         {"path-tracking read", "BM_tracked_read"},
                                 {"typed write", "BM_typed_write"},       {"value-tree write", "BM_value_tree_write"},
                                 {"json::parse", "BM_generic_parse"},     {"nlohmann dump", "BM_nlohmann_dump"}};
  for (const auto& r : rows) {
    const double s = secs(r[1]);
    if (s <= 0) fmt::print("{:<22} {:>10} {:>10}\n", r[0], "-", "-");
    else fmt::print("{:<22} {:>10.1f} {:>10.1f}\n", r[0], s * 1e9 / kEvents, mb / s);
  }
  auto goal = [](const char* what, double ratio, const char* rule, bool met) {
    fmt::print("{:<44} {:>6.2f}  {}\n", what, ratio, met ? "met" : fmt::format("MISSED ({})", rule));
  };
  const double read = secs("BM_typed_read"), tracked = secs("BM_tracked_read"), parse = secs("BM_generic_parse");
  const double write = secs("BM_typed_write"), dump = secs("BM_nlohmann_dump");
  fmt::print("\nGoals\n");
  if (read > 0 && parse > 0)
    goal("typed read time / json::parse time", read / parse, "goal <= 1.00", read <= parse);
  if (read > 0 && tracked > 0)
    goal("path-tracking read time / typed read time", tracked / read, "goal <= 1.50", tracked <= 1.5 * read);
  for (const char* width : {"177", "30"}) {
    auto w = [&](const char* op) {
      auto it = reporter.wide_seconds.find(fmt::format("BM_wide{}_{}", width, op));
      return it == reporter.wide_seconds.end() ? 0.0 : it->second.s;
    };
    if (w("read") > 0 && w("parse") > 0)
      goal(fmt::format("{}-field record read / json::parse", width).c_str(), w("read") / w("parse"), "goal <= 1.50",
           w("read") <= 1.5 * w("parse"));
  }
  if (write > 0 && dump > 0)
    goal("nlohmann dump time / typed write time", dump / write, "goal >= 3.00", dump >= 3.0 * write);
}

}  // namespace

int main(int argc, char** argv) {
  // Keep freed memory in the heap, the record list's one large block too
  // (glibc would map it apart and unmap it when freed), so that no run pays
  // the kernel for faulting in what the run before gave back.
  mallopt(M_TRIM_THRESHOLD, INT_MAX);
  mallopt(M_MMAP_MAX, 0);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  // The text is built once before any timing, and one untimed read grows the
  // heap so that the first benchmark does not pay for it alone.
  (void)records::from_json<std::vector<model::Event>>(events_text());
  TimeReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  print_summary(reporter);
  return 0;
}
