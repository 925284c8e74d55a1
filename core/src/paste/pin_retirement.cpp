#include "paste/pin_retirement.h"

#include <string_view>

#include <fmt/format.h>

namespace paste {
namespace {

using Lookup = std::unordered_set<std::string_view>;

template <class Table, class IdOf>
void mark_live(const Table& table, IdOf id_of, const Lookup& wanted, Lookup& live) {
  for (const auto& record : table) {
    const std::string_view id = id_of(record);
    if (auto it = wanted.find(id); it != wanted.end()) live.insert(*it);
  }
}

// The ids of `wanted` that name an event of the document.
Lookup events_among(const model::Document& doc, const Lookup& wanted) {
  Lookup live;
  if (!wanted.empty())
    mark_live(*doc.events, [](const auto& e) -> std::string_view { return e->id; }, wanted, live);
  return live;
}

// The same for every other table a pin can name; with `events_among`, one
// pass over each table whatever the number of pins.
void add_others_among(const model::Document& doc, const Lookup& wanted, Lookup& live) {
  if (wanted.empty()) return;
  const auto by_id = [](const auto& r) -> std::string_view { return r.id; };
  mark_live(doc.measures, by_id, wanted, live);
  mark_live(doc.layouts, by_id, wanted, live);
  mark_live(doc.dynamics, by_id, wanted, live);
  mark_live(doc.slurs, by_id, wanted, live);
  mark_live(doc.sustain_ties, by_id, wanted, live);
  mark_live(doc.ties, by_id, wanted, live);
  mark_live(doc.chords, by_id, wanted, live);
  mark_live(doc.texts, by_id, wanted, live);
  mark_live(doc.rehearsal_marks, by_id, wanted, live);
  mark_live(doc.harp_pedals, by_id, wanted, live);
  mark_live(doc.articulations, by_id, wanted, live);
  mark_live(doc.ornaments, by_id, wanted, live);
  mark_live(doc.lyrics, by_id, wanted, live);
  mark_live(doc.spans, by_id, wanted, live);
  mark_live(doc.graphics, by_id, wanted, live);
}

}  // namespace

std::string orphan_pin_id(std::string_view layout_id, std::string_view object_id) {
  return fmt::format("pin_nudges_orphan_{}_{}", layout_id, object_id);
}

bool pin_object_live(const model::Document& document, std::string_view object_id) {
  const Lookup wanted{object_id};
  Lookup live = events_among(document, wanted);
  add_others_among(document, wanted, live);
  return !live.empty();
}

ObjectIdSet pinned_object_ids(const model::Document& document) {
  ObjectIdSet ids;
  for (const auto& o : document.overrides) ids.insert(o.object_id);
  for (const auto& layout : document.layouts)
    for (const auto& offset : layout.offsets) ids.insert(offset.object_id);
  return ids;
}

void retire_pins(model::Document& document, const ObjectIdSet& ids) {
  if (ids.empty()) return;
  const auto named = [&](const std::string& id) { return ids.contains(id); };
  for (auto& o : document.overrides)
    if (named(o.object_id)) o.value = json::Value(nullptr);

  std::unordered_set<std::string> override_ids;
  for (const auto& o : document.overrides) override_ids.insert(o.id);
  for (auto& layout : document.layouts) {
    // Collected first: the overrides grow while the layouts are walked, and
    // the layout record itself must not move under the loop.
    std::vector<std::string> retired;
    std::erase_if(layout.offsets, [&](const model::LayoutOffset& offset) {
      if (!named(offset.object_id)) return false;
      retired.push_back(offset.object_id);
      return true;
    });
    for (auto& object_id : retired) {
      std::string id = orphan_pin_id(layout.id, object_id);
      if (!override_ids.insert(id).second) continue;
      document.overrides.push_back(
          model::LayoutOverride{std::move(id), layout.id, std::move(object_id), "nudges", json::Value(nullptr)});
    }
  }
}

void retire_pins_gone_since(const model::Document& before, model::Document& after) {
  const ObjectIdSet pinned = pinned_object_ids(after);
  if (pinned.empty()) return;
  Lookup wanted;
  for (const auto& id : pinned) wanted.insert(id);
  const Lookup events_before = events_among(before, wanted);
  Lookup live_before = events_before;
  add_others_among(before, wanted, live_before);
  if (live_before.empty()) return;
  // An edit that left the events alone shares their table: no second pass.
  Lookup live_after = same_storage(before.events, after.events) ? events_before : events_among(after, live_before);
  add_others_among(after, live_before, live_after);
  ObjectIdSet gone;
  for (const auto id : live_before)
    if (!live_after.contains(id)) gone.emplace(id);
  retire_pins(after, gone);
}

}  // namespace paste
