// Throughput of the core's JSON reader and writer on one large, deterministic,
// score-shaped text: against nlohmann::json for both, and against RapidJSON's
// and simdjson's DOM parses for reading.

#include <benchmark/benchmark.h>
#include <fmt/format.h>

#include <charconv>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <malloc.h>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "json/reader.h"
#include "json/writer.h"
#include "other_parsers.h"
#include "rates.h"
#include "splitmix.h"

namespace {

constexpr std::size_t kTargetBytes = 50u * 1024 * 1024;
constexpr std::uint64_t kSeed = 0x5eed'c0de'2024'0001ull;
constexpr double kGoalRatio = 3.0;
// Our value tree against RapidJSON's DOM.
constexpr double kReadGoalRatio = 1.0;

using bench::Rng;

// Writes the text directly, keys in authoring (not sorted) order, so the
// reader also pays for ordering members.
class ScoreWriter {
 public:
  std::string build(std::size_t target) {
    out_.reserve(target + target / 16);
    out_ += R"j({"format":"score","version":3,"title":"S\u00e9r\u00e9nade \"Nr. 1\" \u2014 Grüße aus Köln",)j";
    out_ += R"j("composer":"Anonyme (1750–1810)","subtitle":"für Violine\tund Klavier\n2. Satz",)j";
    out_ += R"j("meta":{"created":"2024-05-01T12:00:00Z","tempo":72.5,"swing":0.6666666666666666,)j";
    out_ += R"j("draft":true,"license":null},)j";
    out_ += "\"measures\":[\n";
    for (std::uint64_t m = 1; out_.size() < target; ++m) {
      if (m > 1) out_ += ",\n";
      measure(m);
    }
    out_ += "\n]}\n";
    return std::move(out_);
  }

 private:
  void num(std::uint64_t v) {
    char buf[24];
    const char* end = std::to_chars(buf, buf + sizeof buf, v).ptr;
    out_.append(buf, static_cast<std::size_t>(end - buf));
  }
  void num(std::int64_t v) {
    char buf[24];
    const char* end = std::to_chars(buf, buf + sizeof buf, v).ptr;
    out_.append(buf, static_cast<std::size_t>(end - buf));
  }
  void key(std::string_view k) {
    out_ += '"';
    out_ += k;
    out_ += "\":";
  }
  void str(std::string_view s) {
    out_ += '"';
    out_ += s;
    out_ += '"';
  }
  void rational(std::int64_t n, std::uint64_t d) {
    out_ += "{\"n\":";
    num(n);
    out_ += ",\"d\":";
    num(d);
    out_ += '}';
  }

  void measure(std::uint64_t number) {
    static constexpr std::uint64_t kDenominators[] = {2, 4, 4, 4, 8};
    out_ += '{';
    key("number");
    num(number);
    out_ += ',';
    key("time");
    rational(2 + rng_.below(5), rng_.pick(kDenominators));
    out_ += ',';
    key("key");
    out_ += "{\"fifths\":";
    num(static_cast<std::int64_t>(rng_.below(15)) - 7);
    out_ += ",\"mode\":\"major\"},";
    key("tempo");
    if (rng_.percent(10)) {
      static constexpr const char* kTempos[] = {"60", "96.5", "120", "1.32e2", "84.25"};
      out_ += rng_.pick(kTempos);
    } else {
      out_ += "null";
    }
    out_ += ',';
    key("staves");
    out_ += '[';
    const std::uint32_t staves = 2 + rng_.below(3);
    for (std::uint32_t s = 0; s < staves; ++s) {
      if (s) out_ += ',';
      staff(s);
    }
    out_ += "]}";
  }

  void staff(std::uint32_t index) {
    static constexpr const char* kClefs[] = {"treble", "bass", "alto", "tenor", "percussion"};
    out_ += '{';
    key("index");
    num(std::uint64_t{index});
    out_ += ',';
    key("clef");
    str(rng_.pick(kClefs));
    out_ += ',';
    key("lines");
    num(std::uint64_t{5});
    out_ += ',';
    key("visible");
    out_ += rng_.percent(95) ? "true" : "false";
    out_ += ',';
    key("voices");
    out_ += '[';
    const std::uint32_t voices = 1 + rng_.below(2);
    for (std::uint32_t v = 0; v < voices; ++v) {
      if (v) out_ += ',';
      out_ += '{';
      key("voice");
      num(std::uint64_t{v + 1});
      out_ += ',';
      key("events");
      out_ += '[';
      const std::uint32_t events = 4 + rng_.below(9);
      for (std::uint32_t e = 0; e < events; ++e) {
        if (e) out_ += ',';
        event();
      }
      out_ += "]}";
    }
    out_ += "]}";
  }

