#include "resolve/entry_order.h"

#include <algorithm>
#include <numeric>
#include <optional>
#include <ranges>
#include <utility>

#include "engraving/document_job_context.h"
#include "engraving/engrave_threads.h"
#include "engraving/par_fanout.h"

namespace resolve {

namespace {

// Below this many events one pass and one sort beat cutting the work up.
constexpr std::size_t kInPartsMinimum = 16384;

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

// Where a layout draws the event at `position` of `events`, if at all.
std::optional<ResolveEntry> placement_of_event(const model::Document& document, const PlacementMaps& maps,
                                               const LayoutStaves& staves, std::size_t position) {
  const model::Event& event = *(*document.events)[position];
  const auto voice = find_value(maps.voices, event.voice_id);
  if (!voice) return std::nullopt;
  std::string_view staff = voice->staff_id;
  if (!maps.cross_staff.empty()) staff = find_value(maps.cross_staff, event.id).value_or(staff);
  const auto staff_position = find_value(staves.positions, staff);
  if (!staff_position) return std::nullopt;
  const auto order = find_value(maps.measure_orders, event.measure_id);
  if (!order) return std::nullopt;
  return ResolveEntry{*order, event.offset, *staff_position, voice->position, position};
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
  const auto placed = engraving::par_map(document, std::views::iota(std::size_t{0}, document.events->size()),
                                         [&](std::size_t position) {
                                           return placement_of_event(document, maps, staves, position);
                                         });
  std::vector<ResolveEntry> entries;
  entries.reserve(placed.size());
  for (const auto& entry : placed)
    if (entry) entries.push_back(*entry);
  return entries;
}

std::strong_ordering entry_order(const model::Document& document, const ResolveEntry& a, const ResolveEntry& b) {
  if (const auto c = a.measure_order <=> b.measure_order; c != 0) return c;
  if (const auto c = a.offset <=> b.offset; c != 0) return c;
  if (const auto c = a.staff_position <=> b.staff_position; c != 0) return c;
  if (const auto c = a.voice_position <=> b.voice_position; c != 0) return c;
  const auto& events = *document.events;
  // Byte order: char_traits<char> compares as unsigned char.
  return std::string_view(events[a.event_position]->id) <=> std::string_view(events[b.event_position]->id);
}

bool entry_before(const model::Document& document, const ResolveEntry& a, const ResolveEntry& b) {
  return entry_order(document, a, b) < 0;
}

namespace {

// The layout's order completed by the place in `events`: entries are made in
// `events` order, so sorting by this total order is sorting stably by the
// layout's order, whatever the algorithm and however the work is split.
bool entry_before_in_events(const model::Document& document, const ResolveEntry& a, const ResolveEntry& b) {
  const auto c = entry_order(document, a, b);
  return c != 0 ? c < 0 : a.event_position < b.event_position;
}

using Run = std::vector<ResolveEntry>;

// The entries of a run of consecutive events, in the total order.
Run sorted_run(const model::Document& document, const PlacementMaps& maps, const LayoutStaves& staves,
               std::size_t first, std::size_t last) {
  Run run;
  for (std::size_t position = first; position < last; ++position)
    if (auto entry = placement_of_event(document, maps, staves, position)) run.push_back(*entry);
  std::stable_sort(run.begin(), run.end(), [&](const ResolveEntry& a, const ResolveEntry& b) {
    return entry_before_in_events(document, a, b);
  });
  return run;
}

// Merges sorted runs into one list: the output is cut into as many pieces as
// there are runs, at values sampled evenly from the runs, and each piece
// merges its slices of the runs by itself, all pieces at once over the pool.
std::vector<ResolveEntry> merge_runs(const model::Document& document, const std::vector<Run>& runs) {
  const auto before = [&](const ResolveEntry& a, const ResolveEntry& b) {
    return entry_before_in_events(document, a, b);
  };
  const std::size_t k = runs.size();
  // Up to 64 evenly spaced samples of each run; the splitters are evenly
  // spaced among all samples.
  const std::size_t per_run = std::min<std::size_t>(k, 64);
  std::vector<ResolveEntry> samples;
  for (const Run& run : runs)
    for (std::size_t j = 0; j < per_run && !run.empty(); ++j) samples.push_back(run[run.size() * j / per_run]);
  std::sort(samples.begin(), samples.end(), before);
  std::vector<const ResolveEntry*> splitters;
  for (std::size_t j = 1; j < k && j * per_run < samples.size(); ++j) splitters.push_back(&samples[j * per_run]);

  // cuts[r][p] is where piece p begins in run r: a piece holds the entries at
  // or above its lower splitter and below its upper one.
  const std::size_t pieces = splitters.size() + 1;
  std::vector<std::vector<const ResolveEntry*>> cuts(k);
  std::vector<std::size_t> piece_start(pieces + 1, 0);
  for (std::size_t r = 0; r < k; ++r) {
    const ResolveEntry* const end = runs[r].data() + runs[r].size();
    cuts[r].push_back(runs[r].data());
    for (const ResolveEntry* splitter : splitters)
      cuts[r].push_back(std::lower_bound(cuts[r].back(), end, *splitter, before));
    cuts[r].push_back(end);
    for (std::size_t p = 0; p < pieces; ++p)
      piece_start[p + 1] += static_cast<std::size_t>(cuts[r][p + 1] - cuts[r][p]);
  }
  for (std::size_t p = 0; p < pieces; ++p) piece_start[p + 1] += piece_start[p];

  std::vector<ResolveEntry> entries(piece_start.back());
  std::vector<std::size_t> piece_numbers(pieces);
  std::iota(piece_numbers.begin(), piece_numbers.end(), std::size_t{0});
  engraving::par_each_mut(document, piece_numbers, [&](std::size_t, std::size_t p) {
    // A k-way merge: the heap's top is the slice whose next entry comes first.
    struct Head {
      const ResolveEntry* next;
      const ResolveEntry* end;
    };
    const auto later = [&](const Head& a, const Head& b) { return before(*b.next, *a.next); };
    std::vector<Head> heads;
    for (std::size_t r = 0; r < k; ++r)
      if (cuts[r][p] != cuts[r][p + 1]) heads.push_back(Head{cuts[r][p], cuts[r][p + 1]});
    std::make_heap(heads.begin(), heads.end(), later);
    auto out = entries.begin() + static_cast<std::ptrdiff_t>(piece_start[p]);
    while (!heads.empty()) {
      std::pop_heap(heads.begin(), heads.end(), later);
      Head& head = heads.back();
      *out++ = *head.next++;
      if (head.next == head.end) heads.pop_back();
      else std::push_heap(heads.begin(), heads.end(), later);
    }
  });
  return entries;
}

}  // namespace

std::vector<ResolveEntry> ordered_entries(const model::Document& document, const LayoutStaves& staves) {
  const std::size_t n = document.events->size();
  const std::size_t processors = engraving::available_processors().value_or(1);
  if (n < kInPartsMinimum || processors < 2) {
    auto entries = place_entries(document, staves);
    std::stable_sort(entries.begin(), entries.end(),
                     [&](const ResolveEntry& a, const ResolveEntry& b) { return entry_before(document, a, b); });
    return entries;
  }
  // One run of consecutive events per processor, placed and sorted by itself
  // on the pool, then the runs merged in pieces on the pool: two passes, and
  // the placements never gathered into one list before they are ordered.
  const PlacementMaps maps = placement_maps(document);
  const std::size_t chunk = (n + processors - 1) / processors;
  std::vector<std::size_t> run_starts;
  for (std::size_t first = 0; first < n; first += chunk) run_starts.push_back(first);
  const std::vector<Run> runs = engraving::par_map(document, run_starts, [&](std::size_t first) {
    return sorted_run(document, maps, staves, first, std::min(n, first + chunk));
  });
  return merge_runs(document, runs);
}

}  // namespace resolve
