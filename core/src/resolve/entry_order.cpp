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

using EntryIt = std::vector<ResolveEntry>::iterator;

struct Run {
  EntryIt first, last;
};

// Merges the sorted slices [first + bounds[i], first + bounds[i + 1]) into one
// sorted range in place: pairwise, level by level, back and forth between the
// range and a scratch copy.
template <class Before>
void merge_slices(EntryIt first, std::vector<std::size_t> bounds, const Before& before) {
  std::vector<ResolveEntry> scratch(bounds.back());
  EntryIt from = first, to = scratch.begin();
  bool in_scratch = false;
  while (bounds.size() > 2) {
    const std::size_t last = bounds.size() - 1;
    const auto at = [&](EntryIt base, std::size_t i) {
      return base + static_cast<std::ptrdiff_t>(bounds[std::min(i, last)]);
    };
    std::vector<std::size_t> merged;
    for (std::size_t i = 0; i < last; i += 2) {
      merged.push_back(bounds[i]);
      std::merge(at(from, i), at(from, i + 1), at(from, i + 1), at(from, i + 2), at(to, i), before);
    }
    merged.push_back(bounds[last]);
    bounds = std::move(merged);
    std::swap(from, to);
    in_scratch = !in_scratch;
  }
  if (in_scratch) std::copy(scratch.begin(), scratch.end(), first);
}

// Sorts the runs, then deals their entries into as many pieces of the output
// as there are runs, cut at values sampled evenly from the sorted runs; each
// piece merges its slices of the runs by itself. Two passes over the pool,
// with nothing but the sampling in between.
void sort_in_pieces(const model::Document& document, std::vector<ResolveEntry>& entries, std::size_t run_count) {
  const auto before = [&](const ResolveEntry& a, const ResolveEntry& b) {
    return entry_before_in_events(document, a, b);
  };
  const std::size_t n = entries.size();
  const std::size_t chunk = (n + run_count - 1) / run_count;
  std::vector<Run> runs;
  for (std::size_t begin = 0; begin < n; begin += chunk) {
    const auto first = entries.begin() + static_cast<std::ptrdiff_t>(begin);
    runs.push_back(Run{first, first + static_cast<std::ptrdiff_t>(std::min(chunk, n - begin))});
  }
  const std::size_t k = runs.size();
  engraving::par_each_mut(document, runs,
                          [&](std::size_t, Run& run) { std::stable_sort(run.first, run.last, before); });

  // Up to 64 evenly spaced samples of each sorted run; the splitters are
  // evenly spaced among all samples.
  const std::size_t per_run = std::min<std::size_t>(k, 64);
  std::vector<ResolveEntry> samples;
  samples.reserve(k * per_run);
  for (const Run& run : runs) {
    const auto length = static_cast<std::size_t>(run.last - run.first);
    for (std::size_t j = 0; j < per_run; ++j)
      samples.push_back(run.first[static_cast<std::ptrdiff_t>(length * j / per_run)]);
  }
  std::sort(samples.begin(), samples.end(), before);
  std::vector<ResolveEntry> splitters;
  for (std::size_t j = 1; j < k; ++j) splitters.push_back(samples[j * per_run]);

  // cuts[r][p] is where piece p begins in run r; pieces hold the entries at
  // or above their lower splitter and below their upper one.
  std::vector<std::vector<EntryIt>> cuts(k);
  std::vector<std::size_t> piece_start(k + 1, 0);
  for (std::size_t r = 0; r < k; ++r) {
    cuts[r].push_back(runs[r].first);
    for (const auto& splitter : splitters)
      cuts[r].push_back(std::lower_bound(cuts[r].back(), runs[r].last, splitter, before));
    cuts[r].push_back(runs[r].last);
    for (std::size_t p = 0; p < k; ++p) piece_start[p + 1] += static_cast<std::size_t>(cuts[r][p + 1] - cuts[r][p]);
  }
  for (std::size_t p = 0; p < k; ++p) piece_start[p + 1] += piece_start[p];

  std::vector<ResolveEntry> sorted(n);
  std::vector<std::size_t> pieces(k);
  std::iota(pieces.begin(), pieces.end(), std::size_t{0});
  engraving::par_each_mut(document, pieces, [&](std::size_t, std::size_t p) {
    const auto first = sorted.begin() + static_cast<std::ptrdiff_t>(piece_start[p]);
    std::vector<std::size_t> bounds{0};
    auto out = first;
    for (std::size_t r = 0; r < k; ++r) {
      out = std::copy(cuts[r][p], cuts[r][p + 1], out);
      bounds.push_back(static_cast<std::size_t>(out - first));
    }
    merge_slices(first, std::move(bounds), before);
  });
  entries = std::move(sorted);
}

}  // namespace

void sort_entries(const model::Document& document, std::vector<ResolveEntry>& entries) {
  const std::size_t n = entries.size();
  const std::size_t processors = engraving::available_processors().value_or(1);
  if (n < kChunkedSortMinimum || processors < 2) {
    std::stable_sort(entries.begin(), entries.end(),
                     [&](const ResolveEntry& a, const ResolveEntry& b) { return entry_before(document, a, b); });
    return;
  }
  // One run per processor, as the work is cut for machines with several; the
  // runs and pieces go to the engraving pool, which already has its threads
  // (starting threads per sort costs more than the sort on a busy machine).
  sort_in_pieces(document, entries, processors);
}

}  // namespace resolve
