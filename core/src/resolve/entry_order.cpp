#include "resolve/entry_order.h"

#include <algorithm>
#include <optional>
#include <ranges>
#include <system_error>
#include <thread>
#include <utility>

#include "engraving/document_job_context.h"
#include "engraving/engrave_threads.h"
#include "engraving/par_fanout.h"

namespace resolve {

namespace {

// Below this many entries one sort beats starting threads.
constexpr std::size_t kChunkedSortMinimum = 16384;

struct VoicePlace {
  std::size_t position;
  std::string_view staff_id;
};

// Each keeps the first record of a key.
struct PlacementMaps {
  model::FxHashMap<std::string_view, VoicePlace> voices;
  model::FxHashMap<std::string_view, std::string_view> cross_staff;
  model::FxHashMap<std::string_view, std::int64_t> measure_orders;
};

PlacementMaps placement_maps(const model::Document& document) {
  PlacementMaps maps;
  maps.voices.reserve(document.voices.size());
  for (std::size_t i = 0; i < document.voices.size(); ++i)
    maps.voices.try_emplace(document.voices[i].id, VoicePlace{i, document.voices[i].staff_id});
  for (const auto& c : document.cross_staff) maps.cross_staff.try_emplace(c.event_id, c.staff_id);
  maps.measure_orders.reserve(document.measures.size());
  for (const auto& m : document.measures) maps.measure_orders.try_emplace(m.id, m.order);
  return maps;
}

template <class Map>
auto find_value(const Map& map, std::string_view key) -> std::optional<typename Map::mapped_type> {
  const auto it = map.find(key);
  if (it == map.end()) return std::nullopt;
  return it->second;
}

}  // namespace

LayoutStaves layout_staves(const model::Document& document, const std::vector<std::string>& staff_ids) {
  const model::FxHashSet<std::string_view> shown(staff_ids.begin(), staff_ids.end());
  LayoutStaves out;
  for (const auto& s : document.staffs) {
    if (!shown.contains(s.id)) continue;
    out.positions.try_emplace(s.id, out.staves.size());
    out.staves.push_back(&s);
  }
  return out;
}

std::vector<ResolveEntry> place_entries(const model::Document& document, const LayoutStaves& staves) {
  const PlacementMaps maps = placement_maps(document);
  const auto& events = *document.events;
  const auto place = [&](std::size_t position) -> std::optional<ResolveEntry> {
    const model::Event& event = *events[position];
    const auto voice = find_value(maps.voices, event.voice_id);
    if (!voice) return std::nullopt;
    const std::string_view staff = find_value(maps.cross_staff, event.id).value_or(voice->staff_id);
    const auto staff_position = find_value(staves.positions, staff);
    if (!staff_position) return std::nullopt;
    const auto order = find_value(maps.measure_orders, event.measure_id);
    if (!order) return std::nullopt;
    return ResolveEntry{*order, event.offset, *staff_position, voice->position, position};
  };
  const auto placed = engraving::par_map(document, std::views::iota(std::size_t{0}, events.size()), place);
  std::vector<ResolveEntry> entries;
  entries.reserve(placed.size());
  for (const auto& entry : placed)
    if (entry) entries.push_back(*entry);
  return entries;
}

bool entry_before(const model::Document& document, const ResolveEntry& a, const ResolveEntry& b) {
  if (a.measure_order != b.measure_order) return a.measure_order < b.measure_order;
  if (a.offset != b.offset) return a.offset < b.offset;
  if (a.staff_position != b.staff_position) return a.staff_position < b.staff_position;
  if (a.voice_position != b.voice_position) return a.voice_position < b.voice_position;
  const auto& events = *document.events;
  // Byte order: char_traits<char> compares as unsigned char.
  return std::string_view(events[a.event_position]->id) < std::string_view(events[b.event_position]->id);
}

void sort_entries(const model::Document& document, std::vector<ResolveEntry>& entries) {
  const auto before = [&](const ResolveEntry& a, const ResolveEntry& b) { return entry_before(document, a, b); };
  const std::size_t n = entries.size();
  const std::size_t processors = engraving::available_processors().value_or(1);
  if (n >= kChunkedSortMinimum && processors >= 2) {
    const std::size_t chunk = (n + processors - 1) / processors;
    std::vector<std::jthread> sorters;
    for (std::size_t begin = 0; begin < n; begin += chunk) {
      const auto first = entries.begin() + static_cast<std::ptrdiff_t>(begin);
      const auto last = entries.begin() + static_cast<std::ptrdiff_t>(std::min(n, begin + chunk));
      const auto sort_chunk = [first, last, &before] { std::stable_sort(first, last, before); };
      try {
        sorters.emplace_back(sort_chunk);
      } catch (const std::system_error&) {
        sort_chunk();  // no thread to be had: the chunk is sorted here instead
      }
    }
    sorters.clear();  // joins every chunk's thread
  }
  std::stable_sort(entries.begin(), entries.end(), before);
}

}  // namespace resolve