  void event() {
    static constexpr std::uint64_t kDenominators[] = {1, 2, 4, 8, 8, 16, 16, 32};
    static constexpr const char* kSteps[] = {"C", "D", "E", "F", "G", "A", "B"};
    static constexpr std::int64_t kAlters[] = {-1, 0, 0, 0, 0, 1};
    static constexpr const char* kFlags[] = {"stem-up", "stem-down", "beam", "slur", "tie",
                                             "staccato", "accent", "fermata", "cue", "grace"};
    // Stored already escaped: quotes, backslashes, control escapes, \u
    // escapes with a surrogate pair, and raw UTF-8.
    static constexpr const char* kLyrics[] = {
        "Ave",        "Grüße",          "ça va",            R"j(\"dolce\")j",     R"j(line\nbreak)j",
        R"j(tab\there)j", R"j(\u00e9t\u00e9)j", R"j(\ud834\udd1e clef)j", "音楽",            "♯ & ♭",
        R"j(back\\slash)j", R"j(a\/b)j",    "Ἀλληλούϊα",        "mi-",              "re"};

    out_ += '{';
    key("id");
    char id[16];
    auto r = std::to_chars(id + 1, id + sizeof id, 100000 + next_id_++);
    id[0] = 'e';
    str(std::string_view(id, static_cast<std::size_t>(r.ptr - id)));
    const bool rest = rng_.percent(15);
    out_ += ',';
    key("kind");
    str(rest ? "rest" : "note");
    out_ += ',';
    key("offset");
    rational(rng_.below(16), rng_.pick(kDenominators));
    out_ += ',';
    key("duration");
    rational(1 + rng_.below(3), rng_.pick(kDenominators));
    out_ += ',';
    key("pitch");
    if (rest) {
      out_ += "null";
    } else {
      out_ += '{';
      key("step");
      str(rng_.pick(kSteps));
      out_ += ',';
      key("octave");
      num(std::uint64_t{2 + rng_.below(5)});
      out_ += ',';
      key("alter");
      if (rng_.percent(3)) rational(1, 2);
      else rational(rng_.pick(kAlters), 1);
      out_ += '}';
    }
    out_ += ',';
    key("flags");
    out_ += '[';
    const std::uint32_t flags = rng_.below(4);
    for (std::uint32_t f = 0; f < flags; ++f) {
      if (f) out_ += ',';
      str(rng_.pick(kFlags));
    }
    out_ += ']';
    out_ += ',';
    key("velocity");
    static constexpr const char* kVelocities[] = {"0.75", "0.5", "1.0", "0.875", "0.625"};
    out_ += rng_.pick(kVelocities);
    out_ += ',';
    key("tuning");
    static constexpr const char* kTunings[] = {"0", "1e-3", "-2.5e-2", "0.0", "1.25E+1"};
    out_ += rng_.pick(kTunings);
    out_ += ',';
    key("tied");
    out_ += rng_.percent(10) ? "true" : "false";
    out_ += ',';
    key("grace");
    out_ += rng_.percent(5) ? "true" : "null";
    if (rng_.percent(10)) {
      // Doubles of many distinct values too, not only a few repeated ones.
      out_ += ',';
      key("gap");
      char digits[8];
      std::snprintf(digits, sizeof digits, "%05u", static_cast<unsigned>(rng_.below(100000)));
      out_ += "0.";
      out_ += digits;
    }
    if (rng_.percent(8)) {
      out_ += ',';
      key("lyric");
      str(rng_.pick(kLyrics));
    }
    if (rng_.percent(4)) {
      out_ += ',';
      key("dynamics");
      out_ += "{\"mark\":\"mf\",\"level\":";
      num(std::int64_t{static_cast<std::int64_t>(rng_.below(200)) - 100});
      out_ += '}';
    }
    out_ += '}';
  }

  std::string out_;
  Rng rng_{kSeed};
  std::uint64_t next_id_ = 0;
};

const std::string& score_text() {
  static const std::string text = ScoreWriter{}.build(kTargetBytes);
  return text;
}

const json::Value& our_tree() {
  static const json::Value tree = [] {
    auto v = json::parse(score_text());
    if (!v) {
      fmt::print(stderr, "generated text does not parse: {}\n", v.error().to_string());
      std::exit(1);
    }
    return std::move(*v);
  }();
  return tree;
}

const nlohmann::json& their_tree() {
  static const nlohmann::json tree = nlohmann::json::parse(score_text());
  return tree;
}

constexpr int kIterations = 3;
constexpr int kRepetitions = 5;

// Output sizes of the two writers, for the summary.
std::size_t g_our_out_bytes = 0;
std::size_t g_their_out_bytes = 0;

using bench::set_rate;

// Every benchmark does its work once untimed first, which leaves the heap as
// the measured iterations will find it. Freeing a tree is left out of the
// reading time for both libraries.

void BM_our_read(benchmark::State& state) {
  const std::string& text = score_text();
  benchmark::DoNotOptimize(json::parse(text));
  for (auto _ : state) {
    auto v = json::parse(text);
    if (!v) {
      state.SkipWithError(v.error().to_string().c_str());
      break;
    }
    benchmark::DoNotOptimize(*v);
    state.PauseTiming();
    v = json::Value();
    state.ResumeTiming();
  }
  set_rate(state, text.size());
}

