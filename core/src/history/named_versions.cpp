#include "history/named_versions.h"

#include <fmt/format.h>

#include <algorithm>

#include "history/capture_shared.h"
#include "history/limits.h"
#include "history/budget.h"
#include "history/storage_digest.h"
#include "model/score_slice.h"
#include "model/unicode_text.h"

namespace history {
namespace {

std::unexpected<HistoryFault> refuse(std::string_view code, std::string message) {
  return std::unexpected(HistoryFault{std::string(code), std::move(message)});
}

// Counts scalar values without walking past the limit: a hostile label of
// any size costs at most the limit's worth of decoding.
bool longer_than(std::string_view text, std::size_t limit) {
  std::size_t count = 0;
  for (std::size_t at = 0; at < text.size(); at += std::max<std::size_t>(model::decode_at(text, at).length, 1))
    if (++count > limit) return true;
  return false;
}

void add_provenance(json::Array& refs, const model::Provenance& provenance) {
  if (!provenance.source_id) return;
  json::Value ref = json::Object{{"digest", json::Value(provenance.source_digest)},
                                 {"source_id", json::Value(*provenance.source_id)}};
  if (std::ranges::find(refs, ref) == refs.end()) refs.push_back(std::move(ref));
}

const NamedVersion* find_version(const model::Document& document, std::string_view id) {
  auto it = document.history.named_versions.find(std::string(id));
  return it == document.history.named_versions.end() ? nullptr : &it->second;
}

}  // namespace

Result<json::Value> create_named_version(model::Document& document, std::string_view id, std::string label,
                                         json::Value source_refs) {
  if (model::trim_unicode_space(label).empty() || longer_than(label, kMaxMilestoneLabel))
    return refuse("schema_invalid", "milestone label must contain 1..256 characters");
  if (!source_refs.is_array()) return refuse("schema_invalid", "source_refs must be an array");
  if (document.history.named_versions.contains(std::string(id)))
    return refuse("command_id_collision", "milestone identity already exists");
  auto snapshot = capture_shared(document);
  if (!snapshot) return std::unexpected(std::move(snapshot.error()));

  // Repeated sources (every event of one import) are named once.
  json::Array& refs = source_refs.as_array();
  add_provenance(refs, document.original_provenance);
  for (const model::SharedEvent& event : *document.events) add_provenance(refs, event->provenance);

  NamedVersion version{std::string(id), std::move(label), std::move(*snapshot), std::move(source_refs)};
  json::Value summary = NamedVersion::summary(version);
  document.history.named_versions.insert_or_assign(version.id, std::move(version));

  if (!within_budget(document)) {
    const std::uint64_t resident = resident_bytes(document);
    if (resident > kMaxProtectedCompressedBytes)
      return refuse(kHistoryStorageLimit, fmt::format("protected compressed history needs {} bytes; limit is {}",
                                                      resident, kMaxProtectedCompressedBytes));
  }
  return summary;
}

Result<model::Document> named_version_state(const model::Document& document, std::string_view id) {
  const NamedVersion* version = find_version(document, id);
  if (version == nullptr) return refuse("missing_target", "named milestone does not exist");
  return Snapshot::restore_for(version->snapshot, document.document_id);
}

Result<json::Value> inspect_named_version(const model::Document& document, std::string_view id) {
  if (id.empty()) {
    const DigestMemo& memo = storage_digest_memo(document, held_of(document));
    json::Array versions;
    versions.reserve(memo.versions.size());
    for (const DigestMemo::VersionMark& mark : memo.versions) versions.push_back(mark.summary);
    return json::Value(json::Object{
        {"groups_retained", json::Value(static_cast<std::uint64_t>(document.history.applied_groups.size()))},
        {"lifetime_tombstones", json::Value(static_cast<std::uint64_t>(document.history.tombstones.size()))},
        {"retained_receipts", json::Value(static_cast<std::uint64_t>(document.receipts.size()))},
        {"storage_digest", json::Value(memo.digest)},
        {"versions", json::Value(std::move(versions))},
    });
  }
  const NamedVersion* version = find_version(document, id);
  if (version == nullptr) return refuse("missing_target", "named milestone does not exist");
  auto state = Snapshot::restore_for(version->snapshot, document.document_id);
  if (!state) return std::unexpected(std::move(state.error()));
  return json::Value(json::Object{
      {"score_slice", model::to_score_slice(*state)},
      {"version", NamedVersion::summary(*version)},
  });
}

}  // namespace history
