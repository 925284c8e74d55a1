#include "history/budget.h"

#include <fmt/format.h>

#include <algorithm>
#include <unordered_set>
#include <utility>

#include "history/capture_shared.h"
#include "history/traversal_memo.h"
#include "history/undo_window.h"
#include "model/document_json.h"
#include "model/tasks_json.h"
#include "records/api.h"

namespace history {
namespace {

// Set when the thread's cache is destroyed; plain storage, so it outlives it.
thread_local bool cache_gone = false;

struct ThreadBudgetCache {
  BudgetCache cache;
  ~ThreadBudgetCache() { cache_gone = true; }
};
thread_local ThreadBudgetCache BUDGET_CACHE;

void sources_of(const model::Document& document, std::vector<const Snapshot*>& out, bool with_previews) {
  for (const auto& entry : document.undo_stack) out.push_back(&entry.snapshot);
  for (const auto& entry : document.redo_stack) out.push_back(&entry.snapshot);
  for (const auto& group : document.history.applied_groups) {
    out.push_back(&group.before);
    out.push_back(&group.after);
  }
  for (const auto& [id, version] : document.history.named_versions) out.push_back(&version.snapshot);
  if (!with_previews) return;
  // A map without order: visit the records by id so that the order is fixed.
  std::vector<const model::pending::PreviewRecord*> previews;
  for (const auto& [id, record] : document.previews) previews.push_back(&record);
  std::ranges::sort(previews, {}, [](const auto* r) { return r->command_id; });
  for (const auto* record : previews)
    if (record->document) sources_of(*record->document, out, false);
}

// JSON strings at any depth (object keys are not collected).
void collect_texts(const json::Value& root, std::set<std::string>& out) {
  std::vector<const json::Value*> todo{&root};
  while (!todo.empty()) {
    const json::Value* value = todo.back();
    todo.pop_back();
    switch (value->kind()) {
      case json::Kind::String:
        out.insert(value->as_string());
        break;
      case json::Kind::Array:
        for (const auto& item : value->as_array()) todo.push_back(&item);
        break;
      case json::Kind::Object:
        for (const auto& [key, item] : value->as_object()) todo.push_back(&item);
        break;
      default:
        break;
    }
  }
}

std::unexpected<HistoryFault> over_limit(std::uint64_t resident) {
  return fault(fmt::format("protected compressed history needs {} bytes; limit is {}", resident, kStorageBudget));
}

bool finished(const model::TaskRecord& task) { return task.state == "Completed" || task.state == "Cancelled"; }

}  // namespace

std::vector<const Snapshot*> snapshot_sources(const model::Document& document) {
  std::vector<const Snapshot*> out;
  sources_of(document, out, true);
  return out;
}

// ---- distinct bytes

void DistinctBytes::add(const Snapshot& snapshot) {
  const ChunkList* list = snapshot.chunks.get();
  if (!list || lists_[list]++ > 0) return;
  total_ += kChunkReferenceBytes * list->size();
  for (const auto& chunk : *list)
    if (chunks_[chunk.get()]++ == 0) total_ += chunk->deflate().size();
}

void DistinctBytes::remove(const Snapshot& snapshot) {
  const ChunkList* list = snapshot.chunks.get();
  if (!list) return;
  auto held = lists_.find(list);
  if (held == lists_.end() || --held->second > 0) return;
  lists_.erase(held);
  total_ -= kChunkReferenceBytes * list->size();
  for (const auto& chunk : *list) {
    auto entry = chunks_.find(chunk.get());
    if (entry == chunks_.end() || --entry->second > 0) continue;
    chunks_.erase(entry);
    total_ -= chunk->deflate().size();
  }
}

std::uint64_t count_resident(std::span<const Snapshot* const> sources, bool exact) {
  std::unordered_set<const ChunkList*> lists;
  std::unordered_set<const Chunk*> chunks;
  std::uint64_t total = 0;
  for (const Snapshot* snapshot : sources) {
    const ChunkList* list = snapshot->chunks.get();
    if (!list || !lists.insert(list).second) continue;
    total += kChunkReferenceBytes * list->size();
    for (const auto& chunk : *list)
      if (chunks.insert(chunk.get()).second)
        total += exact || chunk->has_deflate() ? chunk->deflate().size() : chunk_size_estimate(chunk->raw_bytes);
  }
  return total;
}

// ---- the per-thread cache

BudgetCache* budget_cache() { return cache_gone ? nullptr : &BUDGET_CACHE.cache; }

void BudgetCache::sync(BudgetCache& cache, std::span<const Snapshot* const> sources) {
  std::unordered_map<const ChunkList*, const SharedChunkList*> lists;
  for (const Snapshot* snapshot : sources)
    if (snapshot->chunks) lists.emplace(snapshot->chunks.get(), &snapshot->chunks);

  for (auto it = cache.manifests.begin(); it != cache.manifests.end();) {
    const auto alive = it->second.list.lock();
    if (lists.contains(it->first) && alive.get() == it->first) {
      ++it;
      continue;
    }
    cache.manifest_total -= it->second.bytes;
    for (const Chunk* key : it->second.chunk_keys) {
      auto entry = cache.chunks.find(key);
      if (entry == cache.chunks.end() || --entry->second.references > 0) continue;
      cache.charged_total -= entry->second.charged;
      if (entry->second.exact) cache.exact_total -= entry->second.exact_bytes;
      cache.chunks.erase(entry);
    }
    it = cache.manifests.erase(it);
  }

  for (const auto& [key, shared] : lists) {
    if (cache.manifests.contains(key)) continue;
    BudgetManifest manifest;
    manifest.list = *shared;
    manifest.bytes = kChunkReferenceBytes * key->size();
    std::unordered_set<const Chunk*> seen;
    for (const auto& chunk : *key) {
      if (!seen.insert(chunk.get()).second) continue;
      manifest.chunk_keys.push_back(chunk.get());
      auto [entry, fresh] = cache.chunks.try_emplace(chunk.get());
      if (!fresh) {
        ++entry->second.references;
        continue;
      }
      BudgetChunkEntry& e = entry->second;
      e.references = 1;
      e.chunk = chunk;
      if (chunk->has_deflate()) {
        e.exact = true;
        e.exact_bytes = e.charged = chunk->deflate().size();
        cache.exact_total += e.exact_bytes;
      } else {
        e.charged = chunk_size_estimate(chunk->raw_bytes);
        cache.pending.push_back(chunk.get());
      }
      cache.charged_total += e.charged;
    }
    cache.manifest_total += manifest.bytes;
    cache.manifests.emplace(key, std::move(manifest));
  }
}

std::uint64_t BudgetCache::exact_bytes(BudgetCache& cache) {
  std::vector<const Chunk*> pending = std::exchange(cache.pending, {});
  for (const Chunk* key : pending) {
    auto entry = cache.chunks.find(key);
    if (entry == cache.chunks.end() || entry->second.exact) continue;
    const auto chunk = entry->second.chunk.lock();
    if (!chunk) continue;
    BudgetChunkEntry& e = entry->second;
    const std::uint64_t size = chunk->deflate().size();
    cache.charged_total = cache.charged_total - e.charged + size;
    e.charged = e.exact_bytes = size;
    e.exact = true;
    cache.exact_total += size;
  }
  return cache.manifest_total + cache.exact_total;
}

// ---- measures

bool within_budget(const model::Document& document) {
  const auto sources = snapshot_sources(document);
  if (BudgetCache* cache = budget_cache()) {
    BudgetCache::sync(*cache, sources);
    if (cache->manifest_total + cache->charged_total <= kStorageBudget) return true;
    return BudgetCache::exact_bytes(*cache) <= kStorageBudget;
  }
  return count_resident(sources, false) <= kStorageBudget || count_resident(sources, true) <= kStorageBudget;
}

std::uint64_t resident_bytes(const model::Document& document) {
  const auto sources = snapshot_sources(document);
  if (BudgetCache* cache = budget_cache()) {
    BudgetCache::sync(*cache, sources);
    return BudgetCache::exact_bytes(*cache);
  }
  return count_resident(sources, true);
}

Result<void> ensure_capacity(const model::Document& document) {
  if (within_budget(document)) return {};
  if (const std::uint64_t resident = resident_bytes(document); resident > kStorageBudget) return over_limit(resident);
  return {};
}

std::uint64_t distinct_sized(std::span<const model::HistoryEntry> entries) {
  DistinctBytes bytes;
  for (const auto& entry : entries) bytes.add(entry.snapshot);
  return bytes.total();
}

// ---- groups

std::set<std::string> protected_groups(const model::Document& document) {
  std::set<std::string> texts;
  std::set<std::uint64_t> revisions;
  for (const auto& [id, record] : document.previews) {
    texts.insert(record.command_id);
    revisions.insert(record.base_revision);
    for (const auto& row : record.changes) collect_texts(row, texts);
    collect_texts(record.scope, texts);
  }
  for (const auto& task : document.tasks) {
    if (finished(task)) continue;
    revisions.insert(task.source_revision);
    collect_texts(records::to_value(task), texts);
  }
  for (const auto& [id, version] : document.history.named_versions) collect_texts(version.source_refs, texts);

  std::set<std::string> out;
  for (const auto& group : document.history.applied_groups)
    if (texts.contains(group.command_id) || revisions.contains(group.before.revision) ||
        revisions.contains(group.after.revision))
      out.insert(group.command_id);
  return out;
}

Result<void> record_group(model::Document& document, std::string_view command_id, Snapshot before, Snapshot after) {
  if (before.document_id != document.document_id || after.document_id != document.document_id ||
      after.revision != document.revision || before.revision >= after.revision)
    return invalid("applied group identity or revision order differs from active score");
  auto& groups = document.history.applied_groups;
  groups.push_back(AppliedGroup{std::string(command_id), std::move(before), std::move(after)});
  if (groups.size() > kGroupCap) {
    const std::set<std::string> held = protected_groups(document);
    while (groups.size() > kGroupCap) {
      const auto oldest = groups.begin() + static_cast<std::ptrdiff_t>(groups.size() - kGroupCap);
      auto it = std::find_if(groups.begin(), oldest, [&](const AppliedGroup& g) { return !held.contains(g.command_id); });
      if (it == oldest) break;
      groups.erase(it);
    }
  }
  if (auto evicted = evict_to_budget(document); !evicted) return std::unexpected(std::move(evicted.error()));
  return {};
}

Result<std::optional<json::Value>> evict_to_budget(model::Document& document) {
  if (within_budget(document)) return std::nullopt;
  const std::uint64_t before = resident_bytes(document);
  const std::set<std::string> held = protected_groups(document);
  for (auto& [id, record] : document.previews) {
    if (!record.document) continue;
    record.document->undo_stack.clear();
    record.document->redo_stack.clear();
    record.document->history.applied_groups.clear();
  }
  auto& groups = document.history.applied_groups;
  std::uint64_t evicted = 0;
  while (resident_bytes(document) > kStorageBudget && groups.size() > kEvictionFloor) {
    const auto end = groups.begin() + static_cast<std::ptrdiff_t>(groups.size() - kEvictionFloor);
    auto it = held.empty() ? groups.begin()
                           : std::find_if(groups.begin(), end, [&](const AppliedGroup& g) { return !held.contains(g.command_id); });
    if (it == end) break;
    const std::uint64_t after_revision = it->after.revision;
    groups.erase(it);
    std::erase_if(document.undo_stack,
                  [&](const model::HistoryEntry& e) { return e.snapshot.revision < after_revision; });
    ++evicted;
  }
  const std::uint64_t now = resident_bytes(document);
  if (!within_budget(document) && now > kStorageBudget) return over_limit(now);
  const UndoWindowTrim trim{evicted, before > now ? before - now : 0, document.undo_stack.size(), now};
  return record_window_mark(document, trim, "undo");
}

// ---- traversal

Result<Snapshot> capture_for_traversal(const model::Document& document, std::string_view command_id, bool is_undo) {
  auto captured = [&]() -> Result<Snapshot> {
    auto fresh = capture_shared(document);
    if (fresh) remember_state(*fresh, document);
    return fresh;
  };
  const auto& groups = document.history.applied_groups;
  auto group = std::ranges::find(groups, command_id, &AppliedGroup::command_id);
  if (group == groups.end()) return captured();
  const Snapshot& stored = is_undo ? group->after : group->before;
  if (stored.document_id != document.document_id) return invalid("history document identity differs from live score");
  // The stored state remembered as a document: equal to this one but for the
  // members the comparison leaves out means equal JSON, without decoding.
  if (auto kept = recalled_state(stored)) {
    model::Document probe = payload_form(document, kept->revision);
    probe.saved_revision = kept->saved_revision;
    probe.tasks = kept->tasks;
    probe.editorial_episodes = kept->editorial_episodes;
    probe.source_pdf_bindings = kept->source_pdf_bindings;
    if (probe == *kept) return stored;
  }
  // A capture with the stored digest holds the same bytes. Undo and redo
  // move the revision on, so the probe takes the stored one.
  if (document.revision != stored.revision) {
    model::Document probe = document;
    probe.revision = stored.revision;
    if (auto same = capture_shared(probe); same && same->digest == stored.digest) return stored;
  }
  auto fresh = captured();
  if (fresh && fresh->digest == stored.digest && fresh->document_id == stored.document_id) return stored;

  auto bytes = Snapshot::verified_bytes(stored);
  if (!bytes) return std::unexpected(std::move(bytes.error()));
  auto parsed = Snapshot::parse_validated(stored, *bytes);
  if (!parsed) return std::unexpected(std::move(parsed.error()));
  json::Value live = records::to_value(document), kept = records::to_value(*parsed);
  for (json::Value* value : {&live, &kept})
    if (value->is_object())
      for (std::string_view member : {"revision", "saved_revision", "tasks", "editorial_episodes", "source_pdf_bindings"})
        value->as_object().erase(member);
  if (live == kept) return stored;
  return fresh;
}

Result<void> expired_retry(const model::Document& document, std::string_view command_id,
                           std::string_view command_digest) {
  const auto& tombstones = document.history.tombstones;
  auto it = tombstones.find(std::string(command_id));
  if (it == tombstones.end()) return {};
  if (it->second == command_digest)
    return std::unexpected(HistoryFault{"history_expired",
                                        "command receipt expired at an explicit checkpoint; it cannot be replayed"});
  return std::unexpected(HistoryFault{"command_id_collision", "expired command id reused with a different payload"});
}

Result<void> validate_revision(std::string_view label, std::uint64_t revision, const schema::ContractSchema& schema) {
  auto refused = [&](std::string_view path, std::string_view message) {
    return invalid(fmt::format("{}: outside score revision contract at {}: {}", label, path, message));
  };
  const json::Value* defs = schema.root().is_object() ? schema.root().get("$defs") : nullptr;
  const json::Value* node = defs && defs->is_object() ? defs->get("revision") : nullptr;
  if (node == nullptr) return refused("", "missing schema def revision");
  if (auto checked = schema.walk(*node, json::Value(revision), nullptr, schema::Ptr::root("")); !checked)
    return refused(checked.error().pointer, checked.error().message);
  return {};
}

}  // namespace history