void BM_our_write(benchmark::State& state) {
  const json::Value& tree = our_tree();
  std::string out;
  json::write_compact(out, tree);
  if (g_our_out_bytes == 0) {
    // Once: what is measured must be right.
    auto back = json::parse(out);
    if (!back || !(*back == tree)) {
      state.SkipWithError("the written text does not read back to the same tree");
      return;
    }
    g_our_out_bytes = out.size();
  }
  for (auto _ : state) {
    out.clear();
    json::write_compact(out, tree);
    benchmark::DoNotOptimize(out.data());
    benchmark::ClobberMemory();
  }
  set_rate(state, out.size());
}

void BM_nlohmann_parse(benchmark::State& state) {
  const std::string& text = score_text();
  benchmark::DoNotOptimize(nlohmann::json::parse(text));
  for (auto _ : state) {
    nlohmann::json j = nlohmann::json::parse(text);
    benchmark::DoNotOptimize(j);
    state.PauseTiming();
    j = nullptr;
    state.ResumeTiming();
  }
  set_rate(state, text.size());
}

void BM_rapidjson_parse(benchmark::State& state) { bench::rapidjson_parse(state, score_text()); }
void BM_simdjson_parse(benchmark::State& state) { bench::simdjson_parse(state, score_text()); }

// nlohmann::json has no public way to write into an existing string, so each
// dump builds a new one.
void BM_nlohmann_dump(benchmark::State& state) {
  const nlohmann::json& tree = their_tree();
  const std::size_t bytes = tree.dump().size();
  g_their_out_bytes = bytes;
  for (auto _ : state) {
    std::string out = tree.dump();
    benchmark::DoNotOptimize(out.data());
    benchmark::ClobberMemory();
  }
  set_rate(state, bytes);
}

void configure(benchmark::internal::Benchmark* b) { bench::repeat_runs(b, kIterations, kRepetitions); }

// Each pair runs back to back, so that a slow spell of the machine tends to
// fall on both sides of a ratio. (Interleaving the runs at random would mix
// the heaps: a parse just after the other library's is slowed by the free
// lists that one left.)
BENCHMARK(BM_our_read)->Apply(configure);
BENCHMARK(BM_rapidjson_parse)->Apply(configure);
BENCHMARK(BM_simdjson_parse)->Apply(configure);
BENCHMARK(BM_nlohmann_parse)->Apply(configure);
BENCHMARK(BM_our_write)->Apply(configure);
BENCHMARK(BM_nlohmann_dump)->Apply(configure);

void print_summary(const bench::RateReporter& reporter) {
  auto rate = [&](const char* name) { return reporter.rate(name); };
  const double our_read = rate("BM_our_read"), their_read = rate("BM_nlohmann_parse");
  const double our_write = rate("BM_our_write"), their_write = rate("BM_nlohmann_dump");
  // goal 0: the ratio is reported, not judged.
  auto row = [](const char* what, double ours, double theirs, double goal) {
    if (ours <= 0 || theirs <= 0) {
      fmt::print("{:<18} {:>10} {:>10} {:>8}  not measured\n", what, ours > 0 ? fmt::format("{:.1f}", ours) : "-",
                 theirs > 0 ? fmt::format("{:.1f}", theirs) : "-", "-");
      return;
    }
    const double ratio = ours / theirs;
    const std::string verdict =
        goal > 0 ? fmt::format("  goal >= {:.0f}x: {}", goal, ratio >= goal ? "met" : "MISSED") : std::string();
    fmt::print("{:<18} {:>10.1f} {:>10.1f} {:>7.2f}x{}\n", what, ours, theirs, ratio, verdict);
  };
  fmt::print("\nJSON text read: {:.1f} MB; written: ours {:.1f} MB, nlohmann {:.1f} MB\n",
             static_cast<double>(score_text().size()) / 1e6, static_cast<double>(g_our_out_bytes) / 1e6,
             static_cast<double>(g_their_out_bytes) / 1e6);
  fmt::print("MB/s, median of {} runs of {} iterations:\n", kRepetitions, kIterations);
  fmt::print("{:<18} {:>10} {:>10} {:>8}\n", "", "ours", "theirs", "ratio");
  row("read / RapidJSON", our_read, rate("BM_rapidjson_parse"), kReadGoalRatio);
  row("read / simdjson", our_read, rate("BM_simdjson_parse"), 0);
  row("read / nlohmann", our_read, their_read, kGoalRatio);
  row("write / nlohmann", our_write, their_write, kGoalRatio);
}

}  // namespace

int main(int argc, char** argv) {
  // Keep freed memory in the heap: glibc would otherwise hand a freed tree
  // back to the kernel, and every run would fault hundreds of MB in again
  // and measure the kernel rather than the libraries.
  mallopt(M_TRIM_THRESHOLD, INT_MAX);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  // The trees the writers walk are built up front in a fresh heap, so their
  // layout does not depend on which benchmark happened to run before.
  our_tree();
  their_tree();
  bench::RateReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  print_summary(reporter);
  return 0;
}
