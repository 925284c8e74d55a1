#pragma once
// Documents and snapshots for the snapshot tests: the persist tests' clean
// piano score, a long version of it, and snapshots encoded straight from
// bytes with chosen chunk starts.

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "core/persist/gate/gate_fixture.h"
#include "history/chunk_identity.h"
#include "history/payload_bytes.h"
#include "history/snapshot.h"
#include "model/document.h"

namespace snapshot_fixture {

using rational::Rational;

// Every test that touches per-thread memos runs on a fresh thread, so it
// starts without a last capture, a live memo or a digest memo.
template <class F>
void on_fresh_thread(F&& f) {
  std::thread t(std::forward<F>(f));
  t.join();
}

inline model::Document clean_score() { return gate_fixture::clean_score(); }

// The clean score with `bars` bars of four quarter notes on the right hand
// and one on the left: large enough to be cut into many chunks.
inline model::Document long_score(int bars) {
  model::Document d = clean_score();
  static const char* const kSteps[] = {"C", "D", "E", "F", "G", "A", "B"};
  for (int bar = 4; bar <= bars; ++bar) {
    const std::string m = "m" + std::to_string(bar);
    model::Measure measure;
    measure.id = m;
    measure.order = bar;
    measure.duration = Rational{1, 1};
    d.measures.push_back(measure);
    for (int beat = 0; beat < 4; ++beat)
      model::push(d.events, gate_fixture::note(fmt::format("e{}_{}", bar, beat), m, "v_rh",
                                               *Rational::make(beat, 4), kSteps[(bar + beat) % 7], 4 + beat % 2));
    model::push(d.events, gate_fixture::note(fmt::format("l{}", bar), m, "v_lh", Rational{0, 1}, "C", 3));
  }
  return d;
}

// A snapshot of `bytes` cut at `starts` (a first start of 0 is implied),
// with the chunk digests and snapshot digest of the real rule.
inline history::Snapshot encode_bytes(std::string bytes, std::vector<std::uint64_t> starts = {},
                                      std::string_view document_id = "doc-1") {
  auto payload = std::make_shared<const history::PayloadBytes>(history::PayloadBytes::from_bytes(std::move(bytes)));
  std::vector<history::ChunkStart> cut;
  starts.insert(starts.begin(), 0);
  for (std::size_t k = 0; k < starts.size(); ++k) {
    const std::uint64_t end = k + 1 < starts.size() ? starts[k + 1] : payload->total;
    cut.push_back(history::ChunkStart{starts[k], payload->sha256(starts[k], end)});
  }
  model::Document owner = model::Document::make(document_id);
  owner.revision = 7;
  auto encoded = history::Snapshot::encode(payload, history::chunk_digest_text(cut), cut, owner, false, {});
  EXPECT_TRUE(encoded) << encoded.error();
  return *encoded;
}

// A copy whose chunk list is its own, so that a test may replace chunks.
inline history::Snapshot with_chunks(history::Snapshot s, history::ChunkList chunks) {
  s.chunks = std::make_shared<const history::ChunkList>(std::move(chunks));
  return s;
}

}  // namespace snapshot_fixture
