#include "history/storage_digest.h"

#include <memory>
#include <optional>

#include "history/digest_memo.h"
#include "history/version_summary.h"
#include "model/receipts_json.h"
#include "records/api.h"
#include "schema/canonical.h"

namespace history {

namespace {

thread_local std::optional<DigestMemo> DIGEST_MEMO;
thread_local std::uint64_t COMPUTATIONS = 0;

json::Value entries(std::span<const model::HistoryEntry> list) {
  json::Array out;
  for (const model::HistoryEntry& entry : list)
    out.push_back(json::Object{{"command_id", json::Value(entry.command_id)}, {"digest", json::Value(entry.snapshot.digest)}});
  return out;
}

}  // namespace

std::string storage_digest_uncached(const model::Document& document, const HeldHistory& held) {
  ++COMPUTATIONS;
  json::Array groups;
  json::Array versions;
  std::vector<json::Object::Member> tombstones;
  if (held.state) {
    for (const AppliedGroup& group : held.state->applied_groups)
      groups.push_back(json::Object{{"after", json::Value(group.after.digest)},
                                    {"before", json::Value(group.before.digest)},
                                    {"command_id", json::Value(group.command_id)}});
    for (const auto& [id, version] : held.state->named_versions) versions.push_back(summary_of(version));
    for (const auto& [id, tomb] : held.state->tombstones) tombstones.emplace_back(id, json::Value(tomb));
  }
  std::vector<json::Object::Member> receipts;
  receipts.reserve(document.receipts.size());
  for (const auto& [id, receipt] : document.receipts) receipts.emplace_back(id, records::to_value(receipt));
  const json::Value description = json::Object{
      {"document_id", json::Value(document.document_id)},
      {"groups", json::Value(std::move(groups))},
      {"receipts", json::Value(json::Object::from_unsorted(std::move(receipts)))},
      {"redo", entries(held.redo)},
      {"tombstones", json::Value(json::Object::from_unsorted(std::move(tombstones)))},
      {"undo", entries(held.undo)},
      {"versions", json::Value(std::move(versions))},
  };
  return schema::canonical_sha256(description);
}

const DigestMemo& storage_digest_memo(const model::Document& document, const HeldHistory& held) {
  if (DIGEST_MEMO && DigestMemo::matches(*DIGEST_MEMO, document, held)) return *DIGEST_MEMO;
  std::string digest = storage_digest_uncached(document, held);
  DIGEST_MEMO = DigestMemo::of(document, held, std::move(digest));
  return *DIGEST_MEMO;
}

std::string storage_digest(const model::Document& document, const HeldHistory& held) {
  return storage_digest_memo(document, held).digest;
}

std::uint64_t storage_digest_computations() { return COMPUTATIONS; }

}  // namespace history
