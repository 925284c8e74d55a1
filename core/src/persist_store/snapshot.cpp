#include "persist_store/snapshot.h"

#include <algorithm>
#include <string>
#include <unordered_set>
#include <utility>

#include "history/chunk_identity.h"
#include "history/utf8_check.h"
#include "sqlite/statement.h"

namespace persist {
namespace {

thread_local std::uint64_t KNOWN_DIGEST_HITS = 0;

constexpr int kMismatch = 20;  // SQLite's data type mismatch
constexpr std::size_t kScanLimit = 16;  // replaced entries tested by scanning the new list

// A piece that is not UTF-8 is refused as SQLite would refuse a misused call.
std::unexpected<sqlite::Error> not_utf8(std::string message) { return sqlite::fail(kMismatch, std::move(message)); }

// Ends from the known spans, or none when they do not describe this text.
std::optional<std::vector<std::uint64_t>> span_ends(std::span<const KnownSpan> spans, std::uint64_t json_length,
                                                    std::uint64_t total) {
  std::vector<std::uint64_t> ends;
  ends.reserve(spans.size());
  for (std::size_t k = 0; k < spans.size(); ++k) {
    // Offsets must rise strictly inside the JSON text, or they are not a cut of it.
    if (spans[k].start >= json_length && !(json_length == 0 && spans[k].start == 0)) return std::nullopt;
    if (k > 0 && spans[k].start <= spans[k - 1].start) return std::nullopt;
    if (k > 0) ends.push_back(spans[k].start + kRowPrefixLength);
  }
  ends.push_back(total);
  return ends;
}

std::vector<std::uint64_t> cut_points(const RowText& row, std::optional<std::span<const KnownSpan>>& spans,
                                      std::string& scratch) {
  const std::uint64_t total = row.size();
  const bool wrapped = !row.is_text() || (row.text().starts_with(kStoredDocumentPrefix) && row.text().ends_with('}') &&
                                          total > kRowPrefixLength);
  if (spans && wrapped) {
    if (auto ends = span_ends(*spans, total - kRowPrefixLength - 1, total)) return std::move(*ends);
  }
  spans.reset();  // the rest of the write must not trust them
  if (row.is_text() && wrapped) {
    if (auto ends = history::remembered_ends(row.text().substr(kRowPrefixLength, total - kRowPrefixLength - 1));
        ends && !ends->empty()) {
      for (std::uint64_t& end : *ends) end += kRowPrefixLength;
      ends->back() = total;
      return std::move(*ends);
    }
  }
  return history::chunk_ends(row.spelled(scratch));
}

// Moves every end off the inside of a UTF-8 character and drops repeats.
void align_ends(const RowText& row, std::vector<std::uint64_t>& ends) {
  const std::uint64_t total = row.size();
  std::vector<std::uint64_t> aligned;
  aligned.reserve(ends.size());
  for (std::uint64_t end : ends) {
    end = std::min(end, total);
    if (end != 0)
      while (end < total && (row.byte(end) & 0xC0) == 0x80) ++end;
    if (end <= (aligned.empty() ? 0 : aligned.back())) continue;
    aligned.push_back(end);
  }
  // The pieces always cover the whole text, whatever the cut said.
  if (total > 0 && (aligned.empty() || aligned.back() != total)) aligned.push_back(total);
  ends = std::move(aligned);
}

sqlite::Result<void> load_digest_map(sqlite::Connection& connection, SnapshotMemo& memo) {
  auto read = connection.prepare_cached("SELECT digest, id FROM document_chunks WHERE digest IS NOT NULL");
  if (!read) return std::unexpected(read.error());
  for (;;) {
    auto row = (*read)->step();
    if (!row) return std::unexpected(row.error());
    if (!*row) break;
    if ((*read)->column_type(0) != sqlite::ColumnType::Blob) continue;
    auto digest = (*read)->read_blob(0);
    auto id = (*read)->read_int64(1);
    if (!digest || !id || digest->size() != 32) continue;
    history::Digest32 key{};
    std::copy(digest->begin(), digest->end(), key.begin());
    memo.chunks.emplace(key, *id);
  }
  return {};
}

sqlite::Result<void> prepare_schema(sqlite::Connection& connection) {
  auto kind = connection.prepare_cached("SELECT type FROM sqlite_master WHERE name='document_snapshot'");
  if (!kind) return std::unexpected(kind.error());
  auto row = (*kind)->step();
  if (!row) return std::unexpected(row.error());
  bool table = false;
  if (*row && (*kind)->column_type(0) == sqlite::ColumnType::Text) table = *(*kind)->read_text(0) == "table";
  (*kind)->reset();
  // An older store kept the whole text in a plain table.
  if (table)
    if (auto dropped = connection.execute_batch("DROP TABLE document_snapshot;"); !dropped) return dropped;
  return connection.execute_batch(kSnapshotSchemaBatch);
}

template <class... Args>
sqlite::Result<void> run_cached(sqlite::Connection& connection, std::string_view sql, const Args&... args) {
  auto statement = connection.prepare_cached(sql);
  if (!statement) return std::unexpected(statement.error());
  if (auto bound = (*statement)->bind_all(args...); !bound) return bound;
  return (*statement)->run();
}

sqlite::Result<void> write_manifest_fresh(sqlite::Connection& connection, SnapshotMemo& next) {
  if (auto cleared = run_cached(connection, "DELETE FROM document_manifest"); !cleared) return cleared;
  for (std::size_t seq = 0; seq < next.manifest.size(); ++seq) {
    if (auto put = run_cached(connection, "INSERT INTO document_manifest (seq, chunk_id) VALUES (?1, ?2)",
                              static_cast<std::int64_t>(seq), next.manifest[seq].chunk_id);
        !put)
      return put;
  }
  if (auto swept = run_cached(connection, "DELETE FROM document_chunks WHERE id NOT IN (SELECT chunk_id FROM document_manifest)");
      !swept)
    return swept;
  decltype(next.chunks) kept;
  for (const ManifestEntry& entry : next.manifest) kept.emplace(entry.digest, entry.chunk_id);
  next.chunks = std::move(kept);
  return {};
}

sqlite::Result<void> write_manifest_delta(sqlite::Connection& connection, const std::vector<ManifestEntry>& old,
                                          SnapshotMemo& next) {
  const std::vector<ManifestEntry>& now = next.manifest;
  if (now == old) return {};
  std::vector<ManifestEntry> replaced;
  const std::size_t common = std::min(old.size(), now.size());
  for (std::size_t seq = 0; seq < common; ++seq) {
    if (old[seq].chunk_id == now[seq].chunk_id) continue;
    if (auto put = run_cached(connection, "UPDATE document_manifest SET chunk_id = ?2 WHERE seq = ?1",
                              static_cast<std::int64_t>(seq), now[seq].chunk_id);
        !put)
      return put;
    replaced.push_back(old[seq]);
  }
  for (std::size_t seq = common; seq < now.size(); ++seq) {
    if (auto put = run_cached(connection, "INSERT INTO document_manifest (seq, chunk_id) VALUES (?1, ?2)",
                              static_cast<std::int64_t>(seq), now[seq].chunk_id);
        !put)
      return put;
  }
  if (now.size() < old.size()) {
    if (auto cut = run_cached(connection, "DELETE FROM document_manifest WHERE seq >= ?1", static_cast<std::int64_t>(now.size()));
        !cut)
      return cut;
    replaced.insert(replaced.end(), old.begin() + static_cast<std::ptrdiff_t>(now.size()), old.end());
  }
  std::unordered_set<std::int64_t> live;
  if (replaced.size() > kScanLimit)
    for (const ManifestEntry& entry : now) live.insert(entry.chunk_id);
  for (const ManifestEntry& gone : replaced) {
    const bool still_used = replaced.size() > kScanLimit
                                ? live.contains(gone.chunk_id)
                                : std::any_of(now.begin(), now.end(),
                                              [&](const ManifestEntry& entry) { return entry.chunk_id == gone.chunk_id; });
    if (still_used) continue;
    // A chunk referenced twice is deleted once: the map forgets it the first time.
    if (next.chunks.erase(gone.digest) == 0) continue;
    if (auto deleted = run_cached(connection, "DELETE FROM document_chunks WHERE id = ?1", gone.chunk_id); !deleted)
      return deleted;
  }
  return {};
}

}  // namespace

const std::string_view kSnapshotSchemaBatch =
    "CREATE TABLE IF NOT EXISTS document_chunks (id INTEGER PRIMARY KEY, digest BLOB UNIQUE, text TEXT NOT NULL);\n"
    "CREATE TABLE IF NOT EXISTS document_manifest (seq INTEGER PRIMARY KEY, chunk_id INTEGER NOT NULL REFERENCES "
    "document_chunks(id));\n"
    "CREATE VIEW IF NOT EXISTS document_snapshot (id, json) AS SELECT 1, group_concat(c.text, '' ORDER BY m.seq) "
    "FROM document_manifest m JOIN document_chunks c ON c.id = m.chunk_id HAVING count(*) > 0;\n"
    "CREATE TRIGGER IF NOT EXISTS document_snapshot_insert INSTEAD OF INSERT ON document_snapshot BEGIN "
    "DELETE FROM document_manifest; "
    "INSERT INTO document_chunks (digest, text) VALUES (NULL, NEW.json); "
    "INSERT INTO document_manifest (seq, chunk_id) VALUES (0, last_insert_rowid()); "
    "DELETE FROM document_chunks WHERE id NOT IN (SELECT chunk_id FROM document_manifest); END;\n"
    "CREATE TRIGGER IF NOT EXISTS document_snapshot_update INSTEAD OF UPDATE OF json ON document_snapshot BEGIN "
    "DELETE FROM document_manifest; "
    "INSERT INTO document_chunks (digest, text) VALUES (NULL, NEW.json); "
    "INSERT INTO document_manifest (seq, chunk_id) VALUES (0, last_insert_rowid()); "
    "DELETE FROM document_chunks WHERE id NOT IN (SELECT chunk_id FROM document_manifest); END;\n";

std::uint64_t known_digest_hits() { return KNOWN_DIGEST_HITS; }

sqlite::Result<SnapshotMemo> write_chunked_snapshot(sqlite::Connection& connection, const RowText& row,
                                                    std::optional<std::span<const KnownSpan>> spans,
                                                    std::optional<SnapshotMemo> memo) {
  const bool fresh = !memo.has_value();
  SnapshotMemo next;
  std::vector<ManifestEntry> old;
  if (fresh) {
    if (auto ready = prepare_schema(connection); !ready) return std::unexpected(ready.error());
    if (auto loaded = load_digest_map(connection, next); !loaded) return std::unexpected(loaded.error());
  } else {
    old = std::move(memo->manifest);
    next.chunks = std::move(memo->chunks);
  }

  std::string scratch;
  std::vector<std::uint64_t> ends = cut_points(row, spans, scratch);
  align_ends(row, ends);
  const std::uint64_t total = row.size();

  next.manifest.reserve(ends.size());
  std::size_t span = 0;  // the first span that may start at the current piece
  std::uint64_t from = 0;
  for (const std::uint64_t to : ends) {
    std::optional<history::Digest32> digest;
    if (spans) {
      const auto& known = *spans;
      while (span < known.size() && known[span].start + kRowPrefixLength < from) ++span;
      if (span < known.size() && known[span].start + kRowPrefixLength == from) {
        const std::uint64_t next_start = span + 1 < known.size() ? known[span + 1].start + kRowPrefixLength : total - 1;
        if (next_start == to) {
          digest = known[span].digest;
          ++KNOWN_DIGEST_HITS;
        }
      }
    }
    std::string_view bytes;
    bool have_bytes = false;
    if (!digest) {
      bytes = row.slice(from, to, scratch);
      have_bytes = true;
      digest = history::chunk_digest(bytes);
    }
    std::int64_t chunk_id = 0;
    if (auto found = next.chunks.find(*digest); found != next.chunks.end()) {
      chunk_id = found->second;
    } else {
      if (!have_bytes) bytes = row.slice(from, to, scratch);
      if (auto bad = history::utf8_error(bytes)) return not_utf8(*bad);
      auto insert = connection.prepare_cached("INSERT INTO document_chunks (digest, text) VALUES (?1, ?2)");
      if (!insert) return std::unexpected(insert.error());
      if (auto bound = (*insert)->bind_all(sqlite::Blob(*digest), bytes); !bound) return std::unexpected(bound.error());
      if (auto ran = (*insert)->run(); !ran) return std::unexpected(ran.error());
      chunk_id = connection.last_insert_rowid();
      next.chunks.emplace(*digest, chunk_id);
    }
    next.manifest.push_back(ManifestEntry{chunk_id, *digest});
    from = to;
  }

  if (fresh) {
    if (auto written = write_manifest_fresh(connection, next); !written) return std::unexpected(written.error());
  } else {
    if (auto written = write_manifest_delta(connection, old, next); !written) return std::unexpected(written.error());
  }
  return next;
}

}  // namespace persist
