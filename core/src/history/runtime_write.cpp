#include "history/runtime_write.h"

#include <fmt/format.h>

#include <limits>
#include <map>
#include <set>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "history/limits.h"
#include "history/raw_deflate.h"
#include "history/budget.h"
#include "history/snapshot.h"
#include "history/tables.h"
#include "history/column.h"
#include "json/writer.h"
#include "sqlite/statement.h"

namespace history {
namespace {


std::unexpected<HistoryFault> storage_fault(std::string message) {
  return std::unexpected(HistoryFault{std::string(kStorageFailure), std::move(message)});
}

// Cached statement, reset and unbound, ready for new bindings.
Result<sqlite::CachedStatement> cached(sqlite::Connection& connection, std::string_view text) {
  auto statement = sql(connection.prepare_cached(text));
  if (!statement) return statement;
  (*statement)->reset();
  (*statement)->clear_bindings();
  return statement;
}

template <class... Args>
Result<void> run_cached(sqlite::Connection& connection, std::string_view text, const Args&... args) {
  auto statement = cached(connection, text);
  if (!statement) return std::unexpected(std::move(statement.error()));
  if (auto bound = sql((*statement)->bind_all(args...)); !bound) return bound;
  return sql((*statement)->run());
}

// Every digest column reads the texts of one cached statement into a set.
Result<void> read_texts(sqlite::Connection& connection, std::string_view text, std::unordered_set<std::string>& out) {
  auto statement = cached(connection, text);
  if (!statement) return std::unexpected(std::move(statement.error()));
  while (true) {
    auto row = sql((*statement)->step());
    if (!row) return std::unexpected(std::move(row.error()));
    if (!*row) break;
    auto value = sql((*statement)->read<std::string>(0));
    if (!value) return std::unexpected(std::move(value.error()));
    out.insert(std::move(*value));
  }
  (*statement)->reset();
  return {};
}

// Payloads stored as a chunk manifest with chunk rows: every one of several
// chunks, and a single chunk of format 3, whose stored format the loader
// always reads as a manifest.
bool uses_manifest(const Snapshot& snapshot) {
  return snapshot.chunk_count() >= 2 || (snapshot.format == 3 && snapshot.chunk_count() == 1);
}

std::vector<std::uint8_t> manifest_of(const ChunkList& chunks) {
  std::vector<std::uint8_t> bytes;
  bytes.reserve(32 * chunks.size());
  for (const auto& chunk : chunks) bytes.insert(bytes.end(), chunk->digest.begin(), chunk->digest.end());
  return bytes;
}

Result<void> check_budget(const model::Document& document) {
  if (within_budget(document)) return {};
  const std::uint64_t bytes = resident_bytes(document);
  if (bytes > kMaxProtectedCompressedBytes)
    return fault(fmt::format("protected compressed history needs {} bytes; limit is {}", bytes,
                             kMaxProtectedCompressedBytes));
  return {};
}

Result<void> check_ownership(sqlite::Connection& connection, const model::Document& document, bool& wiped) {
  std::optional<std::string> other;
  {
    auto statement = cached(connection, "SELECT document_id FROM history_payloads WHERE document_id<>?1 LIMIT 1");
    if (!statement) return std::unexpected(std::move(statement.error()));
    if (auto bound = sql((*statement)->bind(1, document.document_id)); !bound) return bound;
    auto row = sql((*statement)->step());
    if (!row) return std::unexpected(std::move(row.error()));
    if (*row) {
      auto id = sql((*statement)->read<std::string>(0));
      if (!id) return std::unexpected(std::move(id.error()));
      other = std::move(*id);
    }
    (*statement)->reset();
  }
  if (!other) return {};
  if (!document.rebind_working_history)
    return storage_fault(fmt::format(
        "working history belongs to document {}; bind the destination document's working store before publication",
        *other));
  for (std::string_view table :
       {"history_stack_entries", "history_groups", "history_named_versions", "history_payloads", "history_chunks"})
    if (auto wipe = sql(sqlite::execute(connection, fmt::format("DELETE FROM {}", table))); !wipe) return wipe;
  wiped = true;
  return {};
}

Result<void> write_payloads(sqlite::Connection& connection, const model::Document& document,
                            const std::map<std::string, const Snapshot*>& referenced, std::optional<RuntimeMemo>& owned,
                            std::unordered_set<Digest32, Digest32Hash>& present_chunks) {
  std::unordered_set<std::string> read_payloads;
  const std::unordered_set<std::string>* present_payloads = nullptr;
  if (owned) {
    present_payloads = &owned->payload_digests;
    present_chunks = owned->chunk_digests;
  } else {
    if (auto read = read_texts(connection, "SELECT digest FROM history_payloads", read_payloads); !read) return read;
    present_payloads = &read_payloads;
  }
  const auto add_all_chunks = [&](const Snapshot& snapshot) {
    if (uses_manifest(snapshot))
      for (const auto& chunk : *snapshot.chunks) present_chunks.insert(chunk->digest);
  };
  for (const auto& [digest, snapshot] : referenced) {
    if (present_payloads->contains(digest)) {
      if (!owned) add_all_chunks(*snapshot);
      continue;
    }
    const std::size_t count = snapshot->chunk_count();
    std::uint32_t stored_format = snapshot->format;
    std::vector<std::uint8_t> manifest;
    std::vector<std::uint8_t> empty_stream;
    sqlite::Blob bytes;
    if (uses_manifest(*snapshot)) {
      stored_format = snapshot->format == 3 ? 3 : 2;
      manifest = manifest_of(*snapshot->chunks);
      bytes = manifest;
    } else if (count == 1) {
      bytes = snapshot->chunks->front()->deflate();
    } else {
      empty_stream = deflate_raw({});
      bytes = empty_stream;
    }
    if (auto ran = run_cached(connection,
                              "INSERT OR IGNORE INTO history_payloads (digest,format,document_id,revision,raw_bytes,"
                              "legacy_font_heal,deflate) VALUES (?1,?2,?3,?4,?5,?6,?7)",
                              digest, stored_format, document.document_id, snapshot->revision, snapshot->raw_bytes,
                              snapshot->legacy_font_heal, bytes);
        !ran)
      return ran;
    const bool added = connection.changes() > 0;
    if (owned) owned->payload_digests.insert(digest);
    if (!uses_manifest(*snapshot)) continue;
    if (!added) {
      if (!owned) add_all_chunks(*snapshot);
      continue;
    }
    for (const auto& chunk : *snapshot->chunks) {
      if (!present_chunks.insert(chunk->digest).second) continue;
      if (auto ran = run_cached(connection, "INSERT OR IGNORE INTO history_chunks (digest,raw_bytes,deflate) VALUES (?1,?2,?3)",
                                sqlite::Blob(chunk->digest), chunk->raw_bytes, sqlite::Blob(chunk->deflate()));
          !ran)
        return ran;
    }
  }
  return {};
}

Result<void> write_groups_and_versions(sqlite::Connection& connection, const HistoryState& state) {
  std::vector<std::string> ids;
  for (const auto& group : state.applied_groups) {
    if (auto ran = run_cached(connection,
                              "INSERT INTO history_groups (command_id,sequence,before_digest,after_digest) VALUES "
                              "(?1,?2,?3,?4) ON CONFLICT(command_id) DO NOTHING",
                              group.command_id, group.after.revision, group.before.digest, group.after.digest);
        !ran)
      return ran;
    ids.push_back(group.command_id);
  }
  if (auto gone = delete_absent(connection, "history_groups", "command_id", ids); !gone) return gone;
  ids.clear();
  for (const auto& [id, version] : state.named_versions) {
    const std::string refs = json::to_compact(version.source_refs);
    if (auto ran = run_cached(connection,
                              "INSERT INTO history_named_versions (id,label,digest,source_refs) VALUES (?1,?2,?3,?4) "
                              "ON CONFLICT(id) DO NOTHING",
                              id, version.label, version.snapshot.digest, refs);
        !ran)
      return ran;
    ids.push_back(id);
  }
  return delete_absent(connection, "history_named_versions", "id", ids);
}

Result<void> write_tombstones(sqlite::Connection& connection, const HistoryState& state) {
  for (const auto& [command_id, digest] : state.tombstones) {
    auto statement = cached(connection, "SELECT digest FROM history_tombstones WHERE command_id=?1");
    if (!statement) return std::unexpected(std::move(statement.error()));
    if (auto bound = sql((*statement)->bind(1, command_id)); !bound) return bound;
    auto row = sql((*statement)->step());
    if (!row) return std::unexpected(std::move(row.error()));
    if (*row) {
      auto stored = sql((*statement)->read<std::string>(0));
      if (!stored) return std::unexpected(std::move(stored.error()));
      if (*stored != digest) return invalid("lifetime tombstone collision");
    }
    (*statement)->reset();
    if (auto ran = run_cached(connection, "INSERT OR IGNORE INTO history_tombstones (command_id,digest) VALUES (?1,?2)",
                              command_id, digest);
        !ran)
      return ran;
  }
  return {};
}

Result<void> write_receipts(sqlite::Connection& connection, const model::Document& document, const RuntimeMemo* compare,
                            RuntimeMemo& out) {
  for (const auto& [command_id, receipt] : document.receipts) {
    const WrittenReceipt* before = nullptr;
    if (compare)
      if (auto found = compare->receipts.find(command_id); found != compare->receipts.end()) before = &found->second;
    const json::Value& result = receipt.result.value();
    const bool unchanged = before && before->canonical == receipt.canonical && before->result &&
                           (before->result.get() == &result || *before->result == result);
    WrittenReceipt written;
    if (unchanged) {
      written = *before;
    } else {
      const std::string text = json::to_compact(result);
      if (auto ran = run_cached(connection,
                                "INSERT INTO command_receipts (command_id,canonical,result_json) VALUES (?1,?2,?3) "
                                "ON CONFLICT(command_id) DO UPDATE SET canonical=excluded.canonical,"
                                "result_json=excluded.result_json WHERE canonical<>excluded.canonical OR "
                                "result_json<>excluded.result_json",
                                command_id, receipt.canonical_text(), text);
          !ran)
        return ran;
      written = WrittenReceipt{receipt.canonical, std::make_shared<const json::Value>(result)};
    }
    if (!document.history.tombstones.contains(command_id)) out.receipts.emplace(command_id, std::move(written));
  }
  return run_cached(connection, "DELETE FROM command_receipts WHERE command_id IN (SELECT command_id FROM history_tombstones)");
}

Result<void> write_format(sqlite::Connection& connection) {
  std::uint64_t version = 1;
  {
    auto statement = cached(connection, "SELECT COALESCE(MAX(format), ?1) FROM history_payloads");
    if (!statement) return std::unexpected(std::move(statement.error()));
    if (auto bound = sql((*statement)->bind(1, std::int64_t{1})); !bound) return bound;
    auto row = sql((*statement)->step());
    if (!row) return std::unexpected(std::move(row.error()));
    if (*row) {
      auto read = sqlite_unsigned(**statement, 0, "history_payloads.format");
      if (!read) return std::unexpected(std::move(read.error()));
      if (*read > std::numeric_limits<std::uint32_t>::max()) return invalid("history_payloads.format: outside u32 domain");
      version = *read;
    }
    (*statement)->reset();
  }
  return run_cached(connection,
                    "INSERT INTO history_format (id,version) VALUES (1,?1) ON CONFLICT(id) DO UPDATE SET "
                    "version=excluded.version WHERE version<>excluded.version",
                    version);
}

}  // namespace

Result<void> validate_sql_metadata(const model::Document& document, const schema::ContractSchema& schema) {
  std::unordered_set<const ChunkList*> bounded;
  const auto check = [&](const Snapshot& snapshot) -> Result<void> {
    if (auto revision = validate_revision("history_payloads.revision", snapshot.revision, schema); !revision)
      return revision;
    if (snapshot.format != 1 && snapshot.format != 3) return invalid("unsupported history payload format");
    if (snapshot.raw_bytes > kMaxPayloadRawBytes) return fault("history metadata payload exceeds size limit");
    if (snapshot.chunks && bounded.insert(snapshot.chunks.get()).second) {
      std::uint64_t estimate = 0;
      for (const auto& chunk : *snapshot.chunks) estimate += chunk->compressed_bound();
      if (estimate > kMaxPayloadCompressedBytes) {
        std::uint64_t exact = 0;
        for (const auto& chunk : *snapshot.chunks) exact += chunk->deflate().size();
        if (exact > kMaxPayloadCompressedBytes) return fault("history metadata payload exceeds size limit");
      }
    }
    return {};
  };
  for (const auto& entry : document.undo_stack)
    if (auto ok = check(entry.snapshot); !ok) return ok;
  for (const auto& entry : document.redo_stack)
    if (auto ok = check(entry.snapshot); !ok) return ok;
  for (const auto& group : document.history.applied_groups) {
    if (auto ok = check(group.before); !ok) return ok;
    if (auto ok = check(group.after); !ok) return ok;
  }
  for (const auto& [id, version] : document.history.named_versions)
    if (auto ok = check(version.snapshot); !ok) return ok;
  for (const auto& group : document.history.applied_groups)
    if (auto ok = validate_revision("history_groups.sequence", group.after.revision, schema); !ok) return ok;
  return {};
}

Result<void> write_stack(sqlite::Connection& connection, std::string_view stack,
                         std::span<const model::HistoryEntry> entries) {
  std::unordered_map<std::string, std::uint64_t> stored;
  std::optional<std::uint64_t> largest;
  {
    auto statement = cached(connection,
                            "SELECT command_id,position,digest FROM history_stack_entries WHERE stack=?1 ORDER BY position");
    if (!statement) return std::unexpected(std::move(statement.error()));
    if (auto bound = sql((*statement)->bind(1, stack)); !bound) return bound;
    while (true) {
      auto row = sql((*statement)->step());
      if (!row) return std::unexpected(std::move(row.error()));
      if (!*row) break;
      auto id = sql((*statement)->read<std::string>(0));
      if (!id) return std::unexpected(std::move(id.error()));
      auto position = sqlite_unsigned(**statement, 1, "history_stack_entries.position");
      if (!position) return std::unexpected(std::move(position.error()));
      largest = largest ? std::max(*largest, *position) : *position;
      stored[std::move(*id)] = *position;
    }
    (*statement)->reset();
  }
  std::uint64_t next = 0;
  if (largest) {
    if (*largest == std::numeric_limits<std::uint64_t>::max()) return invalid("stack position overflow");
    next = *largest + 1;
  }
  std::unordered_set<std::string_view> held;
  for (const auto& entry : entries) held.insert(entry.command_id);
  std::vector<std::string> gone;
  for (const auto& [id, position] : stored)
    if (!held.contains(id)) gone.push_back(id);
  std::ranges::sort(gone, [&](const std::string& a, const std::string& b) { return stored[a] < stored[b]; });
  for (const auto& id : gone) {
    if (auto ran = run_cached(connection, "DELETE FROM history_stack_entries WHERE stack=?1 AND command_id=?2", stack, id);
        !ran)
      return ran;
    stored.erase(id);
  }
  std::optional<std::uint64_t> previous;
  for (const auto& entry : entries) {
    std::uint64_t position = 0;
    if (auto found = stored.find(entry.command_id); found != stored.end()) {
      position = found->second;
    } else {
      // A position past the 64-bit range is one no later write could follow.
      if (next == std::numeric_limits<std::uint64_t>::max()) return invalid("stack position overflow");
      position = next++;
      stored.emplace(entry.command_id, position);
    }
    if (previous && position <= *previous) return invalid("history stack reordered surviving immutable entries");
    previous = position;
    if (auto ran = run_cached(connection,
                              "INSERT INTO history_stack_entries (stack,command_id,position,digest) VALUES "
                              "(?1,?2,?3,?4) ON CONFLICT(stack,command_id) DO UPDATE SET digest=excluded.digest "
                              "WHERE digest<>excluded.digest",
                              stack, entry.command_id, position, entry.snapshot.digest);
        !ran)
      return ran;
  }
  return {};
}

Result<RuntimeMemo> write_runtime_inner(sqlite::Connection& connection, const model::Document& document,
                                        const RuntimeMemo* borrowed, std::optional<RuntimeMemo> owned) {
  if (auto guard = check_budget(document); !guard) return std::unexpected(std::move(guard.error()));
  auto schema = schema::ContractSchema::load();
  if (!schema) return storage_fault(schema.error());
  if (auto metadata = validate_sql_metadata(document, *schema); !metadata)
    return std::unexpected(std::move(metadata.error()));
  if (!borrowed && !owned)
    if (auto made = create_tables(connection); !made) return std::unexpected(std::move(made.error()));
  bool wiped = false;
  if (auto owner = check_ownership(connection, document, wiped); !owner) return std::unexpected(std::move(owner.error()));
  if (wiped) owned.reset();

  std::map<std::string, const Snapshot*> referenced;
  for (const auto& entry : document.undo_stack) referenced[entry.snapshot.digest] = &entry.snapshot;
  for (const auto& entry : document.redo_stack) referenced[entry.snapshot.digest] = &entry.snapshot;
  for (const auto& group : document.history.applied_groups) {
    referenced[group.before.digest] = &group.before;
    referenced[group.after.digest] = &group.after;
  }
  for (const auto& [id, version] : document.history.named_versions)
    referenced[version.snapshot.digest] = &version.snapshot;

  std::unordered_set<Digest32, Digest32Hash> present_chunks;
  if (auto payloads = write_payloads(connection, document, referenced, owned, present_chunks); !payloads)
    return std::unexpected(std::move(payloads.error()));
  if (auto undo = write_stack(connection, "undo", document.undo_stack); !undo) return std::unexpected(std::move(undo.error()));
  if (auto redo = write_stack(connection, "redo", document.redo_stack); !redo) return std::unexpected(std::move(redo.error()));
  if (auto rest = write_groups_and_versions(connection, document.history); !rest)
    return std::unexpected(std::move(rest.error()));
  if (!document.history.tombstones.empty())
    if (auto tombs = write_tombstones(connection, document.history); !tombs)
      return std::unexpected(std::move(tombs.error()));

  RuntimeMemo memo;
  if (auto receipts = write_receipts(connection, document, owned ? &*owned : borrowed, memo); !receipts)
    return std::unexpected(std::move(receipts.error()));

  if (auto collected = run_cached(connection,
                                  "DELETE FROM history_payloads WHERE digest NOT IN (SELECT digest FROM "
                                  "history_stack_entries UNION SELECT before_digest FROM history_groups UNION SELECT "
                                  "after_digest FROM history_groups UNION SELECT digest FROM history_named_versions)");
      !collected)
    return std::unexpected(std::move(collected.error()));
  const bool payloads_deleted = connection.changes() > 0;

  if (owned && !payloads_deleted) {
    memo.payload_digests = std::move(owned->payload_digests);
    memo.chunk_digests = std::move(present_chunks);
  } else {
    std::unordered_set<Digest32, Digest32Hash> live;
    if (!owned) {
      live = std::move(present_chunks);
    } else {
      for (const auto& [digest, snapshot] : referenced)
        if (uses_manifest(*snapshot))
          for (const auto& chunk : *snapshot->chunks) live.insert(chunk->digest);
    }
    std::vector<std::vector<std::uint8_t>> dead;
    {
      auto statement = cached(connection, "SELECT digest FROM history_chunks");
      if (!statement) return std::unexpected(std::move(statement.error()));
      while (true) {
        auto row = sql((*statement)->step());
        if (!row) return std::unexpected(std::move(row.error()));
        if (!*row) break;
        auto bytes = sql((*statement)->read<std::vector<std::uint8_t>>(0));
        if (!bytes) return std::unexpected(std::move(bytes.error()));
        Digest32 digest{};
        const bool sized = bytes->size() == digest.size();
        if (sized) std::copy(bytes->begin(), bytes->end(), digest.begin());
        if (!sized || !live.contains(digest)) dead.push_back(std::move(*bytes));
      }
      (*statement)->reset();
    }
    for (const auto& digest : dead)
      if (auto ran = run_cached(connection, "DELETE FROM history_chunks WHERE digest=?1", sqlite::Blob(digest)); !ran)
        return std::unexpected(std::move(ran.error()));
    for (const auto& [digest, snapshot] : referenced) memo.payload_digests.insert(digest);
    memo.chunk_digests = std::move(live);
  }
  if (auto format = write_format(connection); !format) return std::unexpected(std::move(format.error()));
  return memo;
}

Result<void> write_runtime(sqlite::Connection& connection, const model::Document& document) {
  auto memo = write_runtime_inner(connection, document, nullptr, std::nullopt);
  if (!memo) return std::unexpected(std::move(memo.error()));
  return {};
}

Result<RuntimeMemo> write_runtime_warm(sqlite::Connection& connection, const model::Document& document,
                                       std::optional<RuntimeMemo> owned) {
  return write_runtime_inner(connection, document, nullptr, std::move(owned));
}

Result<void> write_runtime_memo(sqlite::Connection& connection, const model::Document& document,
                                const RuntimeMemo* borrowed) {
  auto memo = write_runtime_inner(connection, document, borrowed, std::nullopt);
  if (!memo) return std::unexpected(std::move(memo.error()));
  return {};
}

}  // namespace history
