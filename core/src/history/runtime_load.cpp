#include "history/runtime_load.h"

#include <fmt/format.h>

#include <algorithm>
#include <limits>
#include <map>
#include <mutex>
#include <optional>
#include <set>
#include <tuple>
#include <utility>
#include <vector>

#include "engraving/par_fanout.h"
#include "history/column.h"
#include "history/invariants.h"
#include "history/limits.h"
#include "history/payload_bytes.h"
#include "history/raw_deflate.h"
#include "history/budget.h"
#include "json/reader.h"
#include "schema/contract.h"
#include "sqlite/statement.h"

namespace history {
namespace {


// Digest, raw length and SHA-256 of the stored deflate bytes.
using VerifiedKey = std::tuple<Digest32, std::uint64_t, Digest32>;

struct VerifiedChunks {
  std::mutex mutex;
  std::set<VerifiedKey> keys;
};

VerifiedChunks& VERIFIED_CHUNKS() {
  static VerifiedChunks* chunks = new VerifiedChunks();  // lives as long as the process
  return *chunks;
}

thread_local std::uint64_t CHUNK_INFLATIONS = 0;

std::unexpected<HistoryFault> storage_fault(std::string message) {
  return std::unexpected(HistoryFault{std::string(kStorageFailure), std::move(message)});
}

Result<sqlite::Statement> prepare(sqlite::Connection& connection, std::string_view text) {
  return sql(connection.prepare(text));
}

Result<std::uint64_t> add_stored(std::uint64_t& total, std::uint64_t length) {
  if (length > kMaxStoredCompressedBytes - std::min(total, kMaxStoredCompressedBytes))
    return fault("durable compressed history exceeds resident limit");
  total += length;
  return total;
}

// One payload row as read, with the verification it owes: the chunks whose
// first verification in this load falls to it, then (when the row was read
// whole) the snapshot itself.
struct Planned {
  Snapshot snapshot;
  std::vector<std::shared_ptr<const Chunk>> chunks_to_verify;
  bool whole = false;
};

struct PayloadRead {
  std::vector<Planned> rows;
  std::set<Digest32> verified;  // chunks this load verifies
  std::optional<HistoryFault> fault;  // the first failure met while reading
};

Result<std::vector<std::uint8_t>> read_blob_by_digest(sqlite::Connection& connection, std::string_view text,
                                                      const std::string& digest) {
  auto statement = prepare(connection, text);
  if (!statement) return std::unexpected(std::move(statement.error()));
  if (auto bound = sql(statement->bind(1, digest)); !bound) return std::unexpected(std::move(bound.error()));
  auto row = sql(statement->step());
  if (!row) return std::unexpected(std::move(row.error()));
  if (!*row) return std::vector<std::uint8_t>{};
  return sql(statement->read<std::vector<std::uint8_t>>(0));
}

// Reads one row into `planned`; verification work is only noted.
Result<void> read_payload(sqlite::Connection& connection, const sqlite::Statement& row,
                          const schema::ContractSchema& schema, std::uint64_t& total,
                          std::map<Digest32, std::shared_ptr<const Chunk>>& cache, std::set<Digest32>& verified,
                          Planned& planned) {
  auto raw = sqlite_size(row, 4, "history_payloads.raw_bytes");
  if (!raw) return std::unexpected(std::move(raw.error()));
  auto stored = sqlite_size(row, 6, "history_payloads.deflate_bytes");
  if (!stored) return std::unexpected(std::move(stored.error()));
  if (*raw > kMaxPayloadRawBytes || *stored > kMaxPayloadCompressedBytes)
    return fault("durable history payload exceeds size limit");
  if (auto sum = add_stored(total, *stored); !sum) return std::unexpected(std::move(sum.error()));
  auto digest = read_column<std::string>(row, 0, "history_payloads.digest");
  if (!digest) return std::unexpected(std::move(digest.error()));
  auto bytes = read_blob_by_digest(connection, "SELECT deflate FROM history_payloads WHERE digest=?1", *digest);
  if (!bytes) return std::unexpected(std::move(bytes.error()));
  auto format = sqlite_unsigned(row, 1, "history_payloads.format");
  if (!format) return std::unexpected(std::move(format.error()));
  if (*format > std::numeric_limits<std::uint32_t>::max()) return invalid("history_payloads.format: outside u32 domain");
  auto revision = sqlite_unsigned(row, 3, "history_payloads.revision");
  if (!revision) return std::unexpected(std::move(revision.error()));
  if (auto ok = validate_revision("history_payloads.revision", *revision, schema); !ok)
    return std::unexpected(std::move(ok.error()));
  auto heal = sqlite_unsigned(row, 5, "history_payloads.legacy_font_heal");
  if (!heal) return std::unexpected(std::move(heal.error()));
  if (*heal > 1) return invalid("history_payloads.legacy_font_heal: expected 0 or 1");

  auto chunks = std::make_shared<ChunkList>();
  std::uint32_t memory_format = static_cast<std::uint32_t>(*format);
  if (*format == 2 || *format == 3) {
    if (bytes->empty() || bytes->size() % 32 != 0) return invalid("history manifest is not a list of chunk digests");
    for (std::size_t at = 0; at < bytes->size(); at += 32) {
      Digest32 chunk_digest{};
      std::copy_n(bytes->begin() + static_cast<std::ptrdiff_t>(at), 32, chunk_digest.begin());
      std::shared_ptr<const Chunk> chunk;
      if (auto found = cache.find(chunk_digest); found != cache.end()) {
        chunk = found->second;
        if (chunk->raw_bytes > *raw) return invalid("history chunk sizes differ from the payload size");
      } else {
        auto lookup = prepare(connection, "SELECT raw_bytes,deflate FROM history_chunks WHERE digest=?1");
        if (!lookup) return std::unexpected(std::move(lookup.error()));
        if (auto bound = sql(lookup->bind(1, sqlite::Blob(chunk_digest))); !bound)
          return std::unexpected(std::move(bound.error()));
        auto present = sql(lookup->step());
        if (!present) return std::unexpected(std::move(present.error()));
        if (!*present) return invalid(fmt::format("missing history chunk {}", hex(chunk_digest)));
        auto chunk_raw = sqlite_size(*lookup, 0, "history_chunks.raw_bytes");
        if (!chunk_raw) return std::unexpected(std::move(chunk_raw.error()));
        // A chunk longer than its payload could only inflate past every limit.
        if (*chunk_raw > *raw) return invalid("history chunk sizes differ from the payload size");
        auto deflate = sql(lookup->read<std::vector<std::uint8_t>>(1));
        if (!deflate) return std::unexpected(std::move(deflate.error()));
        if (auto sum = add_stored(total, deflate->size()); !sum) return std::unexpected(std::move(sum.error()));
        chunk = Chunk::packed(chunk_digest, *chunk_raw, std::move(*deflate));
        cache.emplace(chunk_digest, chunk);
      }
      if (*format == 3 && verified.insert(chunk_digest).second) planned.chunks_to_verify.push_back(chunk);
      chunks->push_back(std::move(chunk));
    }
    memory_format = *format == 2 ? 1 : 3;
  } else {
    auto single = unhex(*digest);
    if (!single) return invalid("history_payloads.digest: not 64 hex digits");
    auto chunk = Chunk::packed(*single, *raw, std::move(*bytes));
    if (*format == 1 && verified.insert(*single).second) planned.chunks_to_verify.push_back(chunk);
    chunks->push_back(std::move(chunk));
  }
  auto document_id = read_column<std::string>(row, 2, "history_payloads.document_id");
  if (!document_id) return std::unexpected(std::move(document_id.error()));
  planned.snapshot = Snapshot{std::move(*document_id), std::move(*digest), std::move(chunks), *revision, *raw,
                              memory_format, *heal == 1};
  planned.whole = true;
  return {};
}

// Reads rows until the first failure; nothing is inflated here.
Result<PayloadRead> read_payloads(sqlite::Connection& connection, const schema::ContractSchema& schema) {
  PayloadRead read;
  auto rows = prepare(connection,
                      "SELECT digest,format,document_id,revision,raw_bytes,legacy_font_heal,length(deflate) FROM "
                      "history_payloads");
  if (!rows) return std::unexpected(std::move(rows.error()));
  std::uint64_t total = 0;
  std::map<Digest32, std::shared_ptr<const Chunk>> cache;
  while (true) {
    auto row = sql(rows->step());
    if (!row) {
      read.fault = std::move(row.error());
      break;
    }
    if (!*row) break;
    Planned planned;
    auto one = read_payload(connection, *rows, schema, total, cache, read.verified, planned);
    read.rows.push_back(std::move(planned));
    if (!one) {
      read.fault = std::move(one.error());
      break;
    }
  }
  return read;
}

// The work of one row, as the walk in row order would do it.
std::optional<HistoryFault> verify_planned(const Planned& planned, std::string_view live_document_id,
                                           const std::set<Digest32>& verified) {
  for (const auto& chunk : planned.chunks_to_verify)
    if (auto ok = verify_chunk(*chunk); !ok) return std::move(ok.error());
  if (!planned.whole) return std::nullopt;
  if (auto ok = Snapshot::verify_loaded(planned.snapshot, live_document_id, verified); !ok) return std::move(ok.error());
  return std::nullopt;
}

Result<const Snapshot*> payload_named(const std::map<std::string, Snapshot>& payloads, const std::string& digest) {
  auto found = payloads.find(digest);
  if (found == payloads.end()) return invalid(fmt::format("missing history payload {}", digest));
  return &found->second;
}

template <class Step>
Result<void> each_row(sqlite::Connection& connection, std::string_view text, std::optional<std::string_view> bind,
                      Step&& step) {
  auto statement = prepare(connection, text);
  if (!statement) return std::unexpected(std::move(statement.error()));
  if (bind)
    if (auto bound = sql(statement->bind(1, *bind)); !bound) return bound;
  while (true) {
    auto row = sql(statement->step());
    if (!row) return std::unexpected(std::move(row.error()));
    if (!*row) return {};
    if (auto ok = step(*statement); !ok) return ok;
  }
}

}  // namespace

std::uint64_t chunk_inflations() { return CHUNK_INFLATIONS; }

std::size_t verified_chunk_count() {
  auto& set = VERIFIED_CHUNKS();
  std::lock_guard lock(set.mutex);
  return set.keys.size();
}

void clear_verified_chunks() {
  auto& set = VERIFIED_CHUNKS();
  std::lock_guard lock(set.mutex);
  set.keys.clear();
}

Result<void> verify_chunk(const Chunk& chunk) {
  const auto& stream = chunk.deflate();
  const std::string_view stream_text(reinterpret_cast<const char*>(stream.data()), stream.size());
  VerifiedKey key{chunk.digest, chunk.raw_bytes, sha256_of(stream_text)};
  auto& set = VERIFIED_CHUNKS();
  {
    std::lock_guard lock(set.mutex);
    if (set.keys.contains(key)) return {};
  }
  ++CHUNK_INFLATIONS;
  std::string out;
  if (auto inflated = inflate_bounded(stream, chunk.raw_bytes, out); !inflated)
    return invalid(fmt::format("bounded history inflate: {}", inflated.error()));
  if (out.size() != chunk.raw_bytes || sha256_of(out) != chunk.digest) return invalid("history chunk size or SHA-256 differs");
  std::lock_guard lock(set.mutex);
  if (set.keys.size() >= kVerifiedChunksCapacity) set.keys.clear();
  set.keys.insert(std::move(key));
  return {};
}

Result<bool> load_runtime(sqlite::Connection& connection, model::Document& document) {
  {
    auto exists = prepare(connection,
                          "SELECT EXISTS(SELECT 1 FROM sqlite_master WHERE type='table' AND name='history_format')");
    if (!exists) return std::unexpected(std::move(exists.error()));
    auto row = sql(exists->step());
    if (!row) return std::unexpected(std::move(row.error()));
    auto flag = sql(exists->read_int64(0));
    if (!flag) return std::unexpected(std::move(flag.error()));
    if (*flag == 0) return false;
  }
  {
    auto version = prepare(connection, "SELECT version FROM history_format WHERE id=1");
    if (!version) return std::unexpected(std::move(version.error()));
    auto row = sql(version->step());
    if (!row) return std::unexpected(std::move(row.error()));
    if (!*row) return false;
    auto value = sqlite_unsigned(*version, 0, "history_format.version");
    if (!value) return std::unexpected(std::move(value.error()));
    if (*value < 1 || *value > 3) return invalid("unsupported durable history version");
  }
  auto schema = schema::ContractSchema::load();
  if (!schema) return storage_fault(schema.error());

  auto read = read_payloads(connection, *schema);
  if (!read) return std::unexpected(std::move(read.error()));
  // Inflating and parsing run on the worker pool; the answer is the fault the
  // walk in row order would meet first.
  const std::string live_id = document.document_id;
  const auto& verified = read->verified;
  auto outcomes = engraving::par_slice_map(
      read->rows, [&](const Planned& planned) { return verify_planned(planned, live_id, verified); });
  for (auto& outcome : outcomes)
    if (outcome) return std::unexpected(std::move(*outcome));
  if (read->fault) return std::unexpected(std::move(*read->fault));

  std::map<std::string, Snapshot> payloads;
  for (auto& planned : read->rows) {
    std::string digest = planned.snapshot.digest;
    payloads.insert_or_assign(std::move(digest), std::move(planned.snapshot));
  }

  std::vector<AppliedGroup> groups;
  auto grouped = each_row(connection, "SELECT command_id,before_digest,after_digest,sequence FROM history_groups ORDER BY sequence",
                          std::nullopt, [&](const sqlite::Statement& row) -> Result<void> {
                            auto id = read_column<std::string>(row, 0, "history_groups.command_id");
                            if (!id) return std::unexpected(std::move(id.error()));
                            auto before_digest = read_column<std::string>(row, 1, "history_groups.before_digest");
                            if (!before_digest) return std::unexpected(std::move(before_digest.error()));
                            auto after_digest = read_column<std::string>(row, 2, "history_groups.after_digest");
                            if (!after_digest) return std::unexpected(std::move(after_digest.error()));
                            auto before = payload_named(payloads, *before_digest);
                            if (!before) return std::unexpected(std::move(before.error()));
                            auto after = payload_named(payloads, *after_digest);
                            if (!after) return std::unexpected(std::move(after.error()));
                            auto sequence = sqlite_unsigned(row, 3, "history_groups.sequence");
                            if (!sequence) return std::unexpected(std::move(sequence.error()));
                            if (auto ok = validate_revision("history_groups.sequence", *sequence, *schema); !ok)
                              return ok;
                            if (*sequence != (*after)->revision || (*after)->revision <= (*before)->revision)
                              return invalid("applied group revision order differs");
                            groups.push_back(AppliedGroup{std::move(*id), **before, **after});
                            return {};
                          });
  if (!grouped) return std::unexpected(std::move(grouped.error()));

  std::map<std::string, NamedVersion> versions;
  auto named = each_row(connection, "SELECT id,label,digest,source_refs FROM history_named_versions", std::nullopt,
                        [&](const sqlite::Statement& row) -> Result<void> {
                          auto id = read_column<std::string>(row, 0, "history_named_versions.id");
                          if (!id) return std::unexpected(std::move(id.error()));
                          auto label = read_column<std::string>(row, 1, "history_named_versions.label");
                          if (!label) return std::unexpected(std::move(label.error()));
                          auto digest = read_column<std::string>(row, 2, "history_named_versions.digest");
                          if (!digest) return std::unexpected(std::move(digest.error()));
                          auto refs_text = read_column<std::string>(row, 3, "history_named_versions.source_refs");
                          if (!refs_text) return std::unexpected(std::move(refs_text.error()));
                          auto refs = json::parse(*refs_text);
                          if (!refs) return invalid(refs.error().message);
                          if (!refs->is_array()) return invalid("named version source_refs is not an array");
                          auto snapshot = payload_named(payloads, *digest);
                          if (!snapshot) return std::unexpected(std::move(snapshot.error()));
                          std::string key = *id;
                          versions.insert_or_assign(std::move(key), NamedVersion{std::move(*id), std::move(*label),
                                                                                 **snapshot, std::move(*refs)});
                          return {};
                        });
  if (!named) return std::unexpected(std::move(named.error()));

  std::map<std::string, std::string> tombstones;
  const HasReceipt has_receipt = [&](std::string_view id) { return document.receipts.contains(std::string(id)); };
  auto tombed = each_row(connection, "SELECT command_id,digest FROM history_tombstones", std::nullopt,
                         [&](const sqlite::Statement& row) -> Result<void> {
                           auto id = read_column<std::string>(row, 0, "history_tombstones.command_id");
                           if (!id) return std::unexpected(std::move(id.error()));
                           auto digest = read_column<std::string>(row, 1, "history_tombstones.digest");
                           if (!digest) return std::unexpected(std::move(digest.error()));
                           if (auto ok = check_tombstone(*id, *digest, has_receipt); !ok) return ok;
                           tombstones.insert_or_assign(std::move(*id), std::move(*digest));
                           return {};
                         });
  if (!tombed) return std::unexpected(std::move(tombed.error()));

  std::vector<model::HistoryEntry> stacks[2];
  for (int which = 0; which < 2; ++which) {
    std::optional<std::uint64_t> previous;
    auto stacked = each_row(
        connection, "SELECT command_id,digest,position FROM history_stack_entries WHERE stack=?1 ORDER BY position",
        which == 0 ? "undo" : "redo", [&](const sqlite::Statement& row) -> Result<void> {
          auto id = read_column<std::string>(row, 0, "history_stack_entries.command_id");
          if (!id) return std::unexpected(std::move(id.error()));
          auto digest = read_column<std::string>(row, 1, "history_stack_entries.digest");
          if (!digest) return std::unexpected(std::move(digest.error()));
          auto position = sqlite_unsigned(row, 2, "history_stack_entries.position");
          if (!position) return std::unexpected(std::move(position.error()));
          if (previous && *position <= *previous) return invalid("history stack positions are not strictly increasing");
          previous = *position;
          auto snapshot = payload_named(payloads, *digest);
          if (!snapshot) return std::unexpected(std::move(snapshot.error()));
          stacks[which].push_back(model::HistoryEntry{std::move(*id), **snapshot});
          return {};
        });
    if (!stacked) return std::unexpected(std::move(stacked.error()));
  }

  document.undo_stack = std::move(stacks[0]);
  document.redo_stack = std::move(stacks[1]);
  document.history = HistoryState{std::move(groups), std::nullopt, std::move(versions), std::move(tombstones)};
  if (auto capacity = ensure_capacity(document); !capacity) return std::unexpected(std::move(capacity.error()));
  return true;
}

Result<void> seed_legacy_groups(model::Document& document) {
  std::vector<AppliedGroup> groups;
  const auto& undo = document.undo_stack;
  if (!undo.empty()) {
    auto live = Snapshot::capture(document);
    if (!live) return std::unexpected(std::move(live.error()));
    groups.reserve(undo.size());
    for (std::size_t k = 0; k < undo.size(); ++k) {
      const Snapshot& after = k + 1 < undo.size() ? undo[k + 1].snapshot : *live;
      if (undo[k].snapshot.revision >= after.revision) return invalid("legacy history revision order differs");
      groups.push_back(AppliedGroup{undo[k].command_id, undo[k].snapshot, after});
    }
  }
  document.history.applied_groups = std::move(groups);
  if (!within_budget(document)) {
    const std::uint64_t bytes = resident_bytes(document);
    if (bytes > kMaxProtectedCompressedBytes)
      return fault(fmt::format("protected compressed history needs {} bytes; limit is {}", bytes,
                               kMaxProtectedCompressedBytes));
  }
  return {};
}

}  // namespace history
