#include "persist/events_fit.h"

#include <absl/container/flat_hash_map.h>
#include <fmt/format.h>

#include <algorithm>
#include <cstdint>
#include <numeric>
#include <vector>

#include "persist/events_bar_voice.h"

namespace persist {

using rational::Rational;

bool valid_tuplet_record(const model::Tuplet& t) {
  return t.actual != 0 && t.normal != 0 && t.unit.n >= 1 && t.unit.d >= 1;
}

BarFit bar_fit(const model::Event& e, const model::Measure& bar) {
  const auto end = Rational::checked_add(e.offset, model::Event::score_duration(e));
  if (!end) return BarFit::overflows;
  // A malformed denominator cannot be compared; it never fits.
  if (e.offset.n < 0 || e.offset.d < 1 || e.duration.n < 1 || e.duration.d < 1 || bar.duration.n < 1 ||
      bar.duration.d < 1 || *end > bar.duration)
    return BarFit::exceeds;
  return BarFit::fits;
}

std::string time_overflows_message(std::string_view event_id) {
  return fmt::format("event {} time overflows", event_id);
}

std::string exceeds_bar_message(std::string_view event_id) {
  return fmt::format("event {} exceeds its bar duration", event_id);
}

std::string overlap_message(std::string_view first_id, std::string_view second_id) {
  return fmt::format("events {} and {} overlap in one voice", first_id, second_id);
}

Check check_bar_fit(const model::Document& doc, std::span<const BarVoiceKey> keys) {
  const auto& events = *doc.events;
  for (std::size_t i = 0; i < events.size(); ++i) {
    const model::Event& e = *events[i];
    switch (bar_fit(e, doc.measures[BarVoiceIndex::bar_of(keys[i])])) {
      case BarFit::fits:
        break;
      case BarFit::overflows:
        return std::unexpected(time_overflows_message(e.id));
      case BarFit::exceeds:
        return std::unexpected(exceeds_bar_message(e.id));
    }
  }
  return {};
}

namespace {

// Each position's rank among identities sorted by bytes; equal identities
// share the first one's position already, so ranks follow the bytes alone.
template <class Table, class IdOf>
std::vector<std::uint32_t> byte_ranks(const Table& table, IdOf id_of) {
  std::vector<std::uint32_t> order(table.size());
  std::iota(order.begin(), order.end(), 0u);
  std::sort(order.begin(), order.end(), [&](std::uint32_t a, std::uint32_t b) {
    const std::string& x = id_of(table[a]);
    const std::string& y = id_of(table[b]);
    return x != y ? x < y : a < b;
  });
  std::vector<std::uint32_t> rank(table.size());
  for (std::uint32_t r = 0; r < order.size(); ++r) rank[order[r]] = r;
  return rank;
}

}  // namespace

Check check_voice_overlaps(const model::Document& doc, std::span<const BarVoiceKey> keys) {
  const auto& events = *doc.events;
  // Buckets of the bars and voices that hold non-grace events, each listing
  // its events in table order: a counting sort, so the whole is linear but
  // for the buckets whose events are not already in time order.
  constexpr std::uint32_t kNone = UINT32_MAX;
  absl::flat_hash_map<BarVoiceKey, std::uint32_t> bucket_of_key;
  std::vector<BarVoiceKey> bucket_keys;
  std::vector<std::uint32_t> bucket_of(events.size(), kNone);
  std::vector<std::uint32_t> bucket_size;
  for (std::size_t i = 0; i < events.size(); ++i) {
    if (model::Event::is_grace(*events[i])) continue;
    const auto [it, fresh] = bucket_of_key.try_emplace(keys[i], static_cast<std::uint32_t>(bucket_keys.size()));
    if (fresh) {
      bucket_keys.push_back(keys[i]);
      bucket_size.push_back(0);
    }
    bucket_of[i] = it->second;
    ++bucket_size[it->second];
  }

  // Buckets by bar identity bytes, then voice identity bytes.
  const auto bar_rank = byte_ranks(doc.measures, [](const model::Measure& m) -> const std::string& { return m.id; });
  const auto voice_rank = byte_ranks(doc.voices, [](const model::Voice& v) -> const std::string& { return v.id; });
  const auto rank_of = [&](BarVoiceKey k) {
    return (static_cast<std::uint64_t>(bar_rank[BarVoiceIndex::bar_of(k)]) << 32) |
           voice_rank[BarVoiceIndex::voice_of(k)];
  };
  std::vector<std::uint32_t> bucket_order(bucket_keys.size());
  std::iota(bucket_order.begin(), bucket_order.end(), 0u);
  std::sort(bucket_order.begin(), bucket_order.end(),
            [&](std::uint32_t a, std::uint32_t b) { return rank_of(bucket_keys[a]) < rank_of(bucket_keys[b]); });
  std::vector<std::size_t> bucket_start(bucket_keys.size() + 1, 0);
  {
    std::size_t at = 0;
    for (const std::uint32_t b : bucket_order) {
      bucket_start[b] = at;
      at += bucket_size[b];
    }
  }
  std::vector<std::size_t> fill(bucket_start.begin(), bucket_start.end() - 1);
  std::vector<std::uint32_t> sorted(events.size() -
                                    static_cast<std::size_t>(std::count(bucket_of.begin(), bucket_of.end(), kNone)));
  for (std::size_t i = 0; i < events.size(); ++i)
    if (bucket_of[i] != kNone) sorted[fill[bucket_of[i]]++] = static_cast<std::uint32_t>(i);

  const auto by_offset = [&](std::uint32_t a, std::uint32_t b) { return events[a]->offset < events[b]->offset; };
  for (const std::uint32_t b : bucket_order) {
    const auto first = sorted.begin() + static_cast<std::ptrdiff_t>(bucket_start[b]);
    const auto last = first + bucket_size[b];
    if (!std::is_sorted(first, last, by_offset)) std::stable_sort(first, last, by_offset);
    for (auto it = first; it != last && it + 1 != last; ++it) {
      const model::Event& earlier = *events[*it];
      const model::Event& later = *events[*(it + 1)];
      const auto end = Rational::checked_add(earlier.offset, earlier.duration);
      if (!end) return std::unexpected(time_overflows_message(earlier.id));
      if (later.offset < *end) return std::unexpected(overlap_message(earlier.id, later.id));
    }
  }
  return {};
}

}  // namespace persist
