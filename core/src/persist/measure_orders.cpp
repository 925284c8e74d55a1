#include "persist/measure_orders.h"

#include <cstdint>
#include <string_view>
#include <unordered_map>
#include <utility>

#include <absl/container/flat_hash_set.h>
#include <fmt/format.h>

namespace persist {

std::vector<const model::Measure*> duplicate_measure_orders(const model::Document& doc, bool first_only) {
  constexpr std::size_t kNoTrack = static_cast<std::size_t>(-1);
  std::unordered_map<std::string_view, std::size_t> track_of;
  for (std::size_t t = 0; t < doc.timing_tracks.size(); ++t)
    for (const std::string& id : doc.timing_tracks[t].measure_ids) track_of.insert_or_assign(id, t);

  std::vector<const model::Measure*> out;
  absl::flat_hash_set<std::pair<std::size_t, std::int64_t>> taken;
  taken.reserve(doc.measures.size());
  for (const model::Measure& bar : doc.measures) {
    const auto it = track_of.find(bar.id);
    const std::size_t track = it == track_of.end() ? kNoTrack : it->second;
    if (taken.insert({track, bar.order}).second) continue;
    out.push_back(&bar);
    if (first_only) break;
  }
  return out;
}

std::string duplicate_measure_order_message(const model::Measure& bar) {
  return fmt::format("duplicate measure order {}", bar.order);
}

}  // namespace persist
