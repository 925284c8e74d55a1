#pragma once
// The placement pass and the layout's event order: which events a layout
// draws, on which of its staves, and in what order.

#include <compare>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "model/document.h"
#include "model/fx_hasher.h"
#include "resolve/resolved_events.h"

namespace resolve {

// The layout's staves in the document's `staffs` order, each id with its
// position among them (the first record of an id wins).
struct LayoutStaves {
  std::vector<const model::Staff*> staves;
  model::FxHashMap<std::string_view, std::size_t> positions;
};

LayoutStaves layout_staves(const model::Document& document, const std::vector<std::string>& staff_ids);

// One entry per event the layout draws, in `events` order; events without a
// known voice, measure or shown display staff are left out.
std::vector<ResolveEntry> place_entries(const model::Document& document, const LayoutStaves& staves);

// Measure order, offset, staff, voice, then event id as bytes.
std::strong_ordering entry_order(const model::Document& document, const ResolveEntry& a, const ResolveEntry& b);
bool entry_before(const model::Document& document, const ResolveEntry& a, const ResolveEntry& b);

// The entries of `place_entries` stably sorted by `entry_before`; a large
// document is placed and sorted in parts over the engraving pool.
std::vector<ResolveEntry> ordered_entries(const model::Document& document, const LayoutStaves& staves);

}  // namespace resolve
