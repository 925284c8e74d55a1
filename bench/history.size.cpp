// How much the history grows: the compressed chunks a one-note edit adds to
// the resident history, on a 20,000-event score over 100 edits and on the
// 200,000-event score over a few, beside git storing the same versions of the
// document JSON (a commit each, then `git gc`) and beside one gzip file per
// version. Sizes are reported as counters; the time is the edits' captures.

#include <benchmark/benchmark.h>
#include <fmt/format.h>
#include <unistd.h>
#include <zlib.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "history/budget.h"
#include "history/capture_shared.h"
#include "history/snapshot.h"
#include "model/document_json.h"
#include "orchestral_score.h"
#include "records/api.h"

namespace {

namespace fs = std::filesystem;

std::uint64_t gzip_size(const std::string& text) {
  uLongf bound = compressBound(text.size());
  std::vector<Bytef> out(bound);
  if (compress2(out.data(), &bound, reinterpret_cast<const Bytef*>(text.data()), text.size(), 6) != Z_OK) std::abort();
  return bound + 18 - 6;  // gzip's header and trailer in place of zlib's
}

// The pack git makes of the versions, one commit each, after `git gc`; 0 when
// git is missing.
std::uint64_t git_pack_size(const std::vector<std::string>& versions) {
  const fs::path repo = fs::temp_directory_path() / fmt::format("qm-bench-git-{}", ::getpid());
  fs::remove_all(repo);
  fs::create_directories(repo);
  const std::string git = fmt::format("git -C '{}' -c user.name=bench -c user.email=bench@localhost ", repo.native());
  if (std::system((git + "init -q").c_str()) != 0) return 0;
  for (std::size_t k = 0; k < versions.size(); ++k) {
    std::ofstream(repo / "score.json", std::ios::binary) << versions[k];
    if (std::system((git + fmt::format("commit -qam v{} --allow-empty", k)).c_str()) != 0 && k > 0) return 0;
    if (k == 0 && std::system((git + "add score.json && " + git + "commit -qm v0").c_str()) != 0) return 0;
  }
  if (std::system((git + "gc -q --aggressive").c_str()) != 0) return 0;
  std::uint64_t bytes = 0;
  for (const auto& entry : fs::directory_iterator(repo / ".git" / "objects" / "pack"))
    if (entry.path().extension() == ".pack") bytes += fs::file_size(entry.path());
  fs::remove_all(repo);
  return bytes;
}

// `edits` one-note edits, each captured and recorded as an undo entry and a
// group, as the commit does.
void history_growth(benchmark::State& state) {
  const int bars = static_cast<int>(state.range(0));
  const int edits = static_cast<int>(state.range(1));
  const bool compare = state.range(2) != 0;
  std::vector<std::uint64_t> growth;
  std::uint64_t resident = 0, first = 0, gzip_total = 0, events = 0;
  std::vector<std::string> versions;
  for (auto _ : state) {
    state.PauseTiming();
    model::Document live = bench::orchestral_score(bars);
    events = live.events->size();
    live.revision = 1;
    growth.clear();
    versions.clear();
    state.ResumeTiming();
    auto previous = history::capture_live_shared(live);
    if (!previous) std::abort();
    first = history::Snapshot::compressed_bytes(*previous);
    std::uint64_t before_bytes = 0;
    for (int k = 0; k < edits; ++k) {
      model::Document next = live;
      const int staff = (k * 7) % bench::kScoreStaves, bar = (k * 13) % bars;
      model::Event* e = next.event_mut(fmt::format("e{}_{}_{}", staff, bar, 0));
      if (e == nullptr || e->pitches.empty()) std::abort();
      e->pitches[0].octave = e->pitches[0].octave == 2 ? 5 : 2;
      next.revision = live.revision + 1;
      auto after = history::capture_live_shared(next);
      if (!after) std::abort();
      next.undo_stack.push_back({fmt::format("c{}", k), *previous});
      if (!history::record_group(next, fmt::format("c{}", k), *previous, *after)) std::abort();
      state.PauseTiming();
      const std::uint64_t now = history::resident_bytes(next);
      if (k > 0) growth.push_back(now - before_bytes);
      before_bytes = now;
      if (compare) versions.push_back(records::to_json(next));
      state.ResumeTiming();
      live = std::move(next);
      previous = std::move(after);
    }
    resident = history::resident_bytes(live);
  }
  std::sort(growth.begin(), growth.end());
  state.counters["events"] = static_cast<double>(events);
  state.counters["median_growth_bytes"] = growth.empty() ? 0.0 : static_cast<double>(growth[growth.size() / 2]);
  state.counters["resident_bytes"] = static_cast<double>(resident);
  state.counters["first_capture_bytes"] = static_cast<double>(first);
  if (compare) {
    for (const std::string& v : versions) gzip_total += gzip_size(v);
    const std::uint64_t pack = git_pack_size(versions);
    state.counters["gzip_files_bytes"] = static_cast<double>(gzip_total);
    state.counters["git_pack_bytes"] = static_cast<double>(pack);
    state.counters["x_git_pack"] = pack ? static_cast<double>(resident) / static_cast<double>(pack) : 0.0;
    state.counters["gzip_over_resident"] = static_cast<double>(gzip_total) / static_cast<double>(resident);
  }
}

}  // namespace

// 40 bars of 40 staves: about 20,000 events, 100 edits, with git and gzip.
BENCHMARK(history_growth)->Args({40, 100, 1})->Iterations(1)->Unit(benchmark::kMillisecond);
// The 200,000-event score: growth per edit over 10 edits.
BENCHMARK(history_growth)->Args({bench::kScoreBars, 10, 0})->Iterations(1)->Unit(benchmark::kMillisecond);
