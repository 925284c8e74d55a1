#pragma once
// Applied groups and the storage budget of the history: every changing
// command leaves a group, and the whole history (stacks, groups, named
// versions, the candidates of preview records) stays within 64 MiB of
// compressed bytes by evicting the oldest groups nothing refers to.

#include <cstdint>
#include <memory>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "history/snapshot.h"
#include "history_state/fault.h"
#include "history_state/history_entry.h"
#include "json/value.h"
#include "model/document.h"
#include "schema/contract.h"

namespace sqlite {
class Connection;
}

namespace history {

inline constexpr std::uint64_t kStorageBudget = 67108864;
inline constexpr std::size_t kGroupCap = 1000;
inline constexpr std::size_t kEvictionFloor = 50;
inline constexpr std::uint64_t kChunkReferenceBytes = 32;

// The charge of a chunk whose deflated form is not computed yet.
inline std::uint64_t chunk_size_estimate(std::uint64_t raw) {
  const std::uint64_t a = raw + raw / 10, b = raw + 5 * (raw / 31744) + 5;
  return (a > b ? a : b) + 128;
}

// The snapshots the budget counts, in visiting order: undo then redo
// entries, every group's before and after, named versions by id, then the
// same of every preview record's candidate.
std::vector<const Snapshot*> snapshot_sources(const model::Document& document);

// Counts distinct bytes of snapshots as they are added and removed: 32 per
// chunk reference of every distinct chunk list, plus every distinct chunk's
// deflated size. Identity is by object, so shared lists and chunks count once.
class DistinctBytes {
 public:
  void add(const Snapshot& snapshot);
  void remove(const Snapshot& snapshot);
  std::uint64_t total() const { return total_; }

 private:
  std::unordered_map<const ChunkList*, std::size_t> lists_;
  std::unordered_map<const Chunk*, std::size_t> chunks_;
  std::uint64_t total_ = 0;
};

struct BudgetManifest {
  std::vector<const Chunk*> chunk_keys;  // distinct, in order of first appearance
  std::weak_ptr<const ChunkList> list;
  std::uint64_t bytes = 0;
};

struct BudgetChunkEntry {
  bool exact = false;
  std::uint64_t exact_bytes = 0;
  std::weak_ptr<const Chunk> chunk;
  std::uint64_t references = 0;
  std::uint64_t charged = 0;
};

// The per-thread accountant: one manifest per chunk list and one entry per
// chunk, so a measure costs only what changed since the last. Holds weak
// references only.
struct BudgetCache {
  std::vector<const Chunk*> pending;
  std::unordered_map<const ChunkList*, BudgetManifest> manifests;
  std::unordered_map<const Chunk*, BudgetChunkEntry> chunks;
  std::uint64_t manifest_total = 0;
  std::uint64_t charged_total = 0;
  std::uint64_t exact_total = 0;


  static void sync(BudgetCache& cache, std::span<const Snapshot* const> sources);
  static std::uint64_t exact_bytes(BudgetCache& cache);
};

// The calling thread's cache; null once the thread is ending.
BudgetCache* budget_cache();

// Resident bytes counted from scratch; `exact` false gives the quick bound.
std::uint64_t count_resident(std::span<const Snapshot* const> sources, bool exact);

Result<void> record_group(model::Document& document, std::string_view command_id, Snapshot before, Snapshot after);
std::set<std::string> protected_groups(const model::Document& document);
Result<std::optional<json::Value>> evict_to_budget(model::Document& document);
bool within_budget(const model::Document& document);
std::uint64_t resident_bytes(const model::Document& document);
Result<void> ensure_capacity(const model::Document& document);
std::uint64_t distinct_sized(std::span<const model::HistoryEntry> entries);
Result<Snapshot> capture_for_traversal(const model::Document& document, std::string_view command_id, bool is_undo);
Result<void> expired_retry(const model::Document& document, std::string_view command_id,
                           std::string_view command_digest);
Result<void> delete_absent(sqlite::Connection& connection, std::string_view table, std::string_view key_column,
                           std::span<const std::string> keys);
Result<void> validate_revision(std::string_view label, std::uint64_t revision, const schema::ContractSchema& schema);

}  // namespace history
