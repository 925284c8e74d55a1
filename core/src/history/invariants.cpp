#include "history/invariants.h"

#include <fmt/format.h>

#include <set>
#include <string>
#include <vector>

#include "history/column.h"
#include "history_state/hex.h"
#include "history/payload_format.h"

namespace history {

namespace {

constexpr std::string_view kIdentityDiffers = "history document identity differs from live score";
constexpr std::string_view kGroupOrderDiffers = "applied group revision order differs";

// Every payload digest that a stack entry, a group or a named version names.
constexpr std::string_view kReferencedDigests =
    "SELECT digest AS d FROM history_stack_entries UNION SELECT before_digest FROM history_groups "
    "UNION SELECT after_digest FROM history_groups UNION SELECT digest FROM history_named_versions";

// A fault that names the digest in the first column of the offending row.
auto digest_fault(std::string_view rule) {
  return [rule](const sqlite::Statement& row) -> Result<void> {
    return invalid(fmt::format("{} {}", rule, row.read<std::string>(0).value_or("(not text)")));
  };
}

Result<void> check_identity(const Snapshot& snapshot, std::string_view document_id) {
  if (snapshot.document_id != document_id) return invalid(std::string(kIdentityDiffers));
  return {};
}

// Runs a query whose first row, if any, is a broken rule; `report` turns
// that row into the fault.
template <class Report>
Result<void> first_violation(sqlite::Connection& connection, std::string_view query, Report report) {
  auto statement = sql(connection.prepare(query));
  if (!statement) return std::unexpected(std::move(statement.error()));
  auto row = sql(statement->step());
  if (!row) return std::unexpected(std::move(row.error()));
  if (!*row) return {};
  return report(*statement);
}

// Calls `visit` on every row of a query; the first fault ends the walk.
template <class Visit>
Result<void> each_row(sqlite::Connection& connection, std::string_view query, Visit visit) {
  auto statement = sql(connection.prepare(query));
  if (!statement) return std::unexpected(std::move(statement.error()));
  for (;;) {
    auto row = sql(statement->step());
    if (!row) return std::unexpected(std::move(row.error()));
    if (!*row) return {};
    if (auto visited = visit(*statement); !visited) return visited;
  }
}

Result<bool> table_exists(sqlite::Connection& connection, std::string_view table) {
  auto statement = sql(connection.prepare("SELECT EXISTS(SELECT 1 FROM sqlite_master WHERE type='table' AND name=?1)"));
  if (!statement) return std::unexpected(std::move(statement.error()));
  if (auto bound = sql(statement->bind(1, table)); !bound) return std::unexpected(std::move(bound.error()));
  auto row = sql(statement->step());
  if (!row) return std::unexpected(std::move(row.error()));
  auto exists = read_column<std::int64_t>(*statement, 0, "sqlite_master");
  if (!exists) return std::unexpected(std::move(exists.error()));
  return *exists != 0;
}

Result<std::set<Digest32>> stored_chunk_digests(sqlite::Connection& connection) {
  std::set<Digest32> digests;
  auto walked = each_row(connection, "SELECT digest FROM history_chunks", [&](const sqlite::Statement& row) -> Result<void> {
    auto blob = read_column<sqlite::Blob>(row, 0, "history_chunks.digest");
    if (!blob) return std::unexpected(std::move(blob.error()));
    if (blob->size() != sizeof(Digest32)) return invalid("history_chunks.digest: not 32 bytes");
    Digest32 digest{};
    std::copy(blob->begin(), blob->end(), digest.begin());
    digests.insert(digest);
    return {};
  });
  if (!walked) return std::unexpected(std::move(walked.error()));
  return digests;
}

// Walks every payload row: formats and digest spellings, and the chunk rows
// that the manifests name. Gives the chunk digests that some manifest names.
Result<std::set<Digest32>> check_payload_chunks(sqlite::Connection& connection) {
  auto stored = stored_chunk_digests(connection);
  if (!stored) return std::unexpected(std::move(stored.error()));
  std::set<Digest32> named;
  auto walked = each_row(connection, "SELECT digest,format,deflate FROM history_payloads",
                         [&](const sqlite::Statement& row) -> Result<void> {
    auto format = read_column<std::uint64_t>(row, 1, "history_payloads.format");
    if (!format) return std::unexpected(std::move(format.error()));
    if (*format == kStoredWhole) {
      auto digest = read_column<std::string_view>(row, 0, "history_payloads.digest");
      if (!digest) return std::unexpected(std::move(digest.error()));
      if (!unhex(*digest)) return invalid("history_payloads.digest: not 64 hex digits");
      return {};
    }
    if (*format != kStoredManifestPayloadDigest && *format != kStoredManifestTreeDigest) {
      return invalid("unsupported history payload format");
    }
    auto manifest = read_column<sqlite::Blob>(row, 2, "history_payloads.deflate");
    if (!manifest) return std::unexpected(std::move(manifest.error()));
    auto digests = manifest_digests(*manifest);
    if (!digests) return std::unexpected(std::move(digests.error()));
    for (const Digest32& digest : *digests) {
      if (!stored->contains(digest)) return invalid(fmt::format("missing history chunk {}", hex(digest)));
      named.insert(digest);
    }
    return {};
  });
  if (!walked) return std::unexpected(std::move(walked.error()));
  return named;
}

}  // namespace

Result<void> check_group_order(const AppliedGroup& group) {
  if (group.before.document_id != group.after.document_id || group.after.revision <= group.before.revision) {
    return invalid(std::string(kGroupOrderDiffers));
  }
  return {};
}

Result<void> check_tombstone(std::string_view command_id, std::string_view digest, const HasReceipt& has_receipt) {
  if (!is_lower_hex_digest(digest)) return invalid("invalid lifetime command digest");
  if (has_receipt && has_receipt(command_id)) return invalid("expired ID still has a live receipt");
  return {};
}

Result<void> check_runtime(std::string_view document_id, std::span<const model::HistoryEntry> undo,
                           std::span<const model::HistoryEntry> redo, const HistoryState& state,
                           const HasReceipt& has_receipt) {
  for (const auto stack : {undo, redo}) {
    for (const auto& entry : stack) {
      if (auto ok = check_identity(entry.snapshot, document_id); !ok) return ok;
    }
  }
  std::set<std::uint64_t> sequences;
  for (const auto& group : state.applied_groups) {
    if (auto ok = check_identity(group.before, document_id); !ok) return ok;
    if (auto ok = check_identity(group.after, document_id); !ok) return ok;
    if (auto ok = check_group_order(group); !ok) return ok;
    if (!sequences.insert(group.after.revision).second) return invalid("applied group sequence is not unique");
  }
  for (const auto& [id, version] : state.named_versions) {
    if (version.id != id) return invalid("named version id differs from its key");
    if (!version.source_refs.is_array()) return invalid("named version source_refs is not an array");
    if (auto ok = check_identity(version.snapshot, document_id); !ok) return ok;
  }
  for (const auto& [command_id, digest] : state.tombstones) {
    if (auto ok = check_tombstone(command_id, digest, has_receipt); !ok) return ok;
  }
  return {};
}

Result<void> check_stored_references(sqlite::Connection& connection, std::string_view document_id) {
  auto missing = first_violation(
      connection,
      fmt::format("SELECT d FROM ({}) WHERE d NOT IN (SELECT digest FROM history_payloads) LIMIT 1", kReferencedDigests),
      digest_fault("missing history payload"));
  if (!missing) return missing;

  auto chunks = check_payload_chunks(connection);
  if (!chunks) return std::unexpected(std::move(chunks.error()));

  auto foreign = connection.prepare("SELECT digest,document_id FROM history_payloads WHERE document_id IS NOT ?1 LIMIT 1");
  if (!foreign) return std::unexpected(storage_failure(foreign.error()));
  if (auto bound = sql(foreign->bind(1, document_id)); !bound) return bound;
  auto row = sql(foreign->step());
  if (!row) return std::unexpected(std::move(row.error()));
  if (*row) {
    return invalid(fmt::format("history payload {} belongs to document {}", foreign->read<std::string>(0).value_or("?"),
                               foreign->read<std::string>(1).value_or("(not text)")));
  }

  auto groups = first_violation(
      connection,
      "SELECT g.command_id FROM history_groups g JOIN history_payloads b ON b.digest=g.before_digest "
      "JOIN history_payloads a ON a.digest=g.after_digest WHERE g.sequence IS NOT a.revision OR a.revision<=b.revision "
      "LIMIT 1",
      [](const sqlite::Statement&) -> Result<void> { return invalid(std::string(kGroupOrderDiffers)); });
  if (!groups) return groups;

  auto tombstones = each_row(connection, "SELECT digest FROM history_tombstones", [](const sqlite::Statement& row) -> Result<void> {
    const auto digest = row.read_text(0);
    if (!digest || !is_lower_hex_digest(*digest)) return invalid("invalid lifetime command digest");
    return {};
  });
  if (!tombstones) return tombstones;
  auto receipts = table_exists(connection, "command_receipts");
  if (!receipts) return std::unexpected(std::move(receipts.error()));
  if (!*receipts) return {};
  return first_violation(
      connection,
      "SELECT command_id FROM history_tombstones WHERE command_id IN (SELECT command_id FROM command_receipts) LIMIT 1",
      [](const sqlite::Statement&) -> Result<void> { return invalid("expired ID still has a live receipt"); });
}

Result<void> check_stored_collected(sqlite::Connection& connection) {
  auto unreferenced = first_violation(
      connection, fmt::format("SELECT digest FROM history_payloads WHERE digest NOT IN ({}) LIMIT 1", kReferencedDigests),
      digest_fault("unreferenced history payload"));
  if (!unreferenced) return unreferenced;

  auto named = check_payload_chunks(connection);
  if (!named) return std::unexpected(std::move(named.error()));
  auto stored = stored_chunk_digests(connection);
  if (!stored) return std::unexpected(std::move(stored.error()));
  for (const Digest32& digest : *stored) {
    if (!named->contains(digest)) return invalid(fmt::format("unreferenced history chunk {}", hex(digest)));
  }

  auto version = sql(connection.prepare(
      "SELECT (SELECT version FROM history_format WHERE id=1), (SELECT COALESCE(MAX(format),1) FROM history_payloads)"));
  if (!version) return std::unexpected(std::move(version.error()));
  if (auto row = sql(version->step()); !row) return std::unexpected(std::move(row.error()));
  const auto recorded = version->read<std::optional<std::int64_t>>(0);
  const auto largest = version->read<std::int64_t>(1);
  if (!recorded || !largest || *recorded != *largest) {
    return invalid("history_format.version differs from the largest stored payload format");
  }
  return {};
}

}  // namespace history
