#include "command/history_compaction.h"

#include <fmt/format.h>

#include <algorithm>
#include <set>
#include <utility>
#include <vector>

#include "command/result.h"
#include "command/undo_window.h"
#include "history/collect_strings.h"
#include "json/reader.h"
#include "model/tasks_json.h"
#include "records/api.h"
#include "schema/canonical.h"

namespace history {
namespace {

bool finished(const model::TaskRecord& task) { return task.state == "Completed" || task.state == "Cancelled"; }

std::set<std::string> live_ids(const model::Document& document, std::string_view command_id) {
  std::set<std::string> ids;
  for (const AppliedGroup& group : document.history.applied_groups) ids.insert(group.command_id);
  ids.insert(std::string(command_id));
  for (const model::HistoryEntry& entry : document.undo_stack) ids.insert(entry.command_id);
  for (const model::HistoryEntry& entry : document.redo_stack) ids.insert(entry.command_id);
  for (const auto& [id, version] : document.history.named_versions) {
    ids.insert(id);
    collect_strings(version.source_refs, ids);
  }
  for (const model::TaskRecord& task : document.tasks) collect_strings(records::to_value(task), ids);
  return ids;
}

json::Value count(std::size_t n) { return json::Value(static_cast<std::uint64_t>(n)); }

}  // namespace

Result<json::Value> compact(model::Document& document, std::string_view command_id) {
  if (!document.previews.empty() || !std::ranges::all_of(document.tasks, finished))
    return std::unexpected(HistoryFault{"history_in_use",
                                        "history checkpoint refused: a task or preview still references history"});

  auto& groups = document.history.applied_groups;
  if (groups.size() > kMaxAppliedGroups)
    groups.erase(groups.begin(), groups.begin() + static_cast<std::ptrdiff_t>(groups.size() - kMaxAppliedGroups));
  const auto undo_trim = command::bound_undo_history(document.undo_stack);
  command::record_window_eviction(document, undo_trim, "undo");
  const auto redo_trim = command::bound_undo_history(document.redo_stack);
  command::record_window_eviction(document, redo_trim, "redo");

  const std::set<std::string> live = live_ids(document, command_id);
  // In id order, so that the first fault reported does not depend on hashing.
  std::vector<std::pair<std::string_view, const model::Receipt*>> candidates;
  for (const auto& [id, receipt] : document.receipts)
    if (!receipt.canonical_text().empty() && !live.contains(id)) candidates.emplace_back(id, &receipt);
  std::ranges::sort(candidates, {}, &decltype(candidates)::value_type::first);

  std::vector<std::pair<std::string, std::string>> expiring;
  expiring.reserve(candidates.size());
  for (const auto& [id, receipt] : candidates) {
    auto envelope = json::parse(receipt->canonical_text());
    if (!envelope)
      return invalid(fmt::format("receipt {} has invalid canonical envelope: {}", id, envelope.error().to_string()));
    std::string digest = schema::canonical_sha256(*envelope);
    if (auto tomb = document.history.tombstones.find(std::string(id));
        tomb != document.history.tombstones.end() && tomb->second != digest)
      return invalid(fmt::format("receipt {} disagrees with lifetime tombstone", id));
    expiring.emplace_back(std::string(id), std::move(digest));
  }
  for (auto& [id, digest] : expiring) {
    document.receipts.erase(id);
    document.history.tombstones.insert_or_assign(std::move(id), std::move(digest));
  }
  return json::Value(json::Object{
      {"groups_retained", count(groups.size())},
      {"lifetime_tombstones", count(document.history.tombstones.size())},
      {"named_versions_retained", count(document.history.named_versions.size())},
      {"receipts_compacted", count(expiring.size())},
  });
}

model::Receipt SaveReceipt::receipt(const SaveReceipt& save, const model::Document& document,
                                    std::string_view generation_id) {
  json::Value result = command::result_ok(save.command_id, "applied", save.base_revision, document.revision,
                                          {document.document_id});
  auto& members = result.as_object();
  members.insert_or_assign("command_digest", json::Value(save.command_digest));
  members.insert_or_assign("save", json::Value(json::Object{
                                       {"deferred", json::Value(save.deferred)},
                                       {"generation_id", json::Value(generation_id)},
                                       {"revision", json::Value(document.revision)},
                                   }));
  return model::Receipt::make(save.canonical, model::ReceiptResult(std::move(result)));
}

}  // namespace history
