#pragma once
// Per-object direction overrides of a layout property, layered: the score
// layout's overrides first, the given layout's own on top of them.

#include <string>
#include <string_view>

#include "model/document.h"
#include "model/fx_hasher.h"

namespace flip {

// Object id to direction: true for up ("above", "up"), false for down
// ("below", "down"); other stored values are ignored.
using LayeredDirections = model::FxHashMap<std::string, bool>;

LayeredDirections layered(const model::Document& document, std::string_view layout_id, std::string_view property);

// The layered "stem_direction" overrides: true where the stem is turned up.
LayeredDirections stem_overrides(const model::Document& document, std::string_view layout_id);

}  // namespace flip
