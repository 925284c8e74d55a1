// One set_pitch on the synthetic orchestral score (40 staves, 400 bars),
// committed into a working store: through the store's chunked snapshot on a
// kept connection (the memo and the history's cut, so only the changed
// pieces and manifest rows are written), against the naive commit of the
// whole stored text as one row. Both serialize the edited document and
// commit with full syncs; validation is left out of both.

#include <benchmark/benchmark.h>
#include <fmt/format.h>
#include <unistd.h>

#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <variant>

#include "command/set_pitch.h"
#include "history/chunk_identity.h"
#include "history/state_twin.h"
#include "json/reader.h"
#include "orchestral_score.h"
#include "persist/persisted_document.h"
#include "persist_store/connection.h"
#include "persist_store/working_store.h"
#include "sqlite/statement.h"

namespace {

namespace fs = std::filesystem;

struct Folder {
  fs::path path = fs::temp_directory_path() / fmt::format("qm-bench-store-{}", ::getpid());
  Folder() {
    fs::remove_all(path);
    fs::create_directories(path);
  }
  ~Folder() { fs::remove_all(path); }
};

// The pitch of one note in the middle of the score, alternately C4 and C5.
bool edit(model::Document& d, int flip) {
  static const json::Value up = *json::parse(
      R"({"type":"set_pitch","pitch_id":"e20_200_3_p0","pitch":{"step":"C","octave":5,"alter":{"n":0,"d":1}}})");
  static const json::Value down = *json::parse(
      R"({"type":"set_pitch","pitch_id":"e20_200_3_p0","pitch":{"step":"C","octave":4,"alter":{"n":0,"d":1}}})");
  auto outcome = command::set_pitch(d, flip % 2 ? up : down);
  ++d.revision;
  return std::holds_alternative<command::Applied>(outcome);
}

void BM_CommitChunkedSnapshot(benchmark::State& state) {
  Folder folder;
  model::Document d = bench::score();
  auto connection = persist::open_working_store_connection((folder.path / "store.sqlite").string());
  if (!connection) return state.SkipWithError(connection.error().c_str());
  std::optional<persist::CommitMemo> memo;
  int flip = 0;
  for (auto _ : state) {
    if (!edit(d, flip++)) return state.SkipWithError("set_pitch refused");
    auto live = history::live_payload_with_clean(d, nullptr);
    if (!live) return state.SkipWithError(live.error().message.c_str());
    auto cut = history::remembered_cut(*live->payload);
    auto written = persist::write_working_store(
        *connection, d, persist::RowText::payload(*live->payload),
        cut ? std::optional<std::span<const persist::KnownSpan>>(*cut) : std::nullopt, std::move(memo));
    if (!written) return state.SkipWithError(written.error().c_str());
    memo = std::move(*written);
  }
}
BENCHMARK(BM_CommitChunkedSnapshot)->Unit(benchmark::kMillisecond);

void BM_CommitWholeTextRow(benchmark::State& state) {
  Folder folder;
  model::Document d = bench::score();
  auto connection = persist::open_working_store_connection((folder.path / "store.sqlite").string());
  if (!connection) return state.SkipWithError(connection.error().c_str());
  if (!connection->execute_batch("CREATE TABLE whole (id INTEGER PRIMARY KEY, json TEXT NOT NULL);"))
    return state.SkipWithError("create table");
  int flip = 0;
  for (auto _ : state) {
    if (!edit(d, flip++)) return state.SkipWithError("set_pitch refused");
    auto text = persist::serialize_persisted_document(d);
    if (!text) return state.SkipWithError(text.error().c_str());
    bool ok = bool(sqlite::execute(*connection, "BEGIN IMMEDIATE"));
    auto insert = connection->prepare_cached("INSERT OR REPLACE INTO whole (id, json) VALUES (1, ?1)");
    ok = ok && insert && (*insert)->bind(1, *text) && (*insert)->run();
    ok = ok && bool(sqlite::execute(*connection, "COMMIT"));
    if (!ok) return state.SkipWithError("whole-text commit failed");
  }
}
BENCHMARK(BM_CommitWholeTextRow)->Unit(benchmark::kMillisecond);

}  // namespace
