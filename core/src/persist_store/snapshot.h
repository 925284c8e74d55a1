#pragma once
// The document snapshot of a working store, stored as content-addressed
// pieces (document_chunks) in manifest order (document_manifest) behind the
// view document_snapshot, so that a commit writes only the pieces that
// changed.

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "history/runtime_memo.h"
#include "persist_store/row_text.h"
#include "sqlite/connection.h"

namespace persist {

// The snapshot tables, the view and its triggers: other writers may store a
// whole text through the view as if it were a table.
extern const std::string_view kSnapshotSchemaBatch;

struct ManifestEntry {
  std::int64_t chunk_id = 0;
  history::Digest32 digest{};
  friend bool operator==(const ManifestEntry&, const ManifestEntry&) = default;
};

// What a snapshot write leaves for the next write on the same connection.
struct SnapshotMemo {
  std::vector<ManifestEntry> manifest;  // in seq order
  std::unordered_map<history::Digest32, std::int64_t, history::Digest32Hash> chunks;  // digest to chunk id
};

// Writes the snapshot inside the caller's transaction. Without a memo the
// snapshot schema is made sure of and the manifest rewritten; with one only
// changed manifest rows are written.
sqlite::Result<SnapshotMemo> write_chunked_snapshot(sqlite::Connection& connection, const RowText& row,
                                                    std::optional<std::span<const KnownSpan>> spans,
                                                    std::optional<SnapshotMemo> memo);

// The calling thread's count of pieces whose digest came from known spans.
std::uint64_t known_digest_hits();

}  // namespace persist
