#include "model/event_index.h"

#include <algorithm>
#include <bit>

#include "model/fx_hasher.h"

namespace model {
namespace {

using Entries = std::vector<SharedEvent>;

// Enough for the few tables one command looks at (live, working, candidate,
// a preview) without keeping stale indexes of long-gone versions.
constexpr std::size_t kCachedIndexes = 4;

struct CachedIndex {
  WeakRef<Entries> storage;
  std::shared_ptr<const EventIdIndex> index;
};

thread_local std::vector<CachedIndex> cache;
thread_local std::uint64_t built_count = 0;

std::shared_ptr<const EventIdIndex>* find_cached(const EventsTable& table) {
  for (auto it = cache.begin(); it != cache.end(); ++it) {
    if (!table.is(it->storage)) continue;
    if (it != cache.begin()) std::rotate(cache.begin(), it, it + 1);
    return &cache.front().index;
  }
  return nullptr;
}

void remember(const EventsTable& table, std::shared_ptr<const EventIdIndex> index) {
  std::erase_if(cache, [](const CachedIndex& c) { return !c.storage.live(); });
  if (cache.size() >= kCachedIndexes) cache.pop_back();
  cache.insert(cache.begin(), CachedIndex{table.weak(), std::move(index)});
}

}  // namespace

EventIdIndex::EventIdIndex(const Entries& entries) {
  std::size_t capacity = 16;
  while (capacity < entries.size() * 2) capacity *= 2;
  slots_.assign(capacity, 0);
  shift_ = 64 - std::countr_zero(capacity);
  const std::size_t mask = capacity - 1;
  for (std::size_t i = 0; i < entries.size(); ++i) {
    const std::string_view id = entries[i]->id;
    for (std::size_t s = slot_of(id);; s = (s + 1) & mask) {
      if (slots_[s] == 0) {
        slots_[s] = static_cast<std::uint32_t>(i + 1);
        break;
      }
      if (entries[slots_[s] - 1]->id == id) {
        repeats_ = true;  // the earlier position stays
        break;
      }
    }
  }
  ++built_count;
}

std::size_t EventIdIndex::slot_of(std::string_view id) const {
  // The multiplicative step spreads the hash into the top bits used here.
  return static_cast<std::size_t>((fx_hash(id) * 0x9E3779B97F4A7C15ULL) >> shift_);
}

std::optional<std::size_t> EventIdIndex::find(const Entries& entries, std::string_view id) const {
  const std::size_t mask = slots_.size() - 1;
  for (std::size_t s = slot_of(id);; s = (s + 1) & mask) {
    const std::uint32_t held = slots_[s];
    if (held == 0) return std::nullopt;
    if (held <= entries.size() && entries[held - 1]->id == id) return held - 1;
  }
}

std::shared_ptr<const EventIdIndex> event_index(const EventsTable& table) {
  if (auto* held = find_cached(table)) return *held;
  auto built = std::make_shared<const EventIdIndex>(*table);
  remember(table, built);
  return built;
}

std::shared_ptr<const EventIdIndex> cached_event_index(const EventsTable& table) {
  auto* held = find_cached(table);
  return held ? *held : nullptr;
}

Entries& entries_mut_keeping_ids(EventsTable& table) {
  auto* held = find_cached(table);
  std::shared_ptr<const EventIdIndex> index = held ? *held : nullptr;
  Entries& entries = table.write();
  if (index && !find_cached(table)) remember(table, std::move(index));
  return entries;
}

void forget_event_indexes() { cache.clear(); }

std::uint64_t event_indexes_built() { return built_count; }

}  // namespace model
