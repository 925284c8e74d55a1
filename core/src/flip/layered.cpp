#include "flip/layered.h"

#include <optional>

#include "model/page_lookups.h"

namespace flip {

namespace {

std::optional<bool> direction_of(const json::Value& value) {
  if (!value.is_string()) return std::nullopt;
  const std::string_view text = value.as_string();
  if (text == "above" || text == "up") return true;
  if (text == "below" || text == "down") return false;
  return std::nullopt;
}

void apply_layer(const model::Document& document, std::string_view layout_id, std::string_view property,
                 LayeredDirections& out) {
  for (const auto& o : document.overrides) {
    if (o.layout_id != layout_id || o.property != property) continue;
    if (auto up = direction_of(o.value)) out.insert_or_assign(o.object_id, *up);
  }
}

}  // namespace

LayeredDirections layered(const model::Document& document, std::string_view layout_id, std::string_view property) {
  LayeredDirections out;
  apply_layer(document, model::score_layout_id(document), property, out);
  apply_layer(document, layout_id, property, out);
  return out;
}

LayeredDirections stem_overrides(const model::Document& document, std::string_view layout_id) {
  return layered(document, layout_id, "stem_direction");
}

}  // namespace flip
