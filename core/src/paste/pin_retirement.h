#pragma once
// Layout pins (overrides and offsets) that name an object which no longer
// exists are retired, not dropped: an override keeps its record with a null
// value, and a removed offset leaves a null "nudges" override behind, so the
// user's layout work never silently points at nothing.

#include <string>
#include <string_view>
#include <unordered_set>

#include "model/document.h"

namespace paste {

using ObjectIdSet = std::unordered_set<std::string>;

// "pin_nudges_orphan_{layout}_{object}".
std::string orphan_pin_id(std::string_view layout_id, std::string_view object_id);

// Whether a pin naming this id still has its object: an event, measure,
// layout, dynamic, slur, sustain tie, tie, chord symbol, text, rehearsal mark,
// harp pedal, articulation, ornament, lyric, span or graphic.
bool pin_object_live(const model::Document& document, std::string_view object_id);

// Every id that a layout override or a layout offset of the document names.
ObjectIdSet pinned_object_ids(const model::Document& document);

// Nulls the overrides of the ids and turns their offsets into null "nudges"
// overrides (one per id, never a second record with the same id).
void retire_pins(model::Document& document, const ObjectIdSet& ids);

// Retires in `after` the pins whose objects were live in `before` and are
// gone in `after`, whatever edit removed them.
void retire_pins_gone_since(const model::Document& before, model::Document& after);

}  // namespace paste
