#pragma once
// Snapshots made by hand for the budget tests: chunks whose deflated size is
// chosen (zero bytes standing in for compressed text), so that a history of
// 64 MiB costs an allocation rather than a compression.

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "history/budget.h"
#include "history/snapshot.h"
#include "model/document.h"

namespace budget_fixture {

inline constexpr std::uint64_t kMiB = 1024 * 1024;

inline std::shared_ptr<const history::Chunk> chunk(std::uint64_t deflated_bytes, std::uint8_t tag = 0) {
  history::Digest32 digest{};
  digest[0] = tag;
  return history::Chunk::packed(digest, deflated_bytes, std::vector<std::uint8_t>(deflated_bytes));
}

inline history::SharedChunkList list(history::ChunkList chunks) {
  return std::make_shared<const history::ChunkList>(std::move(chunks));
}

inline history::Snapshot snapshot(history::SharedChunkList chunks, std::uint64_t revision,
                                  std::string document_id = "doc-1") {
  history::Snapshot s;
  s.document_id = std::move(document_id);
  s.digest = std::string(64, 'a');
  s.chunks = std::move(chunks);
  s.revision = revision;
  return s;
}

// A snapshot of its own, holding one chunk of that many deflated bytes.
inline history::Snapshot sized(std::uint64_t deflated_bytes, std::uint64_t revision) {
  return snapshot(list({chunk(deflated_bytes)}), revision);
}

inline model::Document document(std::uint64_t revision = 0) {
  model::Document d = model::Document::make("doc-1");
  d.revision = revision;
  return d;
}

// Groups c1..cN at revisions 1..N, each after snapshot holding `bytes` of its
// own and each before snapshot the previous after.
inline void add_groups(model::Document& d, std::size_t n, std::uint64_t bytes) {
  history::Snapshot previous = sized(0, 0);
  for (std::size_t k = 1; k <= n; ++k) {
    history::Snapshot after = sized(bytes, k);
    d.history.applied_groups.push_back({"c" + std::to_string(k), previous, after});
    previous = after;
  }
  d.revision = n;
}

inline std::vector<std::string> group_ids(const model::Document& d) {
  std::vector<std::string> out;
  for (const auto& g : d.history.applied_groups) out.push_back(g.command_id);
  return out;
}

}  // namespace budget_fixture
