#include "command/chord_seam.h"

#include <algorithm>
#include <string_view>
#include <unordered_map>
#include <utility>

#include "model/chord_lookups.h"
#include "model/chords_json.h"
#include "paste/orphan_chord.h"
#include "records/api.h"

namespace command {
namespace {

model::ProofreadingItem orphan_item(std::map<std::string, json::Value> details) {
  return model::ProofreadingItem{"orphan_chord_symbol", std::move(details)};
}

std::map<std::string, json::Value> details_of(const json::Value& detail) {
  std::map<std::string, json::Value> out;
  if (!detail.is_object()) return out;
  for (const auto& [key, value] : detail.as_object()) out.emplace(key, value);
  return out;
}

}  // namespace

std::vector<std::string> chord_seam(const model::Document& before, model::Document& after) {
  if (after.chords.empty()) return {};
  // Runs after every edit: one pass over the events finds every anchor (the
  // first event of each id), instead of a scan per chord symbol.
  std::unordered_map<std::string_view, const model::Event*> anchors;
  for (const auto& c : after.chords) anchors.emplace(c.anchor.event_id, nullptr);
  for (const auto& shared : *after.events) {
    const auto it = anchors.find(shared->id);
    if (it != anchors.end() && !it->second) it->second = &*shared;
  }
  std::vector<std::size_t> unanchored;
  for (std::size_t k = 0; k < after.chords.size(); ++k)
    if (!model::chord_anchor_holds(anchors.at(after.chords[k].anchor.event_id), after.chords[k]))
      unanchored.push_back(k);
  anchors.clear();
  if (unanchored.empty()) return {};

  // First chord symbol of each id in `before`, looked up once for all.
  std::unordered_map<std::string_view, const model::ChordSymbol*> before_by_id;
  for (const auto& c : before.chords) before_by_id.emplace(c.id, &c);

  std::vector<model::ChordPlacement> placed;
  std::vector<std::size_t> homeless;  // positions in `after.chords`
  for (const std::size_t k : unanchored) {
    const model::ChordSymbol& chord = after.chords[k];
    std::optional<model::ChordPlacement> placement;
    if (auto it = before_by_id.find(chord.id); it != before_by_id.end()) {
      placement = model::chord_placement(before, *it->second);
      // The place is the one it had; the symbol moved is the working copy's.
      if (placement) placement->chord = chord;
    }
    if (!placement) placement = model::chord_placement(after, chord);
    if (placement) placed.push_back(std::move(*placement));
    else homeless.push_back(k);
  }

  std::vector<std::string> removed;
  if (!homeless.empty()) {
    std::vector<model::ProofreadingItem> items;
    for (const std::size_t k : homeless) {
      const model::ChordSymbol& chord = after.chords[k];
      items.push_back(orphan_item({{"chord_id", json::Value(chord.id)},
                                   {"last_contents", records::to_value(chord)},
                                   {"reason", json::Value("anchor_event_missing")}}));
      removed.push_back(chord.id);
    }
    // Removed by position, so a repeated id leaves its other records alone.
    std::vector<bool> drop(after.chords.size(), false);
    for (const std::size_t k : homeless) drop[k] = true;
    std::size_t kept = 0;
    for (std::size_t k = 0; k < after.chords.size(); ++k)
      if (!drop[k]) {
        if (kept != k) after.chords[kept] = std::move(after.chords[k]);
        ++kept;
      }
    after.chords.resize(kept);
    for (auto& item : items) after.proofreading_items.push_back(std::move(item));
  }

  if (!placed.empty()) {
    const model::RehomedChords rehomed = model::rehome_chords(after, std::move(placed));
    for (const auto& left : rehomed.homeless) {
      after.proofreading_items.push_back(orphan_item(details_of(paste::orphan_chord_detail(left))));
      removed.push_back(left.chord.id);
    }
  }
  return removed;
}

}  // namespace command
