#include "history/seams/budget_rules.h"

#include <fmt/format.h>

#include <set>
#include <unordered_set>
#include <vector>

#include "history/limits.h"
#include "history/snapshot.h"
#include "sqlite/statement.h"

namespace history::budget_stand_in {
namespace {

void add_sources(const model::Document& document, std::vector<const Snapshot*>& out) {
  for (const auto& entry : document.undo_stack) out.push_back(&entry.snapshot);
  for (const auto& entry : document.redo_stack) out.push_back(&entry.snapshot);
  for (const auto& group : document.history.applied_groups) {
    out.push_back(&group.before);
    out.push_back(&group.after);
  }
  for (const auto& [id, version] : document.history.named_versions) out.push_back(&version.snapshot);
}

}  // namespace

std::uint64_t resident_bytes(const model::Document& document) {
  std::vector<const Snapshot*> sources;
  add_sources(document, sources);
  std::unordered_set<const ChunkList*> lists;
  std::set<Digest32> chunks;
  std::uint64_t total = 0;
  for (const Snapshot* snapshot : sources) {
    if (!snapshot->chunks || !lists.insert(snapshot->chunks.get()).second) continue;
    total += 32 * snapshot->chunks->size();
    for (const auto& chunk : *snapshot->chunks)
      if (chunks.insert(chunk->digest).second) total += chunk->deflate().size();
  }
  return total;
}

bool within_budget(const model::Document& document) { return resident_bytes(document) <= kMaxStoredCompressedBytes; }

Result<void> ensure_capacity(const model::Document& document) {
  const std::uint64_t bytes = resident_bytes(document);
  if (bytes > kMaxProtectedCompressedBytes)
    return fault(fmt::format("protected compressed history needs {} bytes; limit is {}", bytes,
                             kMaxProtectedCompressedBytes));
  return {};
}

Result<void> delete_absent(sqlite::Connection& connection, std::string_view table, std::string_view column,
                           std::span<const std::string> keys) {
  const std::set<std::string_view> held(keys.begin(), keys.end());
  std::vector<std::string> absent;
  {
    auto select = sql(connection.prepare_cached(fmt::format("SELECT {} FROM {}", column, table)));
    if (!select) return std::unexpected(std::move(select.error()));
    while (true) {
      auto row = sql((*select)->step());
      if (!row) return std::unexpected(std::move(row.error()));
      if (!*row) break;
      auto key = sql((*select)->read<std::string>(0));
      if (!key) return std::unexpected(std::move(key.error()));
      if (!held.contains(*key)) absent.push_back(std::move(*key));
    }
    (*select)->reset();
  }
  if (absent.empty()) return {};
  auto remove = sql(connection.prepare_cached(fmt::format("DELETE FROM {} WHERE {}=?1", table, column)));
  if (!remove) return std::unexpected(std::move(remove.error()));
  for (const auto& key : absent) {
    (*remove)->reset();
    if (auto bound = sql((*remove)->bind(1, key)); !bound) return bound;
    if (auto ran = sql((*remove)->run()); !ran) return ran;
  }
  return {};
}

Result<void> validate_revision(std::string_view label, std::uint64_t revision, const schema::ContractSchema& schema) {
  auto definition = schema.def("revision");
  schema::Check checked = definition ? schema.walk(**definition, json::Value(static_cast<unsigned long long>(revision)),
                                                   nullptr, schema::Ptr::root(""))
                                     : std::unexpected(definition.error());
  if (!checked)
    return invalid(fmt::format("{}: outside score revision contract at {}: {}", label, checked.error().pointer,
                               checked.error().message));
  return {};
}

}  // namespace history::budget_stand_in
